/*
 * Turns marked-up text into a flat list of visible characters, each with its own colour and style.
 * ParseRichText walks the text from left to right and, at a "<", asks ParseRichTag whether a known
 * tag starts there; colour tags go on to ParseColorValue. ParseRichTag reads one tag and knows
 * nothing of nesting: the open spans live in ParseRichText's local variables. A tag that is
 * refused at any of these steps falls back to being plain characters.
 */
#include "engine/graphics/rich_text.h"

#include <array>
#include <utility>

#include "engine/core/hex_digit.h"
#include "engine/core/utf8.h"

namespace engine {
namespace {

// Changes ASCII letters only and keeps the length, so an offset in the lowered copy is the same
// offset in the original.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

FontStyle Combine(bool bold, bool italic) {
    if (bold && italic) return FontStyle::BoldAndItalic;
    if (bold) return FontStyle::Bold;
    if (italic) return FontStyle::Italic;
    return FontStyle::Normal;
}

}  // namespace

std::optional<Color32> ParseColorValue(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // The length test comes first, so a ninth digit is refused before it could be written
            // past the array.
            if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        }
        auto pair = [&](int hi, int lo) {
            return static_cast<std::uint8_t>(d[static_cast<std::size_t>(hi)] * 16 + d[static_cast<std::size_t>(lo)]);
        };
        // One digit stands for two equal ones: d * 17 is d * 16 + d, so "#f80" gives 255, 136, 0.
        auto twice = [&](int i) { return static_cast<std::uint8_t>(d[static_cast<std::size_t>(i)] * 17); };
        // The digit count picks the form; without alpha digits the colour is opaque. Other counts,
        // such as 5 or a bare "#", give nothing.
        switch (hex.size()) {
            case 3: return Color32{twice(0), twice(1), twice(2), 255};
            case 4: return Color32{twice(0), twice(1), twice(2), twice(3)};
            case 6: return Color32{pair(0, 1), pair(2, 3), pair(4, 5), 255};
            case 8: return Color32{pair(0, 1), pair(2, 3), pair(4, 5), pair(6, 7)};
            default: return std::nullopt;
        }
    }
    static const std::pair<const char*, Color32> kNames[] = {
        {"aqua", {0, 255, 255, 255}},    {"black", {0, 0, 0, 255}},           {"blue", {0, 0, 255, 255}},
        {"brown", {165, 42, 42, 255}},   {"cyan", {0, 255, 255, 255}},        {"darkblue", {0, 0, 160, 255}},
        {"fuchsia", {255, 0, 255, 255}}, {"green", {0, 128, 0, 255}},         {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},  {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
        {"magenta", {255, 0, 255, 255}}, {"maroon", {128, 0, 0, 255}},        {"navy", {0, 0, 128, 255}},
        {"olive", {128, 128, 0, 255}},   {"orange", {255, 165, 0, 255}},      {"purple", {128, 0, 128, 255}},
        {"red", {255, 0, 0, 255}},       {"silver", {192, 192, 192, 255}},    {"teal", {0, 128, 128, 255}},
        {"white", {255, 255, 255, 255}}, {"yellow", {255, 255, 0, 255}},
    };
    std::string name = Lower(value);
    for (auto& [n, c] : kNames)
        if (name == n) return c;
    return std::nullopt;
}

std::optional<RichTag> ParseRichTag(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '<') return std::nullopt;
    // The first ">" ends the tag, even one inside quotes.
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string tag = Lower(text.substr(at + 1, close - at - 1));
    RichTag out;
    out.end = close + 1;
    if (tag.starts_with("color=")) {
        // Skips "<" and the six characters of "color=". The value is cut from the original text,
        // whose offsets match the lowered tag.
        std::string_view value = text.substr(at + 7, close - at - 7);
        // Needs two characters, so that a lone quote is not taken for both the opening and the
        // closing one. The quotes must be the same kind.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        const std::optional<Color32> c = ParseColorValue(value);
        // A bad colour refuses the whole tag, which then shows as written.
        if (!c) return std::nullopt;
        out.kind = RichTagKind::ColorOpen;
        out.color = *c;
    } else if (tag == "/color") {
        out.kind = RichTagKind::ColorClose;
    } else if (tag == "b") {
        out.kind = RichTagKind::Bold;
    } else if (tag == "/b") {
        out.kind = RichTagKind::BoldClose;
    } else if (tag == "i") {
        out.kind = RichTagKind::Italic;
    } else if (tag == "/i") {
        out.kind = RichTagKind::ItalicClose;
    } else if (tag.starts_with("size=")) {
        // The value after "size=" is not looked at, so anything up to the ">" is accepted.
        out.kind = RichTagKind::Size;
    } else if (tag == "/size") {
        out.kind = RichTagKind::SizeClose;
    } else {
        return std::nullopt;
    }
    return out;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool rich) {
    std::vector<StyledChar> out;
    std::vector<Color32> colors;
    // Counts rather than flags, so nested tags work: in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            if (const std::optional<RichTag> tag = ParseRichTag(text, i)) {
                switch (tag->kind) {
                    case RichTagKind::ColorOpen: colors.push_back(tag->color); break;
                    case RichTagKind::ColorClose:
                        // A closing tag with nothing open changes no state but is still taken out
                        // of the text.
                        if (!colors.empty()) colors.pop_back();
                        break;
                    case RichTagKind::Bold: ++bold; break;
                    case RichTagKind::BoldClose:
                        if (bold > 0) --bold;
                        break;
                    case RichTagKind::Italic: ++italic; break;
                    case RichTagKind::ItalicClose:
                        if (italic > 0) --italic;
                        break;
                    case RichTagKind::Size:
                    case RichTagKind::SizeClose: break;
                }
                i = tag->end;
                continue;
            }
        }
        // DecodeUtf8 moves i past the character it reads; this path has no other step forward.
        char32_t c = DecodeUtf8(text, i);
        StyledChar sc;
        sc.c = c;
        // Outside a colour span the colour stays unset, which leaves the choice to the caller.
        if (!colors.empty()) sc.color = colors.back();
        sc.style = Combine(bold > 0, italic > 0);
        out.push_back(sc);
    }
    return out;
}

}  // namespace engine
