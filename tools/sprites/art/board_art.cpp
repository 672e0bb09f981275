// Drawing the placeholder pictures of the battle board.
#include "tools/sprites/art/board_art.h"

#include <string>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"
#include "tools/sprites/art/pixel_font.h"

namespace Kestrava::Tools {
namespace {

// Builds the board's pictures on small canvases, each from a function that layers shapes from back
// to front. The tile and its hover border take their corners from the same Hex outline, so they
// fit over one another; the markers, arrows and attribute plates are one shape each, recoloured or
// flipped by arguments. BoardAnimations calls them all and pairs every canvas with the name it is
// looked up by. The functions share constants but no changing state, so the order of the entries
// does not affect any drawing.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr int kTileWidth = 100;
constexpr int kTileHeight = 84;
constexpr int kCap = 20;  // (height − vertical edge) / 2

// The hex outline shrunk by `inset` pixels towards its centre.
std::vector<Point> Hex(float inset) {
    const float w = kTileWidth, h = kTileHeight, cap = kCap;
    // The factor is 1 − kCap / (kTileWidth / 2) = 1 − 20 / 50. Hex(3) runs from (50, 3) to (97,
    // 21.8), a slope of 18.8 / 47 = 0.4, the same as the full outline's 20 / 50. If the tile's
    // width or cap changes, this factor must be worked out again or the rim's width will vary
    // along the slanted edges.
    const float slant = inset * 0.6f;  // keeps the slanted edges parallel
    return {{w / 2, inset},     {w - inset, cap + slant}, {w - inset, h - cap - slant},
            {w / 2, h - inset}, {inset, h - cap - slant}, {inset, cap + slant}};
}

Canvas Tile(engine::Color32 fill, engine::Color32 rim, engine::Color32 glow) {
    Canvas c(kTileWidth, kTileHeight);
    c.FillPolygon(Hex(0), rim);
    c.FillPolygon(Hex(3), fill);
    c.FillPolygon(Hex(12), glow);
    return c;
}

Canvas Border(engine::Color32 colour) {
    Canvas c(kTileWidth, kTileHeight);
    // An inset of 2 is half the stroke's width of 4, which keeps the stroke inside the canvas
    // along the tile's outer edge.
    auto outline = Hex(2);
    c.Polyline(outline, 4, colour);
    // Hex lists each corner once, so the side from the last corner back to the first needs its own
    // stroke.
    c.Line(outline.back(), outline.front(), 4, colour);
    return c;
}

// A ring lying flat on the tile; `half` draws only its left half (a target that takes half the damage).
Canvas Marker(engine::Color32 colour, bool half) {
    Canvas c(72, 44);
    c.FillEllipse(36, 22, 34, 20, kInk);
    c.FillEllipse(36, 22, 31, 17, colour);
    c.FillEllipse(36, 22, 24, 12, Rgb(0x000000, 0));
    // The ring is copied pixel by pixel to a second canvas, leaving out the hole, because pixels
    // that are never copied stay as the new canvas had them.
    Canvas ring(72, 44);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 72; ++x) {
            // Measures from the pixel's centre in units of the hole's radii, so a squared sum
            // below 1 lies inside. Pixel (36, 22) gives about 0.002 and is skipped; (66, 22) gives
            // about 1.6 and is kept, unless `half` is set, since 66 is not below 36.
            const float dx = (x + 0.5f - 36) / 24, dy = (y + 0.5f - 22) / 12;
            const bool hole = dx * dx + dy * dy < 1;
            if (!hole && (!half || x < 36)) ring.Blend(x, y, c.image().At(x, y));
        }
    return ring;
}

Canvas Dot() {
    Canvas c(12, 12);
    c.FillEllipse(6, 6, 5, 5, kInk);
    c.FillEllipse(6, 6, 3.5f, 3.5f, Rgb(0xf6e7a0));
    return c;
}

Canvas Arrow(bool up) {
    Canvas c(28, 28);
    const engine::Color32 colour = up ? Rgb(0x4cc25a) : Rgb(0xe0504a);
    // Called twice: the ink copy, grown by 1.5 pixels, must come first so that the coloured copy
    // leaves it showing as an outline. The shaft hangs below the head when pointing up (y 14 to
    // 26) and sits above it when pointing down (y 2 to 14).
    auto shape = [&](float grow, engine::Color32 col) {
        const float tip = up ? 2 - grow : 26 + grow, base = up ? 14 : 14, tail = up ? 26 + grow : 2 - grow;
        c.FillPolygon({{14, tip}, {26 + grow, base}, {3 - grow, base}}, col);
        c.FillRect(static_cast<int>(9 - grow), static_cast<int>(up ? base : tail), static_cast<int>(10 + 2 * grow),
                   static_cast<int>(12 + grow), col);
    };
    shape(1.5f, kInk);
    shape(0, colour);
    return c;
}

Canvas Attribute(const char* letter, std::uint32_t colour) {
    Canvas c(28, 28);
    c.FillRoundRect(0, 0, 28, 28, 7, kInk);
    c.FillRoundRect(2, 2, 24, 24, 6, Rgb(colour));
    PixelFont::DrawCentred(c, letter, 14, 7, 2, Rgb(0xffffff), kInk);
    return c;
}

// 64 × 40: an open toothed steel trap lying flat, a chain to its peg on the left.
Canvas Trap() {
    Canvas c(64, 40);
    c.Line({4, 30}, {14, 24}, 4, kInk);
    c.Line({4, 30}, {14, 24}, 2, Rgb(0x9aa0a8));
    c.FillEllipse(5, 30, 4, 4, kInk);
    c.FillEllipse(5, 30, 2.5f, 2.5f, Rgb(0x6a5238));
    c.FillEllipse(38, 22, 25, 16, kInk);
    c.FillEllipse(38, 22, 23, 14, Rgb(0x8a9098));
    c.FillEllipse(38, 22, 18, 10, Rgb(0x3a2e22));
    // Teeth around the jaws' rim, pointing inwards.
    for (int i = 0; i < 8; ++i) {
        // Teeth are 3 wide on a pitch of 4, from x 24 to 55. The rows mirror about y 22, with tips
        // at 18 and 26, so the small plate drawn afterwards (y 19 to 25) fits between them.
        const float x = 24 + static_cast<float>(i) * 4;
        c.FillPolygon({{x, 13}, {x + 3, 13}, {x + 1.5f, 18}}, Rgb(0xd8dde6));
        c.FillPolygon({{x, 31}, {x + 3, 31}, {x + 1.5f, 26}}, Rgb(0xd8dde6));
    }
    c.FillEllipse(38, 22, 5, 3, Rgb(0xb06a30));
    return c;
}

// 36 × 48: a round-bellied glass flask of red healing draught with a cork.
Canvas Flask() {
    Canvas c(36, 48);
    // Both ink shapes go down before any glass; drawn in pairs, the neck's ink would cut a dark
    // block into the belly, which it overlaps from y 17 to 24.
    c.FillEllipse(18, 32, 16, 15, kInk);
    c.FillRect(11, 6, 14, 18, kInk);
    c.FillEllipse(18, 32, 14, 13, Rgb(0xcfe4ea, 170));
    c.FillRect(13, 8, 10, 16, Rgb(0xcfe4ea, 170));
    c.FillEllipse(18, 35, 12, 9, Rgb(0xd0304a));
    c.FillEllipse(13, 30, 3, 4, Rgb(0xffffff, 150));
    c.FillRoundRect(12, 1, 12, 8, 2, kInk);
    c.FillRoundRect(14, 2, 8, 6, 2, Rgb(0xa8783e));
    c.FillRect(16, 27, 4, 12, Rgb(0xffffff));
    c.FillRect(12, 31, 12, 4, Rgb(0xffffff));
    return c;
}

// 64 × 64: a wooden chest with iron bands and a gold lock; open, its lid stands up behind and gold shows.
Canvas Chest(bool open) {
    Canvas c(64, 64);
    const engine::Color32 wood = Rgb(0x8a5a2e), dark = Rgb(0x5e3a1c), iron = Rgb(0x4a4e58), gold = Rgb(0xf1c232);
    if (open) {
        c.FillRoundRect(4, 4, 56, 30, 6, kInk);
        c.FillRoundRect(6, 6, 52, 26, 5, dark);
        c.FillRect(6, 24, 52, 4, iron);
        c.FillRect(12, 32, 40, 6, kInk);
        // The heap spans y 30 to 42, but the chest's body, drawn later from y 36, hides its lower
        // half, so the gold seems to lie inside.
        c.FillEllipse(32, 36, 24, 6, gold);
        for (int i = 0; i < 5; ++i) c.FillEllipse(16 + static_cast<float>(i) * 8, 34, 3.5f, 3, Rgb(0xfff0a0));
    } else {
        c.FillRoundRect(4, 20, 56, 20, 8, kInk);
        c.FillRoundRect(6, 22, 52, 18, 7, Rgb(0xa06a36));
        c.FillRect(6, 34, 52, 4, iron);
    }
    // The body is the same for both states and comes after the lid, hiding the lid's lower edge;
    // swapping the two pictures therefore moves only the lid, the gold and the lock.
    c.FillRect(4, 36, 56, 26, kInk);
    c.FillRect(6, 38, 52, 22, wood);
    c.FillRect(6, 46, 52, 2, dark);
    for (int x : {12, 48}) c.FillRect(x, 36, 4, 26, iron);
    if (!open) {
        c.FillRoundRect(27, 32, 10, 12, 2, kInk);
        c.FillRoundRect(28, 33, 8, 10, 2, gold);
        c.FillRect(31, 37, 2, 4, kInk);
    }
    return c;
}

}  // namespace

std::vector<SheetAnimation> BoardAnimations() {
    return {
        Still("tile", Tile(Rgb(0x4f6e3a, 200), Rgb(0x2a3b20, 220), Rgb(0x587a40, 200))),
        Still("tile_move_middle", Tile(Rgb(0x6f9a4a, 220), Rgb(0xc8d890), Rgb(0x7fae58, 220))),
        Still("tile_move_end", Tile(Rgb(0x8aa83c, 230), Rgb(0xf1d04a), Rgb(0xa8c050, 230))),
        Still("plah_hover", Border(Rgb(0xffffff, 230))),
        Still("target_enemy", Marker(Rgb(0xe0404a), false)),
        Still("target_enemy_half", Marker(Rgb(0xf08a3a), true)),
        Still("target_ally", Marker(Rgb(0x4cc25a), false)),
        Still("target_any", Marker(Rgb(0xe8e8f0), false)),
        Still("target_infernal", Marker(Rgb(0xa04ae0), false)),
        Still("dot", Dot()),
        Still("arrow_up", Arrow(true)),
        Still("arrow_down", Arrow(false)),
        Still("attr_damage", Attribute("A", 0xc0504a)),
        Still("attr_defense", Attribute("D", 0x3a6fd8)),
        Still("attr_speed", Attribute("S", 0x3fa34d)),
        Still("attr_initiative", Attribute("I", 0xd4a017)),
        Still("trap", Trap()),
        Still("flask", Flask()),
        Still("chest", Chest(false)),
        Still("chest_open", Chest(true)),
    };
}

}  // namespace Kestrava::Tools
