// Padding: four-sided float insets {top, right, bottom, left} that grow and shrink rectangles (y points up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "framework/value_support.h"

namespace VoTech {

struct Padding {
    float top = 0, right = 0, bottom = 0, left = 0;

    static const Padding zero;

    constexpr Padding() = default;
    constexpr explicit Padding(float value) : top(value), right(value), bottom(value), left(value) {}
    constexpr Padding(float topBottom, float rightLeft)
        : top(topBottom), right(rightLeft), bottom(topBottom), left(rightLeft) {}
    constexpr Padding(float top_, float rightLeft, float bottom_)
        : top(top_), right(rightLeft), bottom(bottom_), left(rightLeft) {}
    constexpr Padding(float top_, float right_, float bottom_, float left_)
        : top(top_), right(right_), bottom(bottom_), left(left_) {}

    constexpr float verticalTotal() const { return top + bottom; }
    constexpr float horizontalTotal() const { return right + left; }
    constexpr engine::Vec2 total() const { return {right + left, top + bottom}; }
    constexpr bool isEmpty() const { return top == 0 && right == 0 && bottom == 0 && left == 0; }

    // Nothing is clamped: a padding larger than the rectangle gives a negative width or height.
    friend constexpr engine::Rect operator+(const engine::Rect& r, const Padding& p) {
        return {r.x - p.left, r.y - p.bottom, r.width + (p.right + p.left), r.height + (p.top + p.bottom)};
    }
    friend constexpr engine::Rect operator-(const engine::Rect& r, const Padding& p) {
        return {r.x + p.left, r.y + p.bottom, r.width - (p.right + p.left), r.height - (p.top + p.bottom)};
    }
    // The rectangle the padding makes around a point.
    friend constexpr engine::Rect operator+(engine::Vec2 point, const Padding& p) {
        return {point.x - p.left, point.y - p.bottom, p.right + p.left, p.top + p.bottom};
    }

    constexpr bool operator==(const Padding&) const = default;
    std::int32_t Hash() const {
        return FloatHashCode(top) ^ FloatHashCode(right) ^ FloatHashCode(bottom) ^ FloatHashCode(left);
    }
    // "(top: t, right: r, bottom: b, left: l)".
    std::string ToString() const;
};

inline constexpr Padding Padding::zero{0, 0, 0, 0};

}  // namespace VoTech

template <>
struct std::hash<VoTech::Padding> {
    std::size_t operator()(const VoTech::Padding& v) const noexcept { return static_cast<std::uint32_t>(v.Hash()); }
};
