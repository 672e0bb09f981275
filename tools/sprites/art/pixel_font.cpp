// The pixel font's glyphs, each seven rows of five columns ('#' is ink).
#include "tools/sprites/art/pixel_font.h"

#include <array>

namespace Kestrava::Tools::PixelFont {
namespace {

// Turns text into filled squares on a canvas, using a fixed glyph table instead of a font file.
// Draw looks each character up with Find and paints one scale-by-scale square per '#', while
// DrawCentred takes its start from Width and then calls Draw twice. Width and Draw must agree on a
// cell of GlyphWidth + 1 columns, or centred labels drift sideways. Nothing is kept between calls,
// and text stays on one line.
struct Glyph {
    char c;
    std::array<const char*, GlyphHeight> rows;
};

// Draw reads seven rows and five characters of each without checking, so a new glyph needs all its
// rows, padded with spaces to full width. The space character has no entry and relies on the blank
// that Draw leaves for unknown characters.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
};

// The table holds capitals only, so 'a' to 'z' are shifted up before the search. Null means there
// is no glyph, and the caller must test for it.
const Glyph* Find(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

int Width(std::string_view text, int scale) {
    // Without this the formula below would give -scale for empty text.
    if (text.empty()) return 0;
    // Each character takes a cell of six columns, and the gap after the last one is taken off: two
    // letters at scale 2 give 2 * 6 * 2 - 2 = 22 pixels.
    return static_cast<int>(text.size()) * (GlyphWidth + 1) * scale - scale;
}

void Draw(Canvas& canvas, std::string_view text, int x, int y, int scale, engine::Color32 colour) {
    for (char c : text) {
        if (const Glyph* g = Find(c))
            for (int row = 0; row < GlyphHeight; ++row)
                for (int col = 0; col < GlyphWidth; ++col)
                    if (g->rows[static_cast<std::size_t>(row)][col] == '#')
                        canvas.FillRect(x + col * scale, y + row * scale, scale, scale, colour);
        // The advance stands outside the lookup, so an unknown character still takes a full cell
        // and the drawn text keeps the length Width reports.
        x += (GlyphWidth + 1) * scale;
    }
}

void DrawCentred(Canvas& canvas, std::string_view text, int x, int y, int scale, engine::Color32 colour,
                 engine::Color32 shadow) {
    // Halving rounds down: one letter at scale 1 is 5 wide, so it starts at x - 2 and ends at x +
    // 2.
    const int left = x - Width(text, scale) / 2;
    // The shadow goes first so that the letters cover it where they overlap. Its offset stays one
    // pixel at any scale.
    Draw(canvas, text, left + 1, y + 1, scale, shadow);
    Draw(canvas, text, left, y, scale, colour);
}

}  // namespace Kestrava::Tools::PixelFont
