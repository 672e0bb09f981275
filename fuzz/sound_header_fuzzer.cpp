// Sound file headers (WAV, Ogg): reading the description never reads outside the bytes.
#include <span>
#include <string>

#include "engine/audio/sound_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    std::string error;
    (void)engine::ReadSoundInfo(std::span<const unsigned char>(data, size), error);
    return 0;
}
