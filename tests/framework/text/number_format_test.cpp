// Numeric format strings in the invariant culture: standard letters and custom patterns, with the
// platform's rounding of decimal digits half away from zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "framework/text/number_format.h"

namespace {

using VoTech::NumberFormat;

// Checks number formatting with one table for each value type: a row holds a value, a format and
// the expected text. The value type is a template parameter, so a float reaches the formatter as a
// float and not as a double, which matters because the default precision differs: 15 significant
// digits for doubles, 7 for floats. One shared check formats the row and compares, and a null
// expectation means that the formatter must give no result.
template <class T>
struct Case {
    T value;
    const char* format;
    const char* expected;  // null when the format does not suit the value
};

template <class T>
void Check(const Case<T>& c) {
    SCOPED_TRACE(std::string("\"") + c.format + "\" of " + std::to_string(c.value));
    std::optional<std::string> text = NumberFormat::Format(c.value, c.format);
    // Tests the pointer, not the text: an empty expected string still demands a result, as for 0
    // with "#", while null demands a refusal.
    if (c.expected) {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.expected);
    } else {
        EXPECT_FALSE(text.has_value());
    }
}

TEST(NumberFormatTest, Integers) {
    // Each comma after the last digit place divides by a thousand, so 1234567890 with "0,," is
    // 1234.56789 and rounds to 1235. In "F100" the F and the 1 are literals and the two zeros are
    // digit places, so 7 gives F107.
    const Case<std::int32_t> cases[] = {
        {42, "", "42"},
        {-42, "G", "-42"},
        {12345, "G2", "1.2E+04"},
        {42, "D", "42"},
        {42, "D5", "00042"},
        {-7, "d3", "-007"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {1234567, "N0", "1,234,567"},
        {-1234, "N", "-1,234.00"},
        {5, "F1", "5.0"},
        {12345, "E2", "1.23E+004"},
        {1, "P0", "100 %"},
        {1234, "C",
         "\xC2\xA4"
         "1,234.00"},
        {-5, "C",
         "(\xC2\xA4"
         "5.00)"},
        {42, "0000", "0042"},
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {0, "#", ""},
        {3, "0.0", "3.0"},
        {1234567890, "0,,", "1235"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},
        {7, "Q", nullptr},
        {7, "F100", "F107"},  // more than two digits after the letter: a custom format
        {std::numeric_limits<std::int32_t>::min(), "D", "-2147483648"},
    };
    for (const auto& c : cases) Check(c);
    // The width of the type decides the hex digits of a negative number: 16 here, against 8 for
    // the 32-bit -1 in the table.
    EXPECT_EQ(NumberFormat::Format(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    // The magnitude of this value does not fit a signed 64-bit integer, so simply negating it
    // would overflow.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::int64_t>::min(), ""), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
}

TEST(NumberFormatTest, Doubles) {
    // The double nearest to 1.005 lies slightly below it and would round down to 1.00; taken to 15
    // digits first it is 1.005 again and gives 1.01. The sign and the section are chosen after
    // rounding, so -0.001 with "0.00" shows no minus and -0.01 with "0;(0)" uses the first
    // section.
    const Case<double> cases[] = {
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1e20, "", "1E+20"},
        {1e-5, "G", "1E-05"},
        {0.0001, "G", "0.0001"},
        {1234.5, "G3", "1.23E+03"},
        {1234.5678, "E", "1.234568E+003"},
        {-0.00012, "e1", "-1.2e-004"},
        {2.25, "0.0", "2.3"},  // half away from zero, not to even
        {2.35, "0.0", "2.4"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.01"},  // rounded on the 15-digit decimal form
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0.00"},  // no minus sign on a zero
        {-0.001, "F2", "0.00"},
        {0.5, "#.##", ".5"},
        {1.0, "0.##", "1"},
        {1.256, "0.##", "1.26"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.56, "N1", "-1,234.6"},
        {0.256, "0%", "26%"},
        {0.256, "P1", "25.6 %"},
        {-1.25, "0.0;(0.0)", "(1.3)"},
        {-0.01, "0;(0)", "0"},  // rounds to zero: the positive section
        {0.0, "0.0;(0.0);zero", "zero"},
        {12345.0, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E0", "1.2E-4"},
        {1e16, "F", "10000000000000000.00"},
        {99.96, "0.0", "100.0"},
        {3.5, "D", nullptr},
        {3.5, "X", nullptr},
        {std::nan(""), "0.00", "NaN"},
        {std::numeric_limits<double>::infinity(), "F2", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
    };
    for (const auto& c : cases) Check(c);
}

TEST(NumberFormatTest, FloatsKeepSevenDigits) {
    // The digits are cut to seven before the pattern applies: 1234567.8 becomes 1234568 and prints
    // as 1234568.0. In the same way 0.05f counts as exactly 0.05 and rounds up to 0.1. An explicit
    // G9 asks for more digits and shows the stored value, 1.10000002.
    const Case<float> cases[] = {
        {0.1f, "", "0.1"},
        {1.1f, "G", "1.1"},
        {1.1f, "R", "1.1"},
        {1.1f, "G9", "1.10000002"},
        {2.25f, "0.0", "2.3"},
        {0.05f, "0.0", "0.1"},
        {1234567.8f, "0.0", "1234568.0"},
        {16777216.0f, "", "1.677722E+07"},
        {-3.75f, "F1", "-3.8"},
    };
    for (const auto& c : cases) Check(c);
}

}  // namespace
