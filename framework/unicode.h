// Unicode helpers on UTF-8 text: decoding code points and classifying white space the way the original
// platform's char.IsWhiteSpace does.
#pragma once

#include <cstddef>
#include <string_view>

namespace VoTech {

class Unicode {
public:
    // U+FFFD, what a malformed UTF-8 sequence decodes to.
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point that starts at `position`; `position` moves past it. A malformed or truncated
    // sequence gives kReplacement and moves one byte.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& position);

    // The separators (space, line and paragraph), U+0009 to U+000D, U+0085 and U+00A0.
    static bool IsWhiteSpace(char32_t c);
    // Empty, or made only of white-space characters.
    static bool IsNullOrWhiteSpace(std::string_view text);
};

}  // namespace VoTech
