// Reading UTF-8 one code point at a time, for glyph lookup and text layout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Reads the code point at i and moves i past it; false at the end. A malformed byte reads as U+FFFD and
// moves one byte on.
inline bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& c) {
    if (i >= s.size()) return false;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        c = 0xfffd;
        return true;
    }
    char32_t value = extra == 0 ? b : (b & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xc0) != 0x80) {
            ++i;
            c = 0xfffd;
            return true;
        }
        value = (value << 6) | (next & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    c = value;
    return true;
}

}  // namespace engine

namespace engine {

inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

}  // namespace engine
