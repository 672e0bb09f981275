// A preferences file: any content loads (or is kept aside) and saves again without loss of what was read.
#include <cstdlib>

#include "engine/platform/prefs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const auto folder = fuzzing::EmptyFolder("prefs");
    const auto file = folder / "prefs.json";
    fuzzing::WriteInput(file, data, size);
    engine::PreferenceStore store(file);
    store.SetInt("fuzz.written", 1);
    if (!store.Save()) std::abort();
    engine::PreferenceStore again(file);
    if (again.GetInt("fuzz.written") != 1) std::abort();
    return 0;
}
