// Unicode helpers on UTF-8 text: decoding code points, classifying white space (the Unicode space
// separators, the line and paragraph separators, and the controls U+0009 to U+000D, U+0085), and counting in
// UTF-16 code units, so that a code point beyond U+FFFF counts two. Every rule that measures text (wrap widths,
// positions, lengths, substrings, alignment) uses these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/utf8.h"

namespace VoTech {

class Unicode {
public:
    // U+FFFD, what a malformed UTF-8 sequence decodes to.
    static constexpr char32_t kReplacement = engine::kReplacementCharacter;

    // The code point that starts at `position`; `position` moves past it. A malformed or truncated
    // sequence gives kReplacement and moves one byte.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& position) {
        return engine::DecodeUtf8(text, position);
    }

    // The separators (space, line and paragraph), U+0009 to U+000D, U+0085 and U+00A0.
    static bool IsWhiteSpace(char32_t c);
    // Empty, or made only of white-space characters.
    static bool IsNullOrWhiteSpace(std::string_view text);

    // UTF-16 code units. A malformed UTF-8 sequence counts as the one unit of kReplacement; a character
    // above U+FFFF counts as two (a surrogate pair).
    static std::size_t Utf16Length(std::string_view text);
    static std::u16string ToUtf16(std::string_view text);
    // A lone surrogate (one without its partner) becomes kReplacement.
    static std::string FromUtf16(std::u16string_view text);
    static void AppendUtf8(std::string& out, char32_t c) { engine::AppendUtf8(out, c); }
    // The byte offset in `text` of the code unit at `units` (clamped to the end). A position between the two
    // halves of a surrogate pair moves on to the end of that character, so a cut never splits a character.
    static std::size_t ByteOffsetOfUtf16(std::string_view text, std::size_t units);
    // The text of `length` code units starting at code unit `start`, both clamped into the text.
    static std::string Utf16Substring(std::string_view text, std::size_t start,
                                      std::size_t length = std::string_view::npos);

    static constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
};

}  // namespace VoTech
