// Cutting a descriptor line into parts and reading its values.
#include "render/text/descriptor_record.h"

#include <charconv>

namespace VoTech {
namespace {

// Cuts a line into views once, at construction, and searches them by key on each request. The
// views point into the caller's text, which must outlive the record. Numbers go through
// GetNamedString and then ParseInt, so a missing key, harmless for a string, is an error for a
// number. Key comparison folds only the letters A to Z.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<std::string_view> DescriptorRecord::Split(std::string_view line, char delimiter) {
    std::vector<std::string_view> parts;
    if (line.find('"') == std::string_view::npos) {
        std::size_t start = 0;
        // A delimiter at the very end sets start to one past the size, which ends the loop.
        while (start <= line.size()) {
            std::size_t cut = line.find(delimiter, start);
            if (cut == std::string_view::npos) cut = line.size();
            if (cut > start) parts.push_back(line.substr(start, cut - start));
            start = cut + 1;
        }
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t cut = line.find(delimiter, start);
        std::size_t open = line.find('"', start);
        // A quote opens before the next delimiter, so the cut may have to move past its closing
        // quote: file="a b.png" id=0 is cut after the quoted name, not after "a". The quotes stay
        // in the part.
        if (cut != std::string_view::npos && open != std::string_view::npos && open < cut) {
            std::size_t close = line.find('"', open + 1);
            // The delimiter lies inside the quotes (an unclosed quote runs to the end of the line).
            if (close == std::string_view::npos) cut = std::string_view::npos;
            else if (close > cut) cut = line.find(delimiter, close + 1);
        }
        if (cut == std::string_view::npos) {
            parts.push_back(line.substr(start));
            return parts;
        }
        parts.push_back(line.substr(start, cut - start));
        start = cut + 1;
    }
}

// The key ends at the first equals sign, so a value may hold others: file="a=b" gives a=b. A part
// without one, such as the tag, is passed over.
std::string DescriptorRecord::GetNamedString(std::string_view name) const {
    for (std::string_view part : parts_) {
        std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) continue;
        if (!SameKey(part.substr(0, equals), name)) continue;
        std::string_view value = part.substr(equals + 1);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return {};
}

std::int32_t DescriptorRecord::GetNamedInt(std::string_view name) const { return ParseInt(GetNamedString(name), name); }

std::int32_t DescriptorRecord::ParseInt(std::string_view text, std::string_view what) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    std::string_view digits = text.substr(begin, end - begin);
    // One optional sign: from_chars takes a minus itself, a plus is taken off here.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this, "+-5" would be read as -5. Emptying the digits makes the check below
        // throw.
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits = {};
    }
    std::int32_t value = 0;
    auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be consumed, so "12px" and "1.5" fail, as does a number beyond 32 bits.
    if (digits.empty() || error != std::errc{} || last != digits.data() + digits.size())
        throw BitmapFontError("\"" + std::string(what) + "\" is not a whole number: \"" + std::string(text) + "\"");
    return value;
}

}  // namespace VoTech
