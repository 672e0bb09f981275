// Bitmap font descriptors: a malformed one is refused with the loader's own error, nothing else.
#include <string>

#include "fuzz/fuzz_support.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_font_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    try {
        (void)VoTech::BitmapFontLoader::LoadFontFromText(fuzzing::AsText(data, size), 0.0f, 1.0f);
    } catch (const VoTech::BitmapFontError&) {}
    return 0;
}
