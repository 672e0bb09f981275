// Composite formatting: "{0}", "{1:0.0}", "{0,5}", "{0,-8:F2}", with
// "{{" and "}}" for literal braces. Numbers use NumberFormat (invariant culture); "{0}" of a float or double is
// FloatText / DoubleText; text ignores its format; alignment pads with blanks counted in UTF-16 code units.
//
//   CompositeFormat::Format("{0} of {1}", {3, 10})          -> "3 of 10"
//   CompositeFormat::Format("{0:0.0} s", {2.25f})           -> "2.3 s"
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace VoTech {

// One argument of a composite format: an integer (keeping its width, which X needs), a float, a double, a
// truth value or a text.
class FormatArg {
public:
    enum class Kind { Int32, Int64, UInt64, Float, Double, Bool, Text };

    FormatArg(bool value) : kind_(Kind::Bool), integer_(value ? 1 : 0) {}
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = sizeof(T) <= 4 ? Kind::Int32 : Kind::Int64;
            integer_ = static_cast<std::int64_t>(value);
        } else if constexpr (sizeof(T) < 4) {
            kind_ = Kind::Int32;
            integer_ = static_cast<std::int64_t>(value);
        } else {
            kind_ = Kind::UInt64;
            unsigned_ = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(char value) : kind_(Kind::Text), text_(1, value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}

    Kind kind() const { return kind_; }
    // The text of the argument under a format (empty for the default form); nothing when the format does not
    // suit the value (D for a float, an unknown letter).
    std::optional<std::string> ToText(std::string_view format) const;

private:
    Kind kind_ = Kind::Text;
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    float float_ = 0;
    double double_ = 0;
    std::string text_;
};

class CompositeFormat {
public:
    // The formatted text; nothing when the format is malformed (an unmatched brace, a bad item) or names an
    // argument that was not given, with the reason in `error` when asked.
    static std::optional<std::string> TryFormat(std::string_view format, std::span<const FormatArg> args,
                                                std::string* error = nullptr);
    // The same, but a format that cannot be applied is logged as an error and comes back unformatted.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }
};

}  // namespace VoTech
