// JSON text: reading never throws; what reads writes back and reads again to the same value.
#include <cstdlib>

#include "engine/platform/json.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    auto value = engine::ReadJson(fuzzing::AsText(data, size));
    if (!value) return 0;
    const std::string text = engine::WriteJson(*value);
    auto again = engine::ReadJson(text);
    if (!again || engine::WriteJson(*again) != text) std::abort();
    return 0;
}
