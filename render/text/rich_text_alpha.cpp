// Rewriting colour tags and patching their alpha digits.
#include "render/text/rich_text_alpha.h"

#include "framework/unicode.h"
#include "framework/vo_utilities.h"

namespace VoTech {
namespace {

constexpr std::string_view kTag = "<color=#";

}  // namespace

int VoRichTextAlpha::CharToNum(char c) {
    if (c < '0') return 0;
    if (c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c < 'a') return 10;
    if (c <= 'f') return c - 'a' + 10;
    return 15;
}

char VoRichTextAlpha::NumToChar(int n) {
    if (n < 0) return '0';
    if (n <= 9) return static_cast<char>('0' + n);
    if (n <= 15) return static_cast<char>('a' + n - 10);
    return 'f';
}

VoRichTextAlpha::Result VoRichTextAlpha::Assign(std::string_view value) {
    // The assigned_ flag matters for a first call with an empty text: it equals the initial
    // source_ and would otherwise come back as Unchanged instead of Plain.
    if (assigned_ && value == source_) return Result::Unchanged;
    source_ = std::string(value);
    assigned_ = true;
    std::size_t tags = 0;
    for (std::size_t hit = value.find(kTag); hit != std::string_view::npos; hit = value.find(kTag, hit + kTag.size()))
        ++tags;
    builder_.clear();
    positions_.clear();
    // From here text() is empty and Apply has no positions to patch, so on this path the text to
    // show comes from source().
    if (tags == 0) return Result::Plain;

    // Three digits growing to eight is the largest growth a tag can have, so five extra bytes per
    // tag cover the whole rewritten text.
    builder_.reserve(value.size() + 5 * tags);
    positions_.reserve(tags);
    std::size_t scan = 0;
    while (true) {
        std::size_t open = value.find(kTag, scan);
        if (open == std::string_view::npos) break;
        std::size_t hash = open + kTag.size() - 1;
        std::size_t close = value.find('>', hash + 1);
        // An unclosed tag ends the scan; it and everything after it are copied unchanged by the
        // last append.
        if (close == std::string_view::npos) break;
        std::string_view digits = value.substr(hash + 1, close - hash - 1);
        // Lengths count characters (UTF-16 code units), so a tag holding letters of another script is never
        // taken for a colour and cut inside a character.
        const std::size_t n = Unicode::Utf16Length(digits);
        const std::size_t ascii = digits.size();
        const bool handled = n == ascii && (n == 3 || n == 4 || n == 6 || n == 8);
        if (!handled) {
            builder_.append(value.substr(scan, close + 1 - scan));
        } else {
            builder_.append(value.substr(scan, hash + 1 - scan));
            if (n == 3 || n == 4)
                for (char d : digits) builder_.append(2, d);
            else builder_.append(digits);
            if (n == 3 || n == 6) builder_.append("ff");
            builder_.push_back('>');
            // The builder now ends in two alpha digits and '>'. At the start of a text,
            // "<color=#f80>" has become the 17 bytes "<color=#ff8800ff>", so first is 14.
            const std::size_t first = builder_.size() - 3;
            int alpha = CharToNum(builder_[first]) * 16 + CharToNum(builder_[first + 1]);
            float original = alpha == 0 ? 0.0f : alpha == 255 ? 1.0f : static_cast<float>(alpha) / 255.0f;
            positions_.push_back({original, static_cast<int>(first)});
        }
        scan = close + 1;
    }
    builder_.append(value.substr(scan));
    // Tags that are no colour (five digits, a name) were copied as they are: the text shows unchanged.
    return positions_.empty() ? Result::Plain : Result::Rewritten;
}

bool VoRichTextAlpha::Apply(float effectiveOpacity) {
    bool changed = false;
    // Each pass starts from the alpha the tag was written with, not from the digits now in the
    // text, so repeated fades do not compound and a text faded to 0 can come back. An alpha of 100
    // splits into 6 and 4 and is written "64".
    for (const AlphaPosition& p : positions_) {
        int a = VoUtilities::LerpIntStrict(0, 255, VoUtilities::Mul01(effectiveOpacity, p.originalAlpha));
        const auto i = static_cast<std::size_t>(p.index);
        char hi = NumToChar(a / 16), lo = NumToChar(a % 16);
        // The comparison is by character, so a tag written with "FF" counts as changed when it
        // first becomes "ff", though its alpha is the same.
        if (builder_[i] != hi || builder_[i + 1] != lo) changed = true;
        builder_[i] = hi;
        builder_[i + 1] = lo;
    }
    return changed;
}

}  // namespace VoTech
