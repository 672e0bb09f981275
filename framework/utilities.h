// Utilities: the six hex neighbour offsets of the battle board, random hexadecimal identifiers and the
// marker stored for flag-like dictionary entries. The game model's own helper class extends this one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/int_vector2.h"

namespace VoTech {

// The value of a dictionary entry whose key alone counts ("defendOnce", "IsFeared"): only the key's
// presence matters, so every marker equals every other.
struct DummyMarker {
    constexpr bool operator==(const DummyMarker&) const = default;
};

class Utilities {
public:
    static constexpr std::int32_t DirectionCount = 6;
    // Adding it to a direction index (modulo 6) gives the opposite direction.
    static constexpr std::int32_t DirectionInvert = 3;
    // In the diagonal tile index: right, upper right, upper left, left, lower left, lower right. Every
    // neighbour walk follows this order, so it is also the tie-break of every board search.
    static constexpr std::array<IntVector2, DirectionCount> Directions{
        IntVector2{1, 0}, IntVector2{1, 1}, IntVector2{0, 1}, IntVector2{-1, 0}, IntVector2{-1, -1}, IntVector2{0, -1}};

    static constexpr DummyMarker DummyValue{};

    // `length` lower-case hex digits from the engine's random source: length / 2 random bytes of two digits
    // each, then one more digit from 0..15 for an odd length. 0 or less gives "".
    static std::string GenerateRandomHexString(std::int32_t length);
};

}  // namespace VoTech
