// Quantity: saturating arithmetic for the game's counted amounts (gold, experience, play time, creature
// counts and hit points, leadership, bonuses, rage, attribute effects). A sum, difference or product that
// would leave the 32-bit range stops at its end instead of wrapping, and a float turned into an amount is
// cut towards zero as a plain cast would be, with NaN as 0 and values beyond the range at its ends. Inside
// the range every result is the one the plain arithmetic gives, so the rules keep their own rounding: round
// or floor first where they do, then convert.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kestrava::GameData::Quantity {

inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

constexpr std::int32_t Clamp(std::int64_t value) {
    return value > kMax ? kMax : value < kMin ? kMin : static_cast<std::int32_t>(value);
}

constexpr std::int32_t Add(std::int32_t a, std::int32_t b) { return Clamp(std::int64_t{a} + b); }
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) { return Clamp(std::int64_t{a} - b); }
constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) { return Clamp(std::int64_t{a} * b); }

// A float or double as an amount: truncated towards zero, NaN as 0, beyond the range at its ends.
template <class F>
std::int32_t FromFloat(F value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<F>(kMax)) return kMax;
    if (value <= static_cast<F>(kMin)) return kMin;
    return static_cast<std::int32_t>(value);
}

// A float that stays finite: NaN as 0, an infinity or a value beyond `limit` at ±limit.
inline float Finite(float value, float limit = 1e9f) {
    if (std::isnan(value)) return 0.0f;
    return value > limit ? limit : value < -limit ? -limit : value;
}

}  // namespace Kestrava::GameData::Quantity
