// Numbers as text by numeric format strings, in the invariant culture ("." before
// the fraction, "," between thousands): the standard ones (C, D, E, F, G, N, P, R, X with an optional
// precision) and the custom ones ("0.0", "#,##0", "0.##%", "0.0;(0.0);zero", "0.00E+00", quoted literals).
//
// A double keeps 15 significant digits and a float 7; the digits beyond are
// rounded half away from zero on that decimal form, so 2.5 with "0" gives "3" and 0.125 with "F2" "0.13".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VoTech {

class NumberFormat {
public:
    // Nothing when the format is not valid for the value: an unknown standard letter, D or X for a
    // fractional number, a precision above 99.
    static std::optional<std::string> Format(std::int64_t value, std::string_view format);
    // An integer of 32 bits: X writes a negative value in 8 hexadecimal digits, not 16.
    static std::optional<std::string> Format(std::int32_t value, std::string_view format);
    static std::optional<std::string> Format(std::uint64_t value, std::string_view format);
    static std::optional<std::string> Format(double value, std::string_view format);
    static std::optional<std::string> Format(float value, std::string_view format);
};

}  // namespace VoTech
