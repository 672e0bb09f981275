// BitmapFont: the model of one bitmap font read from a BMFont text descriptor: its pages, its glyphs with
// their texture rectangles (texture pixels) and placement metrics (floats, already scaled), and its kerning
// pairs. Characters are keyed by their full Unicode code point, so a glyph above U+FFFF is its own entry.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "framework/int_rect.h"
#include "framework/int_vector2.h"

namespace VoTech {

// One glyph. Bounds stay in texture pixels; Offset, Width, Height and XAdvance are scaled.
struct Character {
    std::int32_t Channel = 0;
    IntRect Bounds;
    engine::Vec2 Offset;
    float Width = 0;
    float Height = 0;
    char32_t Char = 0;
    std::int32_t TexturePage = 0;
    float XAdvance = 0;

    // Multiplies Offset, Width, Height and XAdvance (nothing when the scale is exactly 1).
    void ApplyScale(float scale);
    // The character itself, as UTF-8.
    std::string ToString() const;
};

struct Kerning {
    char32_t FirstCharacter = 0;
    char32_t SecondCharacter = 0;
    float Amount = 0;

    void ApplyScale(float scale);
    // "{first} to {second} = {amount}".
    std::string ToString() const;
};

struct Page {
    std::string FileName;  // as written in the descriptor
    std::int32_t Id = 0;

    // "{id} ({file name without folders})".
    std::string ToString() const;
};

// The font's own padding record, in the descriptor's order of meaning.
struct BitmapFontPadding {
    float Top = 0;
    float Left = 0;
    float Right = 0;
    float Bottom = 0;
};

class BitmapFont {
public:
    using KerningKey = std::pair<char32_t, char32_t>;

    // No width limit for MeasureFont.
    static constexpr float NoMaxWidth = std::numeric_limits<float>::infinity();

    // The amount stored for (previous, current), else 0.
    float GetKerning(char32_t previous, char32_t current) const;
    // The glyph of a character; a missing one throws std::out_of_range, as a dictionary lookup does.
    const Character& operator[](char32_t c) const;
    // The glyph of a character, or null.
    const Character* Find(char32_t c) const;
    bool Contains(char32_t c) const { return Characters.contains(c); }

    // The width and height a UTF-8 text takes, with lines closed at "\n" ("\r\n" and "\r" read as "\n") and,
    // under a maximum width, before the character that would reach it. Characters the font lacks take no room.
    engine::Vec2 MeasureFont(std::string_view text, float maxWidth = NoMaxWidth) const;

    std::int32_t AlphaChannel = 0;
    float BaseHeight = 0;
    std::int32_t BlueChannel = 0;
    bool Bold = false;
    std::map<char32_t, Character> Characters;
    std::string Charset;
    std::string FamilyName;
    std::int32_t FontSize = 0;
    std::int32_t GreenChannel = 0;
    bool Italic = false;
    std::map<KerningKey, float> Kernings;
    float LineHeight = 0;
    std::int32_t OutlineSize = 0;
    bool Packed = false;
    BitmapFontPadding Padding;
    std::vector<Page> Pages;  // increasing id
    std::int32_t RedChannel = 0;
    bool Smoothed = false;
    engine::Vec2 Spacing;
    float StretchedHeight = 0;
    std::int32_t SuperSampling = 0;
    IntVector2 TextureSize;
    bool Unicode = false;
};

}  // namespace VoTech
