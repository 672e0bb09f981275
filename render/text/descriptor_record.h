// One line of a BMFont text descriptor cut into its parts (a tag, then key=value pairs separated by spaces,
// where a quoted value may hold spaces), and the typed reading of its values. A value that cannot be read
// throws BitmapFontError, which the loader completes with the line it came from.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace VoTech {

class BitmapFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DescriptorRecord {
public:
    // Splits at spaces. Without a double quote, runs of spaces make no empty parts. With quotes, a space
    // between an opening quote and its closing quote does not cut, and empty parts are kept.
    static std::vector<std::string_view> Split(std::string_view line, char delimiter = ' ');

    explicit DescriptorRecord(std::string_view line) : parts_(Split(line)) {}

    bool empty() const { return parts_.empty(); }
    std::string_view tag() const { return parts_.empty() ? std::string_view{} : parts_.front(); }
    const std::vector<std::string_view>& parts() const { return parts_; }

    // The value of the first part whose key matches `name` in any letter case, without the double quotes
    // that both begin and end it; empty when no part has the key.
    std::string GetNamedString(std::string_view name) const;
    // A decimal whole number of 32 bits (optional sign, surrounding spaces allowed); otherwise it throws.
    std::int32_t GetNamedInt(std::string_view name) const;
    // A number other than 0.
    bool GetNamedBool(std::string_view name) const { return GetNamedInt(name) != 0; }

    // A whole number from a text, as GetNamedInt reads it; `what` names it in the error.
    static std::int32_t ParseInt(std::string_view text, std::string_view what);

private:
    std::vector<std::string_view> parts_;
};

}  // namespace VoTech
