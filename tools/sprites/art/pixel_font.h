// A tiny built-in pixel font for the labels on placeholder art: capital letters, digits and a few signs in a
// 5 × 7 grid, one pixel between letters. Lower-case letters are drawn as capitals; unknown characters as a
// blank.
#pragma once

#include <string_view>

#include "tools/sprites/art/canvas.h"

namespace Kestrava::Tools::PixelFont {

inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;

// Width in pixels of the text at a whole-number scale.
int Width(std::string_view text, int scale = 1);
// Draws the text with its top left corner at (x, y).
void Draw(Canvas& canvas, std::string_view text, int x, int y, int scale, engine::Color32 colour);
// Centred on x, its top at y, with a one-pixel shadow below and to the right.
void DrawCentred(Canvas& canvas, std::string_view text, int x, int y, int scale, engine::Color32 colour,
                 engine::Color32 shadow);

}  // namespace Kestrava::Tools::PixelFont
