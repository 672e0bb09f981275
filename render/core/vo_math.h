// Float helpers shared by the rendering framework: the engine's notion of "approximately equal", rounding
// with halves to even, and clamping into 0..1.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace VoTech::VoMath {

// The difference is below the larger of 1e-6 times the larger magnitude and 8 times the smallest positive
// float.
inline bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

// The nearest integer, exact halves to the even one (2.5 gives 2, -2.5 gives -2).
inline float RoundHalfEven(float value) { return std::nearbyint(value); }

// NaN reads as 0.
inline float Clamp01(float value) {
    if (!(value > 0)) return 0;
    return value < 1 ? value : 1;
}

}  // namespace VoTech::VoMath
