/*
 * Scales one 32-bit draw to a range by multiplying and keeping the high half: a draw of 2^31 over
 * six candidates gives index 3.
 */
#include "arena/arena_draws.h"

namespace Kestrava::Arena {

std::size_t ArenaDraws::Index(std::size_t count) {
    ++draws_;
    const std::uint64_t draw = source_->NextU32();
    return count == 0 ? 0 : static_cast<std::size_t>((draw * static_cast<std::uint64_t>(count)) >> 32);
}

std::int32_t ArenaDraws::Between(std::int32_t min, std::int32_t max) {
    if (max < min) return min;
    // Widened to 64 bits first, since the full int32 range has a span of 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    ++draws_;
    const std::uint64_t draw = source_->NextU32();
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>((draw * span) >> 32));
}

}  // namespace Kestrava::Arena
