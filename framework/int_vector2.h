// IntVector2: a pair of 32-bit integers, the tile coordinate of the battle field and the index of 2-D tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/value_support.h"

namespace VoTech {

struct IntVector2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    static const IntVector2 zero;

    constexpr IntVector2() = default;
    constexpr IntVector2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    // x + width * y, wrapping in 32 bits.
    constexpr std::int32_t Flat(std::int32_t width) const { return WrapAdd(x, WrapMul(width, y)); }
    // The inverse of Flat: x is the remainder and y the quotient of index / width, truncated toward zero
    // (a negative index gives a negative x). A width of 0 throws std::invalid_argument.
    static IntVector2 FromFlat(std::int32_t index, std::int32_t width);
    // 0 <= x < length0 and 0 <= y < length1 (x indexes the first dimension of the table).
    constexpr bool WithinBounds(std::int32_t length0, std::int32_t length1) const {
        return x >= 0 && x < length0 && y >= 0 && y < length1;
    }

    constexpr IntVector2 operator+(IntVector2 o) const { return {WrapAdd(x, o.x), WrapAdd(y, o.y)}; }
    constexpr IntVector2 operator-(IntVector2 o) const { return {WrapSub(x, o.x), WrapSub(y, o.y)}; }
    friend constexpr IntVector2 operator*(std::int32_t s, IntVector2 v) { return {WrapMul(s, v.x), WrapMul(s, v.y)}; }
    constexpr bool operator==(const IntVector2&) const = default;

    constexpr std::int32_t Hash() const { return x ^ y; }
    // "(x, y)".
    std::string ToString() const;
};

inline constexpr IntVector2 IntVector2::zero{0, 0};

}  // namespace VoTech

template <>
struct std::hash<VoTech::IntVector2> {
    std::size_t operator()(const VoTech::IntVector2& v) const noexcept { return static_cast<std::uint32_t>(v.Hash()); }
};
