// The composite-format parser and the text forms of its arguments.
#include "framework/text/composite_format.h"

#include "engine/core/log.h"
#include "framework/text/number_format.h"
#include "framework/unicode.h"
#include "framework/value_support.h"

namespace VoTech {
namespace {

// Expands format strings such as "{0,-8}" by copying literal text and replacing each item with an
// argument's text, padded to its width. TryFormat parses from left to right with one position,
// asks FormatArg::ToText for each argument's text and stops at the first error. Format wraps it
// for callers that need a string in every case.
constexpr int kLimit = 1000000;  // the largest index or width the parser reads

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives nullopt so that a parse error can be reported and returned in one statement; a null error
// pointer just discards the reason.
std::nullopt_t Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

// Text and Bool ignore the format, while numbers hand it to NumberFormat. An empty result makes
// TryFormat fail.
std::optional<std::string> FormatArg::ToText(std::string_view format) const {
    switch (kind_) {
        case Kind::Text: return text_;
        case Kind::Bool: return std::string(integer_ ? "True" : "False");
        case Kind::Int32: return NumberFormat::Format(static_cast<std::int32_t>(integer_), format);
        case Kind::Int64: return NumberFormat::Format(integer_, format);
        case Kind::UInt64: return NumberFormat::Format(unsigned_, format);
        case Kind::Float: return NumberFormat::Format(float_, format);
        case Kind::Double: return NumberFormat::Format(double_, format);
    }
    return std::nullopt;
}

std::optional<std::string> CompositeFormat::TryFormat(std::string_view format, std::span<const FormatArg> args,
                                                      std::string* error) {
    std::string out;
    out.reserve(format.size());
    std::size_t pos = 0;
    const std::size_t length = format.size();
    for (;;) {
        // Literal text up to the next item; doubled braces stand for one.
        while (pos < length) {
            const char c = format[pos++];
            if (c == '}') {
                if (pos < length && format[pos] == '}') ++pos;
                else return Fail(error, "a \"}\" without its \"{\"");
            } else if (c == '{') {
                if (pos < length && format[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the "{", so that after the loop pos is either at an item's
                    // start or at the end of the format.
                    --pos;
                    break;
                }
            }
            out.push_back(c);
        }
        if (pos == length) break;
        ++pos;  // the "{"
        if (pos == length || !IsDigit(format[pos])) return Fail(error, "a format item without an index");
        int index = 0;
        do {
            // The limit is tested after each digit, so the value stays below 10,000,000 and cannot
            // overflow an int.
            index = index * 10 + (format[pos] - '0');
            if (++pos == length) return Fail(error, "a format item without its \"}\"");
        } while (IsDigit(format[pos]) && index < kLimit);
        // Keeps the later access to args in range; with no arguments even "{0}" fails here.
        if (index >= static_cast<int>(args.size()))
            return Fail(
                error, "the format refers to argument " + std::to_string(index) + " of " + std::to_string(args.size()));
        while (pos < length && format[pos] == ' ') ++pos;
        bool leftJustify = false;
        int width = 0;
        if (pos < length && format[pos] == ',') {
            ++pos;
            while (pos < length && format[pos] == ' ') ++pos;
            if (pos < length && format[pos] == '-') {
                leftJustify = true;
                ++pos;
            }
            if (pos == length || !IsDigit(format[pos])) return Fail(error, "a bad alignment in a format item");
            do {
                // Reading stops once the width reaches the limit; a digit left over then fails the
                // check for "}" below.
                width = width * 10 + (format[pos] - '0');
                if (++pos == length) return Fail(error, "a format item without its \"}\"");
            } while (IsDigit(format[pos]) && width < kLimit);
        }
        while (pos < length && format[pos] == ' ') ++pos;
        std::string itemFormat;
        if (pos < length && format[pos] == ':') {
            ++pos;
            // Doubled braces stand for one here too: "{0:a}}b}" gives the item format "a}b".
            for (;;) {
                if (pos == length) return Fail(error, "a format item without its \"}\"");
                const char c = format[pos++];
                if (c == '{') {
                    if (pos < length && format[pos] == '{') ++pos;
                    else return Fail(error, "a \"{\" inside a format item");
                } else if (c == '}') {
                    if (pos < length && format[pos] == '}') {
                        ++pos;
                    } else {
                        // Leaves the closing brace unread, so items with and without a format
                        // share the check below.
                        --pos;
                        break;
                    }
                }
                itemFormat.push_back(c);
            }
        }
        if (pos == length || format[pos] != '}') return Fail(error, "a format item without its \"}\"");
        ++pos;
        std::optional<std::string> text = args[static_cast<std::size_t>(index)].ToText(itemFormat);
        if (!text)
            return Fail(error, "the format \"" + itemFormat + "\" does not suit argument " + std::to_string(index));
        // Width counts UTF-16 units, not bytes: "é" takes two bytes in UTF-8 but counts as one.
        // With "42", "{0,5}" puts three spaces before the text and "{0,-5}" three after it. The
        // signed type lets a longer text give a negative pad, which adds nothing and cuts nothing.
        const long pad = static_cast<long>(width) - static_cast<long>(Unicode::Utf16Length(*text));
        if (!leftJustify && pad > 0) out.append(static_cast<std::size_t>(pad), ' ');
        out += *text;
        if (leftJustify && pad > 0) out.append(static_cast<std::size_t>(pad), ' ');
    }
    return out;
}

// On failure the reason is logged and the format comes back unexpanded, so a bad format shows up
// in the output instead of stopping the caller.
std::string CompositeFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string error;
    if (auto text = TryFormat(format, args, &error)) return *std::move(text);
    engine::Log::Error("cannot format \"" + std::string(format) + "\": " + error);
    return std::string(format);
}

}  // namespace VoTech
