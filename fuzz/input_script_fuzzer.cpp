// Input scripts: every line is used or logged and left out; the events stay in frame order.
#include <cstdlib>

#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    engine::InputScript script = engine::ParseInputScript(fuzzing::AsText(data, size), "fuzz");
    for (std::size_t i = 1; i < script.events.size(); ++i)
        if (script.events[i].frame < script.events[i - 1].frame) std::abort();
    return 0;
}
