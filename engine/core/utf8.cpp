/*
 * Converts between UTF-8 bytes and code points one at a time, keeping no state beyond the caller's
 * position or output string. Decoding takes the length from the lead byte, folds in six bits per
 * continuation byte and then checks the finished value; encoding splits a value back the same way.
 */
#include "engine/core/utf8.h"

namespace engine {

char32_t DecodeUtf8(std::string_view text, std::size_t& position) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and miss
    // the range tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(position);
    std::size_t extra;
    char32_t c;
    if (lead < 0x80) {
        ++position;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++position;
        return kReplacementCharacter;
    }
    // position + extra is the index of the sequence's last byte, so reaching size() means the text
    // ends too early.
    if (position + extra >= text.size()) {
        ++position;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char next = byte(position + i);
        if ((next & 0xC0) != 0x80) {
            // Stepping over the lead alone lets the offending byte be decoded afresh: C3 41 gives
            // U+FFFD, then 'A'.
            ++position;
            return kReplacementCharacter;
        }
        // For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are malformed.
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++position;
        return kReplacementCharacter;
    }
    position += extra + 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace engine
