// Raw deflate streams: inflating never reads or writes outside its buffers and honours its output limit.
#include <cstdlib>
#include <span>

#include "engine/platform/compression.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    constexpr std::size_t kLimit = 1u << 20;
    auto out = engine::InflateRaw(std::span<const std::uint8_t>(data, size), kLimit);
    if (out && out->size() > kLimit) std::abort();
    return 0;
}
