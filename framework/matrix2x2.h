// Matrix2x2: the 2x2 linear map ((a, b), (c, d)), applied to 2-D and 3-D vectors; products and the inverse
// are computed in double precision and rounded to float once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "framework/value_support.h"

namespace VoTech {

struct Matrix2x2 {
    float a = 0, b = 0, c = 0, d = 0;

    static const Matrix2x2 zero;
    static const Matrix2x2 identity;

    constexpr Matrix2x2() = default;
    constexpr Matrix2x2(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    // The matrix whose columns are i and j: times (u, v) it gives u * i + v * j.
    static constexpr Matrix2x2 Basis(engine::Vec2 i, engine::Vec2 j) { return {i.x, j.x, i.y, j.y}; }

    // The zero matrix (not the identity) when the determinant is zero.
    Matrix2x2 Inverse() const;

    engine::Vec2 operator*(engine::Vec2 v) const;
    // z passes through unchanged.
    engine::Vec3 operator*(engine::Vec3 v) const;

    // Float equality: a NaN never equals anything.
    constexpr bool operator==(const Matrix2x2&) const = default;
    std::int32_t Hash() const { return FloatHashCode(a) ^ FloatHashCode(b) ^ FloatHashCode(c) ^ FloatHashCode(d); }
    // "((a, b), (c, d))".
    std::string ToString() const;
};

inline constexpr Matrix2x2 Matrix2x2::zero{0, 0, 0, 0};
inline constexpr Matrix2x2 Matrix2x2::identity{1, 0, 0, 1};

}  // namespace VoTech

template <>
struct std::hash<VoTech::Matrix2x2> {
    std::size_t operator()(const VoTech::Matrix2x2& v) const noexcept { return static_cast<std::uint32_t>(v.Hash()); }
};
