// White-space classification and UTF-16 code-unit counting.
#include "framework/unicode.h"

namespace VoTech {

// Walks UTF-8 text one code point at a time to classify it, measure it in UTF-16 units or convert
// it. The loops over UTF-8 end because DecodeUtf8 moves the position on even for malformed input.
// Code points above U+FFFF take two units throughout, which keeps Utf16Length, ToUtf16 and the
// offsets behind Utf16Substring in agreement.
bool Unicode::IsWhiteSpace(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    if (c < 0x1680) return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool Unicode::IsNullOrWhiteSpace(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size())
        if (!IsWhiteSpace(DecodeUtf8(text, position))) return false;
    return true;
}

std::size_t Unicode::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t position = 0;
    while (position < text.size()) units += DecodeUtf8(text, position) > 0xFFFF ? 2 : 1;
    return units;
}

std::u16string Unicode::ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        char32_t c = DecodeUtf8(text, position);
        if (c > 0xFFFF) {
            // U+1F600 becomes 0xF600 here; its upper bits 0x3D give 0xD83D and its low ten bits
            // 0x200 give 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Unicode::FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half has been used up with the high one.
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t Unicode::ByteOffsetOfUtf16(std::string_view text, std::size_t units) {
    std::size_t position = 0;
    std::size_t counted = 0;
    while (position < text.size() && counted < units) counted += DecodeUtf8(text, position) > 0xFFFF ? 2 : 1;
    return position;
}

std::string Unicode::Utf16Substring(std::string_view text, std::size_t start, std::size_t length) {
    // A start inside a surrogate pair moves past it, and `length` is then counted from there.
    const std::size_t begin = ByteOffsetOfUtf16(text, start);
    std::string_view rest = text.substr(begin);
    if (length == std::string_view::npos) return std::string(rest);
    return std::string(rest.substr(0, ByteOffsetOfUtf16(rest, length)));
}

}  // namespace VoTech
