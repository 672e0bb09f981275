// Float hash codes and text forms.
#include "framework/value_support.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace VoTech {

// Zero is settled before the general conversion in all three functions, because -0 has other bits
// than 0 and would print as "-0".
std::int32_t FloatHashCode(float value) {
    if (value == 0.0f) return 0;
    return std::bit_cast<std::int32_t>(value);
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    // The longest "%.7G" results, such as "-1.234567E-38", take 13 characters plus the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

std::string DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

}  // namespace VoTech
