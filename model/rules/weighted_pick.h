// The computer player's weighted draw: one integer in [0, total weight) from the battle's random source,
// then the first entry, in list order, whose weight the draw falls under. Weights below 0 count as 0, so no
// entry can make the total shrink; a total beyond 32 bits is drawn in 64 bits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/random.h"

namespace Kestrava {

// One draw in [0, total); 0 for a total of 0. Beyond 32 bits, two draws make one share of the total.
inline std::int64_t DrawBelow(std::int64_t total) {
    if (total <= 0) return 0;
    if (total <= std::numeric_limits<std::int32_t>::max()) return engine::Random::Range(0, static_cast<int>(total));
    const std::uint64_t high = engine::Random::source().NextU32();
    const std::uint64_t wide = (high << 32) | engine::Random::source().NextU32();
    const long double share = static_cast<long double>(wide) / 18446744073709551616.0L;
    return std::min(total - 1, static_cast<std::int64_t>(share * static_cast<long double>(total)));
}

// The index of the entry drawn; the first entry when every weight is 0; -1 for an empty list.
template <class T, class Weight>
std::ptrdiff_t WeightedPick(const std::vector<T>& entries, Weight weightOf) {
    if (entries.empty()) return -1;
    std::int64_t total = 0;
    for (const T& e : entries) total += std::max<std::int64_t>(0, weightOf(e));
    std::int64_t r = DrawBelow(total);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::int64_t w = std::max<std::int64_t>(0, weightOf(entries[i]));
        if (r < w) return static_cast<std::ptrdiff_t>(i);
        r -= w;
    }
    return 0;
}

}  // namespace Kestrava
