// VoText: the word wrap every popup, tooltip and dialogue line uses before its text reaches the text mesh,
// for plain text and for rich text whose tags ("<color=red>", "</color>") take no room; range trimming; and
// the choice of a word form by a count in the Slavic languages.
//
// Widths, positions and lengths count UTF-16 code units (Unicode::ToUtf16), so a Cyrillic word wraps like
// a Latin word of the same number of letters. The line separator inserted is "\n".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VoTech {

class VoText {
public:
    // Breaks `s` into lines of at most `maxLength` characters, scaled for the current locale
    // (Localization::CalculateLocaleWrap) and with its break characters. Words are never split (except after
    // a break character); line feeds of the text are kept; white space at the start, at inserted breaks and
    // at the end is dropped. A text shorter than the width, or a width of 0 or less, comes back unchanged.
    static std::string Wrap(std::string_view s, std::int32_t maxLength);
    // The same for rich text: a tag, from "<" up to and including the next ">", belongs to its word and
    // counts toward no width (the unchanged-text test of short texts still counts it).
    static std::string WrapRich(std::string_view s, std::int32_t maxLength);

    // The wrap itself, at a width already scaled and with the given break characters.
    static std::string WrapAt(std::string_view s, std::int32_t width, std::string_view breakChars, bool rich);

    // Narrows the range of `length` code units starting at `start` so that it neither begins nor ends with
    // white space: the end moves back first, then the start forward, never past each other. A range that
    // reaches outside the text is first clamped into it.
    static void TrimIndex(std::string_view input, std::int32_t& start, std::int32_t& length);
    // Empty or only white space.
    static bool IsNullOrWhiteSpace(std::string_view input);

    // The word form for `num`: `nominative` for 1, 21, 101; `singular` for 2 to 4, 22, 104; `plural` for 0,
    // 5 to 20, 25, 111 and every negative count.
    static std::string Decline(std::int32_t num, std::string_view nominative, std::string_view singular,
                               std::string_view plural);
};

}  // namespace VoTech
