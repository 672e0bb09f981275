// Standard and custom numeric format strings over a decimal digit buffer, rounded half away from zero
// on their decimal form.
#include "framework/text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "framework/value_support.h"

namespace VoTech {
namespace {

// Turns integers and floating-point values into text under a format string. Each value is first
// reduced to a Number, that is sign, decimal digits and scale, and FormatNumber then lets
// ParseStandard decide whether FormatStandard or FormatCustom writes it. Both take their own copy
// of the Number, so they may rescale and round it freely. Where a form rounds, it does so before
// writing the sign, because a value that rounds to zero loses its sign. FormatFloating sits in
// front for float and double: it settles non-finite values, R and the empty format, and picks how
// many digits to extract.
constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030
constexpr std::string_view kCurrency = "\xC2\xA4";      // U+00A4, the invariant culture's currency sign

// A number as sign, significant digits and the position of the decimal point: 0.<digits> x 10^scale.
// Zero has no digits. Digits carry no trailing zeros.
struct Number {
    bool negative = false;
    // Counted from the left, so 1200 is "12" with scale 4 and 0.05 is "5" with scale -1. An empty
    // string is the test for zero throughout.
    std::string digits;
    int scale = 0;
    // Set only by FromUnsigned; D and X refuse a Number without it.
    bool integer = false;
    // For X: the value's bits at the width of its type.
    std::uint64_t bits = 0;
    int bitWidth = 64;
};

// The scale can stay as it is when zeros go, since it counts from the first digit: "1200" with
// scale 4 becomes "12" with scale 4. Zero is brought to one form, with no digits, scale 0 and no
// sign, which the writers rely on.
void StripTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

Number FromUnsigned(std::uint64_t magnitude, bool negative) {
    Number n;
    n.integer = true;
    n.negative = negative && magnitude != 0;
    if (magnitude != 0) {
        n.digits = std::to_string(magnitude);
        // Taken before the trailing zeros are stripped, otherwise 1200 would get scale 2 and read
        // as 12.
        n.scale = static_cast<int>(n.digits.size());
    }
    StripTrailingZeros(n);
    return n;
}

Number FromInt64(std::int64_t value) {
    // The magnitude in unsigned arithmetic, so that the smallest value has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    Number n = FromUnsigned(magnitude, value < 0);
    // The two's complement pattern, sign included, because X shows the bits and not the magnitude.
    n.bits = static_cast<std::uint64_t>(value);
    return n;
}

// A finite double with `precision` significant digits, correctly rounded.
Number FromDouble(double value, int precision) {
    Number n;
    // Negative zero compares equal to 0.0 too, so it leaves here without a sign.
    if (value == 0.0) return n;
    char buffer[64];
    // %e writes one digit before the point, hence precision - 1 after it. The absolute value keeps
    // a minus sign out of the digits.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    // "d.ddde+XX"
    std::string_view text(buffer);
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') n.digits.push_back(text[i]);
    // The exponent belongs to d.ddd while scale belongs to 0.dddd, so it is one higher: 2.25
    // prints with e+00 and gets scale 1.
    n.scale = std::atoi(buffer + e + 1) + 1;
    n.negative = value < 0;
    StripTrailingZeros(n);
    return n;
}

// The shortest digits that read back as the same value.
template <class F>
Number FromShortest(F value) {
    Number n;
    if (value == 0) return n;
    char buffer[64];
    // The overload follows F, so a float gets the shortest digits that identify it as a float:
    // 0.1f gives just "1" with scale 0.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') n.digits.push_back(text[i]);
    // to_chars writes no terminating null, so the exponent is copied into a string before atoi
    // reads it.
    n.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    n.negative = value < 0;
    StripTrailingZeros(n);
    return n;
}

// Keeps `pos` digits, rounding half away from zero on the decimal digits; zero loses its sign.
void RoundNumber(Number& n, int pos) {
    // `pos` may be negative or beyond the digits. Beyond, nothing changes; negative, the value
    // lies too far below the last kept place to round up and becomes zero. With two decimals 0.005
    // has pos 0 and rounds up to 0.01, while 0.0009 has pos -1 and vanishes.
    int i = 0;
    const int length = static_cast<int>(n.digits.size());
    while (i < pos && i < length) ++i;
    // Rounding up first steps back over nines, which would turn into trailing zeros, and then
    // raises the digit before them: "1996" kept to 3 digits becomes "2".
    if (i == pos && i < length && n.digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++n.digits[static_cast<std::size_t>(i - 1)];
        } else {
            // Every kept digit was a nine, or none was kept, so the carry makes a new leading 1
            // one place higher: 9.96 to two digits goes from scale 1 to "1" with scale 2, which is
            // 10.
            ++n.scale;
            n.digits.assign(1, '1');
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    // Cuts at `i` and not at `pos`, so the digits again end without a zero.
    n.digits.resize(static_cast<std::size_t>(i));
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// Positions outside the stored digits read as zero. That restores stripped trailing zeros, and
// with a negative index it supplies the zeros after the point: 0.05 has scale -1, so its first
// decimal is index -1.
char DigitAt(const Number& n, int index) {
    if (index < 0 || index >= static_cast<int>(n.digits.size())) return '0';
    return n.digits[static_cast<std::size_t>(index)];
}

// `minDigits` pads but does not cut, so exponent 5 with 3 digits gives "005" and a longer exponent
// is written whole. `positiveSign` matters only when the exponent is not negative.
void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool positiveSign) {
    out.push_back(letter);
    if (exponent < 0) {
        out.push_back('-');
        exponent = -exponent;
    } else if (positiveSign) {
        out.push_back('+');
    }
    std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Integer part (with thousands separators when asked), then `precision` fraction digits.
void AppendFixed(std::string& out, const Number& n, int precision, bool groups) {
    int integerDigits = n.scale > 0 ? n.scale : 0;
    if (integerDigits == 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < integerDigits; ++i) {
            out.push_back(DigitAt(n, i));
            // Digits still to come before the point. For 1234567 it is 6 and 3 after the digits 1
            // and 4, giving 1,234,567; the test for more than 0 prevents a comma before the point.
            const int left = integerDigits - 1 - i;
            if (groups && left > 0 && left % 3 == 0) out.push_back(',');
        }
    }
    if (precision > 0) {
        out.push_back('.');
        for (int k = 0; k < precision; ++k) out.push_back(DigitAt(n, n.scale + k));
    }
}

void AppendScientific(std::string& out, const Number& n, int precision, char letter) {
    out.push_back(n.digits.empty() ? '0' : n.digits[0]);
    if (precision > 0) {
        out.push_back('.');
        for (int k = 1; k <= precision; ++k) out.push_back(DigitAt(n, k));
    }
    // Zero has scale 0, which would yield exponent -1, so it is given 0 explicitly. 1234.5 with E2
    // arrives as "123" with scale 4 and ends as 1.23E+003.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true);
}

// The general form: fixed unless the exponent is below -5 or reaches `maxDigits`; no trailing zeros.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char letter) {
    int digitPosition = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays fixed; 0.00001 has scale -4 and becomes 1E-05. At the upper
    // end, 15 digits allow a scale of 15, so 10^15 with scale 16 turns to 1E+15.
    if (!n.digits.empty() && (digitPosition > maxDigits || digitPosition < -3)) {
        digitPosition = 1;
        scientific = true;
    }
    std::size_t next = 0;
    if (digitPosition > 0) {
        for (int i = 0; i < digitPosition; ++i) out.push_back(next < n.digits.size() ? n.digits[next++] : '0');
    } else {
        out.push_back('0');
    }
    // A negative position counts the zeros between the point and the first digit: 0.05 writes one
    // zero and then the 5. Without digits left there is no point at all.
    if (next < n.digits.size() || digitPosition < 0) {
        out.push_back('.');
        for (; digitPosition < 0; ++digitPosition) out.push_back('0');
        while (next < n.digits.size()) out.push_back(n.digits[next++]);
    }
    if (scientific) AppendExponent(out, n.scale - 1, letter, 2, true);
}

struct Standard {
    char letter;
    int precision;  // -1 when none was given
};

// A letter followed by at most two digits; anything else is a custom format.
std::optional<Standard> ParseStandard(std::string_view format) {
    // An empty format means G without a precision. Only integers get it from FormatNumber, as
    // FormatFloating answers the empty format itself.
    if (format.empty()) return Standard{'G', -1};
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    if (format.size() > 3) return std::nullopt;
    int precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') return std::nullopt;
        // The -1 keeps "no precision" apart from a given 0, so F writes two decimals and F0 none.
        // "F12" passes through 1 and reaches 12.
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    return Standard{c, precision};
}

std::string Hex(const Number& n, int precision, bool upper) {
    std::uint64_t bits = n.bits;
    // A negative 32-bit value was sign-extended to 64 bits. Masking brings -1 back to FFFFFFFF
    // instead of sixteen F digits.
    if (n.bitWidth == 32) bits &= 0xFFFFFFFFu;
    const char* table = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // The body runs once even for zero, so that 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), table[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    return digits;
}

std::optional<std::string> FormatStandard(Number n, Standard format, int generalDigits) {
    std::string out;
    // Clearing bit 0x20 folds an ASCII letter to upper case. The original case still decides the
    // case of hexadecimal digits and of the exponent letter.
    const char upper = static_cast<char>(format.letter & ~0x20);
    const bool lowerCase = format.letter != upper;
    switch (upper) {
        case 'D': {
            if (!n.integer) return std::nullopt;
            if (n.negative) out.push_back('-');
            std::string digits = n.digits.empty() ? "0" : n.digits;
            // Puts back the stripped zeros: "12" with scale 4 grows to "1200". Zero has scale 0,
            // and the minimum of 1 keeps its single digit.
            digits.resize(static_cast<std::size_t>(std::max(n.scale, 1)), '0');
            if (format.precision > static_cast<int>(digits.size()))
                out.append(static_cast<std::size_t>(format.precision) - digits.size(), '0');
            out += digits;
            return out;
        }
        case 'X':
            if (!n.integer) return std::nullopt;
            return Hex(n, format.precision, !lowerCase);
        case 'F':
        case 'N': {
            const int precision = format.precision < 0 ? 2 : format.precision;
            // Scale plus precision is the count of digits up to the last wanted decimal: 2.345
            // with F2 keeps 1 + 2 digits, "235", and prints 2.35. The sign is tested afterwards,
            // so -0.001 gives 0.00.
            RoundNumber(n, n.scale + precision);
            if (n.negative) out.push_back('-');
            AppendFixed(out, n, precision, upper == 'N');
            return out;
        }
        case 'E': {
            const int precision = format.precision < 0 ? 6 : format.precision;
            // One digit stands before the point, so E2 keeps three digits in all.
            RoundNumber(n, precision + 1);
            if (n.negative) out.push_back('-');
            AppendScientific(out, n, precision, lowerCase ? 'e' : 'E');
            return out;
        }
        case 'P': {
            const int precision = format.precision < 0 ? 2 : format.precision;
            // Multiplies by 100 by moving the point: 0.125 becomes 12.50 %. Zero must keep scale
            // 0, or AppendFixed would write two integer digits for it.
            if (!n.digits.empty()) n.scale += 2;
            RoundNumber(n, n.scale + precision);
            if (n.negative) out.push_back('-');
            AppendFixed(out, n, precision, true);
            out += " %";
            return out;
        }
        case 'C': {
            const int precision = format.precision < 0 ? 2 : format.precision;
            RoundNumber(n, n.scale + precision);
            // A negative amount is put in parentheses instead of taking a minus sign, and grouping
            // is on.
            if (n.negative) out.push_back('(');
            out += kCurrency;
            AppendFixed(out, n, precision, true);
            if (n.negative) out.push_back(')');
            return out;
        }
        case 'G':
        case 'R': {
            // G0 counts as G without a precision. With one, 123456 under G3 is rounded to "123",
            // and since its scale of 6 exceeds 3 it prints as 1.23E+05.
            int maxDigits = format.precision > 0 && upper == 'G' ? format.precision : generalDigits;
            if (format.precision > 0 && upper == 'G') RoundNumber(n, maxDigits);
            else if (n.integer) maxDigits = std::max(maxDigits, static_cast<int>(n.digits.size()));
            if (n.negative) out.push_back('-');
            AppendGeneral(out, n, std::max(maxDigits, 1), lowerCase ? 'e' : 'E');
            return out;
        }
        default: return std::nullopt;
    }
}

// ---- custom formats

// The ";"-separated sections of a custom format: positive, negative, zero.
std::vector<std::string_view> SplitSections(std::string_view format) {
    // The views point into `format`, which must outlive them. Semicolons inside quotes or after a
    // backslash do not split, an unclosed quote takes the rest of the format, and the last push
    // guarantees at least one section.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            std::size_t close = format.find(c, i + 1);
            i = close == std::string_view::npos ? format.size() - 1 : close;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

// The section used for case `index` (0 positive, 1 negative, 2 zero): its own when present and not empty,
// else the first.
int FindSection(const std::vector<std::string_view>& sections, int index) {
    if (index < static_cast<int>(sections.size()) && !sections[static_cast<std::size_t>(index)].empty()) return index;
    return 0;
}

std::string FormatCustom(Number n, std::string_view format) {
    const std::vector<std::string_view> sections = SplitSections(format);
    // Chosen from the unrounded value; a value that turns out to round to zero is moved to the
    // zero section below.
    int sectionIndex = FindSection(sections, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    std::string_view section = sections[static_cast<std::size_t>(sectionIndex)];

    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = std::numeric_limits<int>::max();
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
    // Measures the section and rounds to what it can show. A second pass happens only when
    // rounding left zero and the zero case has another section: 0.04 with "0.0;(0.0);zero" ends as
    // "zero". That pass finds no digits and leaves the loop.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = std::numeric_limits<int>::max();
        lastDigit = 0;
        scientific = false;
        thousandSeps = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        for (std::size_t i = 0; i < section.size(); ++i) {
            const char c = section[i];
            if (c == '#') {
                ++digitCount;
            } else if (c == '0') {
                // Notes how many placeholders precede the first 0, while lastDigit counts through
                // the last 0. In "#,##0.0#" these are 3 and 5, with the point at 4.
                if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
            } else if (c == '.') {
                if (decimalPos < 0) decimalPos = digitCount;
            } else if (c == ',') {
                // A comma has two meanings, settled once the point's position is known. Directly
                // before the point each one divides by 1000; between digit placeholders it turns
                // on grouping. "#,##0," does both, so 1234567 gives 1,235.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            continue;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
            } else if (c == '%') {
                scaleAdjust += 2;
            } else if (section.substr(i).starts_with(kPerMille)) {
                scaleAdjust += 3;
                // The sign takes several bytes in UTF-8, so the remaining ones are skipped here.
                i += kPerMille.size() - 1;
            } else if (c == '\'' || c == '"') {
                std::size_t close = section.find(c, i + 1);
                i = close == std::string_view::npos ? section.size() - 1 : close;
            } else if (c == '\\') {
                ++i;
            } else if (c == 'E' || c == 'e') {
                std::size_t j = i + 1;
                if (j < section.size() && (section[j] == '+' || section[j] == '-')) ++j;
                // Only an E followed by a zero, with an optional sign between, is an exponent. Its
                // zeros are skipped so that they do not count as digit placeholders.
                if (j < section.size() && section[j] == '0') {
                    scientific = true;
                    while (j < section.size() && section[j] == '0') ++j;
                    i = j - 1;
                }
            }
        }
        // Without a point in the section, it is taken to stand after the last placeholder.
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // In scientific form every placeholder holds a significant digit, so their count is
            // the limit. Otherwise it is the integer digits plus the placeholders after the point.
            const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
            RoundNumber(n, pos);
            if (n.digits.empty()) {
                const int zero = FindSection(sections, 2);
                if (zero != sectionIndex) {
                    sectionIndex = zero;
                    section = sections[static_cast<std::size_t>(zero)];
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // From here both are distances from the point, positive to its left: "#,##0.0#" gives 1 and
    // -1. Zeros are forced from position firstDigit down to the one just above lastDigit.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos;
    int adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit: 1 for units, 0 for the first decimal. adjust
        // compares integer digits with placeholders: 12345 under "0" has 4 too many, 5 under "000"
        // has 2 too few.
        digPos = n.scale > decimalPos ? n.scale : decimalPos;
        adjust = n.scale - decimalPos;
    }

    std::string out;
    // A negative section writes its own sign.
    if (n.negative && sectionIndex == 0) out.push_back('-');
    std::size_t next = 0;
    const auto nextDigit = [&]() -> char { return next < n.digits.size() ? n.digits[next] : '\0'; };
    // Places 4, 7 and so on are followed by a comma, which puts three digits between commas and
    // none after the units.
    const auto separatorAfter = [&](int position) { return thousandSeps && position > 1 && (position - 1) % 3 == 0; };
    bool decimalWritten = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        // Surplus integer digits all go out before the first placeholder or point, so no leading
        // digit is lost when the section is shorter than the number.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            while (adjust > 0) {
                char d = nextDigit();
                if (d) ++next;
                out.push_back(d ? d : '0');
                if (separatorAfter(digPos)) out.push_back(',');
                --digPos;
                --adjust;
            }
        }
        if (c == '#' || c == '0') {
            char d;
            // The placeholder lies left of the first significant digit. It writes 0 only from the
            // section's first 0 onward: 5 gives "005" under "000" but "5" under "##0".
            if (adjust < 0) {
                ++adjust;
                d = digPos <= firstDigit ? '0' : '\0';
            } else {
                d = nextDigit();
                // Once the digits run out, 0 is written only as far as the last 0 of the section:
                // 2.5 under "0.0##" stays 2.5.
                if (d) ++next;
                else d = digPos > lastDigit ? '0' : '\0';
            }
            if (d) {
                out.push_back(d);
                if (separatorAfter(digPos)) out.push_back(',');
            }
            --digPos;
        } else if (c == '.') {
            if (digPos != 0 || decimalWritten) continue;
            // The point appears only if a 0 follows it in the section or digits remain, so 3 under
            // "0.##" is "3" without a point.
            if (lastDigit < 0 || (decimalPos < digitCount && nextDigit())) {
                out.push_back('.');
                decimalWritten = true;
            }
        } else if (c == ',') {
        } else if (c == '\'' || c == '"') {
            std::size_t close = section.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? section.size() : close;
            out += section.substr(i + 1, end - i - 1);
            i = close == std::string_view::npos ? section.size() - 1 : close;
        } else if (c == '\\') {
            if (i + 1 < section.size()) out.push_back(section[++i]);
        } else if (c == 'E' || c == 'e') {
            std::size_t j = i + 1;
            bool positiveSign = false;
            if (j < section.size() && (section[j] == '+' || section[j] == '-')) {
                positiveSign = section[j] == '+';
                ++j;
            }
            if (scientific && j < section.size() && section[j] == '0') {
                int zeros = 0;
                while (j < section.size() && section[j] == '0') {
                    ++zeros;
                    ++j;
                }
                // The section shows decimalPos digits before the point, and the exponent makes up
                // for them: 12345 under "00.0E+0" gives 12.3E+3.
                const int exponent = n.digits.empty() ? 0 : n.scale - decimalPos;
                AppendExponent(out, exponent, c, std::min(zeros, 10), positiveSign);
                // One exponent per section; a later E is copied as plain text.
                scientific = false;
                i = j - 1;
            } else {
                out.push_back(c);
                if (i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-'))
                    out.push_back(section[++i]);
                while (i + 1 < section.size() && section[i + 1] == '0') out.push_back(section[++i]);
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> FormatNumber(Number n, std::string_view format, int generalDigits) {
    if (auto standard = ParseStandard(format)) return FormatStandard(std::move(n), *standard, generalDigits);
    return FormatCustom(std::move(n), format);
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");
    return std::nullopt;
}

// How many significant digits a fractional number keeps for this format: its type's own count, more for
// the standard forms that ask for more, the shortest exact form for R.
template <class F>
std::optional<std::string> FormatFloating(F value, std::string_view format, int digits, int extendedDigits) {
    // Comes first because infinities and NaN have no digits to extract; the format has no effect
    // on them.
    if (auto special = NonFinite(static_cast<double>(value))) return special;
    auto standard = ParseStandard(format);
    if (standard && (standard->letter == 'R' || standard->letter == 'r')) {
        Number n = FromShortest(value);
        // Serves as the limit for leaving fixed notation, not for rounding: the shortest digits
        // are passed on as G without a precision, which keeps them all.
        int maxDigits = static_cast<int>(n.digits.size()) <= digits ? digits : extendedDigits;
        return FormatStandard(std::move(n), Standard{standard->letter == 'R' ? 'G' : 'g', -1}, maxDigits);
    }
    if (format.empty()) {
        if constexpr (sizeof(F) == sizeof(float)) return FloatText(static_cast<float>(value));
        else return DoubleText(static_cast<double>(value));
    }
    int precision = digits;
    if (standard) {
        const char upper = static_cast<char>(standard->letter & ~0x20);
        // E writes one digit more than its precision, so E15 already needs 16 digits, while G15
        // still fits in 15.
        if ((upper == 'G' && standard->precision > digits) || (upper == 'E' && standard->precision >= digits))
            precision = extendedDigits;
    }
    // The value is cut to its type's digits before the format rounds it. 1.005, stored slightly
    // lower, reads 1.00500000000000 at 15 digits and therefore gives 1.01 with F2.
    return FormatNumber(FromDouble(static_cast<double>(value), precision), format, digits);
}

}  // namespace

std::optional<std::string> NumberFormat::Format(std::int64_t value, std::string_view format) {
    // The longest value of this type has 19 digits, so plain G does not switch to an exponent; 10
    // and 20 play the same part in the next two overloads.
    return FormatNumber(FromInt64(value), format, 19);
}

std::optional<std::string> NumberFormat::Format(std::int32_t value, std::string_view format) {
    Number n = FromInt64(value);
    n.bitWidth = 32;
    return FormatNumber(std::move(n), format, 10);
}

std::optional<std::string> NumberFormat::Format(std::uint64_t value, std::string_view format) {
    Number n = FromUnsigned(value, false);
    // FromUnsigned leaves the bits at 0, so they are filled in here for X.
    n.bits = value;
    return FormatNumber(std::move(n), format, 20);
}

std::optional<std::string> NumberFormat::Format(double value, std::string_view format) {
    return FormatFloating(value, format, 15, 17);
}

std::optional<std::string> NumberFormat::Format(float value, std::string_view format) {
    return FormatFloating(value, format, 7, 9);
}

}  // namespace VoTech
