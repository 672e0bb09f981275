// Pictures (PNG, JPEG and whatever else the decoder sniffs): decoding honours the outside-input limits.
#include <cstdlib>

#include "engine/graphics/image.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const engine::ImageLimits limits = engine::ImageLimits::Outside();
    auto image = engine::DecodeImage(data, size, limits);
    if (image && (image->width > limits.maxDimension || image->height > limits.maxDimension)) std::abort();
    return 0;
}
