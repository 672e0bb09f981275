// Sound alias files: every entry read has a name.
#include <cstdlib>

#include "framework/sound/sound_alias_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    for (const auto& entry : VoTech::SoundAliasFile::Parse(fuzzing::AsText(data, size)))
        if (entry.name.empty()) std::abort();
    return 0;
}
