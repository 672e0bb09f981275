// What the value types share: 32-bit arithmetic that wraps instead of overflowing, float hash codes and the
// default text forms of floats and doubles (also what "{0}" of a composite format gives for them).
#pragma once

#include <cstdint>
#include <string>

namespace VoTech {

// Two's-complement wrapping, done in unsigned arithmetic so that it is defined.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The float's bits as an integer; both zeros give 0, so that equal values hash alike.
std::int32_t FloatHashCode(float value);

// The float's default text form: up to seven significant digits, scientific notation ("1E-05", "1.5E+10")
// below 1e-4 and from 1e7 on, "NaN", "Infinity" and "-Infinity".
std::string FloatText(float value);
// The same for a double, with up to fifteen significant digits.
std::string DoubleText(double value);

}  // namespace VoTech
