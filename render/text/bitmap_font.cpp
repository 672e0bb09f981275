// The bitmap font model: lookups, kerning, measuring and the text forms of its records.
#include "render/text/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/unicode.h"
#include "framework/value_support.h"

namespace VoTech {

// Scales glyph and kerning records, renders them as text, looks them up and measures strings.
// MeasureFont ties the lookups together: it decodes UTF-8, fetches each glyph with Find and its
// spacing with GetKerning, and gathers line widths and heights. Scaling multiplies the stored
// values in place, so repeated calls compound.
void Character::ApplyScale(float scale) {
    if (scale == 1.0f) return;
    Offset = Offset * scale;
    Width *= scale;
    Height *= scale;
    XAdvance *= scale;
}

std::string Character::ToString() const {
    std::string out;
    ::VoTech::Unicode::AppendUtf8(out, Char);
    return out;
}

void Kerning::ApplyScale(float scale) {
    if (scale != 1.0f) Amount *= scale;
}

std::string Kerning::ToString() const {
    std::string out;
    ::VoTech::Unicode::AppendUtf8(out, FirstCharacter);
    out += " to ";
    ::VoTech::Unicode::AppendUtf8(out, SecondCharacter);
    out += " = ";
    out += FloatText(Amount);
    return out;
}

std::string Page::ToString() const {
    std::size_t slash = FileName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    return std::to_string(Id) + " (" + name + ")";
}

// The pair is ordered, so A before V and V before A are separate entries; a pair without one adds
// nothing.
float BitmapFont::GetKerning(char32_t previous, char32_t current) const {
    auto it = Kernings.find({previous, current});
    return it == Kernings.end() ? 0.0f : it->second;
}

const Character& BitmapFont::operator[](char32_t c) const {
    auto it = Characters.find(c);
    if (it == Characters.end()) throw std::out_of_range("the bitmap font has no glyph for this character");
    return it->second;
}

const Character* BitmapFont::Find(char32_t c) const {
    auto it = Characters.find(c);
    return it == Characters.end() ? nullptr : &it->second;
}

engine::Vec2 BitmapFont::MeasureFont(std::string_view text, float maxWidth) const {
    const bool limited = maxWidth != NoMaxWidth;
    std::vector<float> lineHeights;
    float width = 0, lineWidth = 0, lineHeight = LineHeight;
    auto closeLine = [&] {
        lineHeights.push_back(lineHeight);
        width = std::max(width, lineWidth);
        lineWidth = 0;
        lineHeight = LineHeight;
    };
    char32_t previous = U' ';
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = ::VoTech::Unicode::DecodeUtf8(text, i);
        if (c == U'\r') {
            // A carriage return with a line feed after it counts as one break, and alone it still
            // breaks the line.
            if (i < text.size() && text[i] == '\n') ++i;
            c = U'\n';
        }
        if (c == U'\n') {
            closeLine();
            previous = c;
            continue;
        }
        const Character* glyph = Find(c);
        // An unknown character takes no space and leaves previous alone, so kerning applies across
        // it.
        if (!glyph) continue;
        float kerning = GetKerning(previous, c);
        // Reaching the limit already wraps: at width 90 with an advance of 10, no kerning and a
        // maximum of 100, the glyph starts a new line.
        if (limited && lineWidth + glyph->XAdvance + kerning >= maxWidth) closeLine();
        lineHeight = std::max(lineHeight, glyph->Offset.y + static_cast<float>(glyph->Bounds.height));
        lineWidth += glyph->XAdvance + kerning;
        previous = c;
    }
    // Empty text still counts as one line when the font's line height is not zero.
    if (lineHeight != 0) closeLine();
    // Every line but the last counts the font's line height; the last one what its glyphs reach.
    float height = 0;
    for (std::size_t k = 0; k < lineHeights.size(); ++k) {
        float h = k + 1 < lineHeights.size() ? LineHeight : lineHeights[k];
        // Each line is truncated before adding: two lines of 12.5 and a last one of 15.2 give 12 +
        // 12 + 15 = 39.
        height += std::trunc(h);
    }
    return {width, height};
}

}  // namespace VoTech
