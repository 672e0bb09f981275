// IntRect: an integer rectangle {x, y, width, height}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/int_vector2.h"
#include "framework/value_support.h"

namespace VoTech {

// Tests points against a half-open area on both axes: {2, 3, 4, 5} holds x from 2 to 5 and y from
// 3 to 7. A width or height of 0 holds no point.
struct IntRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr IntRect() = default;
    constexpr IntRect(std::int32_t x_, std::int32_t y_, std::int32_t width_, std::int32_t height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    constexpr bool Contains(std::int32_t px, std::int32_t py) const {
        // The far edges wrap in 32 bits, so a rectangle running past the largest integer gets a
        // negative edge and holds nothing.
        return x <= px && px < WrapAdd(x, width) && y <= py && py < WrapAdd(y, height);
    }
    constexpr bool Contains(IntVector2 p) const { return Contains(p.x, p.y); }

    constexpr bool operator==(const IntRect&) const = default;
    // The order of the fields does not count: {1, 2, 3, 4} and {4, 3, 2, 1} both give 4.
    constexpr std::int32_t Hash() const { return x ^ y ^ width ^ height; }
    // "[x, y, width, height]".
    std::string ToString() const;
};

}  // namespace VoTech

template <>
struct std::hash<VoTech::IntRect> {
    std::size_t operator()(const VoTech::IntRect& v) const noexcept { return static_cast<std::uint32_t>(v.Hash()); }
};
