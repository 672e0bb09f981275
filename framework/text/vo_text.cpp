// Word wrap over UTF-16 code units, trimming and word forms.
#include "framework/text/vo_text.h"

#include <algorithm>

#include "framework/localization/localization.h"
#include "framework/unicode.h"

namespace VoTech {
namespace {

// Wraps text by copying it word by word into a new UTF-16 string, and offers range trimming and
// the choice of a word form by a count. Wrap and WrapRich take the scaled width and the break
// characters of the current locale and leave the work to WrapAt. WrapAt converts from UTF-8 and
// back, and asks EndsWordAfter where a word may end without a blank. Trimming and word forms are
// independent of the wrap, and no state is kept between calls.
constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

// Whether a word ends right after the code unit at `i`. The halves of a surrogate pair never part: the
// pair's character is tested after its second half.
bool EndsWordAfter(const std::u16string& text, std::size_t i, std::u32string_view breaks) {
    if (breaks.empty()) return false;
    char32_t c = text[i];
    // The first half of a pair reports no break, so the word runs on to the second half, where the
    // whole character is looked up.
    if (Unicode::IsHighSurrogate(c) && i + 1 < text.size() && Unicode::IsLowSurrogate(text[i + 1])) return false;
    if (Unicode::IsLowSurrogate(c) && i > 0 && Unicode::IsHighSurrogate(text[i - 1]))
        c = 0x10000 + ((static_cast<char32_t>(text[i - 1]) - 0xD800) << 10) + (c - 0xDC00);
    return breaks.find(c) != std::u32string_view::npos;
}

std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    std::size_t position = 0;
    while (position < text.size()) out.push_back(Unicode::DecodeUtf8(text, position));
    return out;
}

}  // namespace

std::string VoText::Wrap(std::string_view s, std::int32_t maxLength) {
    const engine::SystemLanguage locale = Localization::currentLocale();
    return WrapAt(s, Localization::CalculateLocaleWrap(locale, maxLength), Localization::GetLocaleWrapChars(locale),
                  false);
}

std::string VoText::WrapRich(std::string_view s, std::int32_t maxLength) {
    const engine::SystemLanguage locale = Localization::currentLocale();
    return WrapAt(s, Localization::CalculateLocaleWrap(locale, maxLength), Localization::GetLocaleWrapChars(locale),
                  true);
}

std::string VoText::WrapAt(std::string_view s, std::int32_t width, std::string_view breakChars, bool rich) {
    if (width <= 0) return std::string(s);
    const std::u16string text = Unicode::ToUtf16(s);
    const std::size_t limit = static_cast<std::size_t>(width);
    // Strictly shorter: a text of exactly the width goes through the loop and loses its outer
    // blanks.
    if (text.size() < limit) return std::string(s);
    const std::u32string breaks = CodePoints(breakChars);

    std::u16string out;
    out.reserve(text.size() + text.size() / limit + 1);
    const std::size_t n = text.size();
    // `resume` is the first input unit not yet copied, and `lineStart` the input index at which
    // the current output line begins.
    std::size_t resume = 0;
    std::size_t lineStart = kUnset;
    // Tag characters on the current output line and in the current word, which take no room.
    std::size_t lineHidden = 0;
    for (;;) {
        std::size_t i = resume;
        // Blanks are only passed over here. They are copied later together with the next word if
        // it fits, and so vanish at an inserted break or at the end of the text.
        while (i < n && Unicode::IsWhiteSpace(text[i])) {
            if (text[i] == u'\n') {
                out.push_back(u'\n');
                resume = lineStart = i + 1;
                lineHidden = 0;
            }
            ++i;
        }
        if (i >= n) break;

        const std::size_t wordStart = i;
        std::size_t wordHidden = 0;
        std::size_t j = i;
        while (j < n) {
            if (rich && text[j] == u'<') {
                // Blanks inside a tag do not end the word. A "<" that is not closed hides
                // everything up to the end of the text.
                const std::size_t close = text.find(u'>', j + 1);
                const std::size_t tagEnd = close == std::u16string::npos ? n : close + 1;
                wordHidden += tagEnd - j;
                j = tagEnd;
                continue;
            }
            if (Unicode::IsWhiteSpace(text[j])) break;
            ++j;
            // The break character stays with the word it ends, and the next word may follow
            // without a blank.
            if (EndsWordAfter(text, j - 1, breaks)) break;
        }
        const std::size_t wordEnd = j;

        if (lineStart == kUnset) lineStart = wordStart;
        // Signed: a line of tags only can hide more than its span from the line start.
        const long visible = static_cast<long>(wordEnd - lineStart) - static_cast<long>(lineHidden + wordHidden);
        // A line of exactly the limit fits: at width 7, "aaa bbb cc" reaches 7 with "bbb" and 10
        // with "cc", giving "aaa bbb" and "cc".
        if (visible > static_cast<long>(limit)) {
            if (!out.empty()) out.push_back(u'\n');
            lineStart = wordStart;
            lineHidden = 0;
            out.append(text, wordStart, wordEnd - wordStart);
        } else {
            // Usually `resume`, which brings along the blanks before the word. For the first word
            // `lineStart` is larger when blanks lead the text, and they are skipped.
            const std::size_t from = std::max(lineStart, resume);
            out.append(text, from, wordEnd - from);
        }
        // Added after the reset above, so that a word opening a new line counts its tags toward
        // that line.
        lineHidden += wordHidden;
        resume = wordEnd;
        if (resume >= n) break;
    }
    return Unicode::FromUtf16(out);
}

void VoText::TrimIndex(std::string_view input, std::int32_t& start, std::int32_t& length) {
    const std::u16string text = Unicode::ToUtf16(input);
    const long size = static_cast<long>(text.size());
    // A negative start moves to 0 without shortening the length. If the range is all blanks, the
    // end moves back to the start and the length becomes 0.
    long begin = std::clamp(static_cast<long>(start), 0L, size);
    long end = std::clamp(begin + std::max(static_cast<long>(length), 0L), begin, size);
    while (end > begin && Unicode::IsWhiteSpace(text[static_cast<std::size_t>(end - 1)])) --end;
    while (begin < end && Unicode::IsWhiteSpace(text[static_cast<std::size_t>(begin)])) ++begin;
    start = static_cast<std::int32_t>(begin);
    length = static_cast<std::int32_t>(end - begin);
}

bool VoText::IsNullOrWhiteSpace(std::string_view input) { return Unicode::IsNullOrWhiteSpace(input); }

std::string VoText::Decline(std::int32_t num, std::string_view nominative, std::string_view singular,
                            std::string_view plural) {
    // 11 to 14 end in 1 to 4 but take the plural, so the teens are caught before the last digit is
    // examined; 111 leaves 11 and is caught too.
    if (num > 10) {
        const std::int32_t hundreds = num % 100;
        if (hundreds >= 10 && hundreds <= 19) return std::string(plural);
    }
    // The remainder of a negative count is zero or negative, so it matches no case and falls to
    // the plural.
    switch (num % 10) {
        case 1: return std::string(nominative);
        case 2:
        case 3:
        case 4: return std::string(singular);
        default: return std::string(plural);
    }
}

}  // namespace VoTech
