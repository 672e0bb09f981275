// Drawing the battle screen's placeholder pictures.
#include "tools/sprites/art/hud_art.h"

#include <string>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"

namespace Kestrava::Tools {
namespace {

// Draws the pictures of a battle screen, one small painter for each kind, and gathers them in
// BattleHudAnimations. Buttons take a Look: Face turns it into a colour, the painter turns a press
// into a small downward shift, and AddLooks stores one animation per look under a suffixed name.
// The other painters take at most a colour, a size or a few flags, which is how one shape serves
// several names. Each call starts from a fresh canvas, so the order of the entries does not affect
// the drawing.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kGold = Rgb(0xe0b040);
constexpr engine::Color32 kSteel = Rgb(0x4f6a8a);

enum class Look { Normal, Pressed, Hover, Disabled };

// Gives the face colour for a look: pressed darkens, hover mixes in white, and disabled ignores
// the colour and returns one grey. Normal leaves the switch and returns the colour unchanged.
engine::Color32 Face(engine::Color32 colour, Look look) {
    switch (look) {
        case Look::Pressed: return Shade(colour, 190);
        case Look::Hover: return Mix(colour, Rgb(0xffffff), 50);
        case Look::Disabled: return Rgb(0x7f8790);
        case Look::Normal: break;
    }
    return colour;
}

// A round toggle, 64 × 64; the chosen one has a gold rim.
Canvas LittleButton(bool chosen, Look look) {
    Canvas c(64, 64);
    // Only the cap moves. At rest it spans y 2 to 62 and the shadow, which reaches 64, shows
    // beneath; pressed it spans 4 to 64 and covers the shadow.
    const float cy = look == Look::Pressed ? 34 : 32;
    c.FillEllipse(32, 35, 29, 29, Rgb(0x000000, 90));
    c.FillEllipse(32, cy, 30, 30, kInk);
    c.FillEllipse(32, cy, 27, 27, chosen ? kGold : Rgb(0x8a96a8));
    // Only this inner disc goes through Face, so the rim keeps telling chosen from unchosen in
    // every look.
    c.FillEllipse(32, cy, 23, 23, Face(chosen ? Rgb(0x3a6fd8) : kSteel, look));
    c.FillEllipse(26, cy - 9, 9, 5, Rgb(0xffffff, 60));
    return c;
}

// A square action button, 96 × 96.
Canvas ActionButtonFace(Look look) {
    Canvas c(96, 96);
    // At rest the 90-pixel body ends at y 92 and leaves two pixels of the shadow visible; pressed
    // it ends at 94, level with the shadow's lower edge.
    const int top = look == Look::Pressed ? 4 : 2;
    c.FillRoundRect(2, 6, 92, 88, 16, Rgb(0x000000, 90));
    c.FillRoundRect(0, top, 96, 90, 16, kInk);
    c.FillRoundRect(3, top + 3, 90, 84, 14, Face(Rgb(0x2c3a52), look));
    return c;
}

// The frame round an action button's icon, 96 × 96, hollow in the middle.
Canvas ActionFrame(engine::Color32 rim) {
    Canvas c(96, 96);
    c.FillRoundRect(0, 0, 96, 96, 16, kInk);
    c.FillRoundRect(3, 3, 90, 90, 14, rim);
    // Clears the 76 × 76 middle by setting pixels directly. Filling with a fully transparent
    // colour would blend and leave the rim colour in place. What remains is 3 pixels of ink and 7
    // of rim on each side.
    for (int y = 10; y < 86; ++y)
        for (int x = 10; x < 86; ++x) c.image().Set(x, y, Rgb(0x000000, 0));
    return c;
}

Canvas CounterPanel() {
    Canvas c(40, 28);
    c.FillRoundRect(0, 0, 40, 28, 8, kInk);
    c.FillRoundRect(2, 2, 36, 24, 7, Rgb(0x5a3a1a));
    return c;
}

// Scales a design made on a 48-pixel grid to the wanted size. The wooden bars are cut to whole
// pixels while the glass and sand keep fractions: at size 28 the top bar's 10, 4, 28, 5 becomes 5,
// 2, 16, 2. Below size 10 the bars would have no height left.
Canvas Hourglass(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size) / 48;
    c.FillRect(static_cast<int>(10 * s), static_cast<int>(4 * s), static_cast<int>(28 * s), static_cast<int>(5 * s),
               Rgb(0x8a5a2a));
    c.FillRect(static_cast<int>(10 * s), static_cast<int>(39 * s), static_cast<int>(28 * s), static_cast<int>(5 * s),
               Rgb(0x8a5a2a));
    c.FillPolygon({{13 * s, 9 * s}, {35 * s, 9 * s}, {24 * s, 24 * s}}, Rgb(0xd8e6f0));
    c.FillPolygon({{24 * s, 24 * s}, {35 * s, 39 * s}, {13 * s, 39 * s}}, Rgb(0xd8e6f0));
    c.FillPolygon({{17 * s, 35 * s}, {31 * s, 35 * s}, {31 * s, 39 * s}, {17 * s, 39 * s}}, Rgb(0xe8c060));
    return c;
}

Canvas Gauge() {
    Canvas c(80, 80);
    c.FillRoundRect(0, 0, 80, 80, 10, Rgb(0x101018, 170));
    return c;
}

// Draws a framed tile with an optional padlock and an optional cross. The flags are independent
// and the cross would land on top of the padlock; the callers below set at most one.
Canvas AbilityPicture(engine::Color32 fill, bool locked, bool none) {
    Canvas c(72, 72);
    c.FillRoundRect(0, 0, 72, 72, 12, kInk);
    c.FillRoundRect(3, 3, 66, 66, 10, fill);
    if (locked) {
        c.FillRoundRect(22, 34, 28, 22, 4, kGold);
        c.Line({28, 34}, {28, 24}, 5, kGold);
        c.Line({44, 34}, {44, 24}, 5, kGold);
        c.Line({28, 22}, {44, 22}, 5, kGold);
        c.FillEllipse(36, 44, 3, 3, kInk);
    }
    if (none) {
        c.Line({20, 20}, {52, 52}, 6, Rgb(0x9098a8));
        c.Line({52, 20}, {20, 52}, 6, Rgb(0x9098a8));
    }
    return c;
}

Canvas Shield() {
    Canvas c(48, 48);
    c.FillPolygon({{6, 6}, {42, 6}, {42, 24}, {24, 44}, {6, 24}}, kInk);
    c.FillPolygon({{9, 9}, {39, 9}, {39, 23}, {24, 40}, {9, 23}}, Rgb(0x5a7ab0));
    c.Line({24, 10}, {24, 38}, 4, Rgb(0xd8e0ee));
    return c;
}

Canvas Flash() {
    Canvas c(48, 48);
    c.FillPolygon({{28, 2}, {10, 27}, {22, 27}, {18, 46}, {38, 19}, {26, 19}}, kInk);
    c.FillPolygon({{27, 6}, {14, 25}, {25, 25}, {21, 40}, {34, 21}, {23, 21}}, Rgb(0xffd040));
    return c;
}

Canvas MagicButton() {
    Canvas c(48, 48);
    c.FillEllipse(24, 24, 20, 20, kInk);
    c.FillEllipse(24, 24, 17, 17, Rgb(0x7a4ad8));
    c.FillEllipse(24, 24, 8, 8, Rgb(0xc8b0ff));
    c.FillEllipse(20, 19, 3, 3, Rgb(0xffffff));
    return c;
}

Canvas Eye() {
    Canvas c(40, 40);
    c.FillEllipse(20, 20, 17, 10, kInk);
    c.FillEllipse(20, 20, 15, 8, Rgb(0xf0f0f0));
    c.FillEllipse(20, 20, 6, 6, Rgb(0x3a6a3a));
    c.FillEllipse(20, 20, 3, 3, kInk);
    return c;
}

Canvas Speed() {
    Canvas c(40, 40);
    c.FillPolygon({{6, 8}, {20, 20}, {6, 32}}, Rgb(0xf0f0f0));
    c.FillPolygon({{20, 8}, {34, 20}, {20, 32}}, Rgb(0xf0f0f0));
    return c;
}

Canvas Help() {
    Canvas c(40, 40);
    c.Polyline({{13, 14}, {16, 8}, {24, 7}, {28, 12}, {27, 18}, {20, 22}, {20, 27}}, 5, Rgb(0xf0f0f0));
    c.FillEllipse(20, 33, 3, 3, Rgb(0xf0f0f0));
    return c;
}

Canvas Settings() {
    Canvas c(40, 40);
    for (int i = 0; i < 4; ++i) {
        const float d = static_cast<float>(i) * 0.25f;
        c.Line({20 - 16 * (1 - d) + 16 * d, 4 + 32 * d}, {20 + 16 * (1 - d) - 16 * d, 36 - 32 * d}, 6, Rgb(0xf0f0f0));
    }
    c.FillEllipse(20, 20, 11, 11, Rgb(0xf0f0f0));
    // The hub's hole is painted, not cut out. It has the colour of an unchosen LittleButton in its
    // normal look, and on any other background it shows as a disc.
    c.FillEllipse(20, 20, 5, 5, kSteel);
    return c;
}

Canvas Exit() {
    Canvas c(40, 40);
    c.FillRect(8, 6, 18, 28, Rgb(0xf0f0f0));
    c.FillRect(11, 9, 12, 22, Rgb(0x6a4a2a));
    c.Line({22, 20}, {36, 20}, 4, Rgb(0xf0f0f0));
    c.FillPolygon({{30, 13}, {37, 20}, {30, 27}}, Rgb(0xf0f0f0));
    return c;
}

Canvas BigFrame(engine::Color32 rim) {
    Canvas c(104, 104);
    c.FillEllipse(52, 52, 51, 51, kInk);
    c.FillEllipse(52, 52, 48, 48, rim);
    c.FillEllipse(52, 52, 42, 42, Rgb(0x6a1a1a));
    c.FillEllipse(52, 52, 34, 34, Rgb(0xa02a20));
    return c;
}

// A translucent disc of radius 42, the same radius as the red area inside BigFrame's rim, so
// centred on that frame it dims the inside and leaves the rim clear.
Canvas Waiter() {
    Canvas c(84, 84);
    c.FillEllipse(42, 42, 42, 42, Rgb(0x101018, 150));
    return c;
}

Canvas CardStar() {
    Canvas c(36, 36);
    const std::vector<Point> star{{18, 2},  {22, 13}, {34, 13},    {24.5f, 20}, {28, 32},
                                  {18, 25}, {8, 32},  {11.5f, 20}, {2, 13},     {14, 13}};
    c.FillPolygon(star, kInk);
    std::vector<Point> inner;
    // Pulls every corner a fifth of the way towards the centre (18, 18), which leaves the ink star
    // visible as an outline: the top corner (18, 2) moves to (18, 5.2).
    for (const Point p : star) inner.push_back({18 + (p.x - 18) * 0.8f, 18 + (p.y - 18) * 0.8f});
    c.FillPolygon(inner, Rgb(0xffd84a));
    return c;
}

Canvas CursorArrow() {
    Canvas c(40, 44);
    c.FillPolygon({{4, 4}, {36, 4}, {20, 40}}, kInk);
    c.FillPolygon({{9, 7}, {31, 7}, {20, 33}}, Rgb(0xffe060));
    return c;
}

// Outlines a hex with a 3-pixel line over a 6-pixel black one, so a dark edge stays visible on
// both sides. The alpha applies to the black line alone and must be 0 to 255, since the cast keeps
// just the low eight bits; the coloured line uses the alpha inside colour.
Canvas CursorHex(engine::Color32 colour, int alpha) {
    Canvas c(96, 110);
    const std::vector<Point> hex{{48, 4}, {91, 29}, {91, 81}, {48, 106}, {5, 81}, {5, 29}};
    c.Polyline(hex, 6, Rgb(0x000000, static_cast<std::uint8_t>(alpha)));
    // Polyline does not join the last corner to the first, so this line, and the one after the
    // coloured stroke, closes the hex.
    c.Line(hex.back(), hex.front(), 6, Rgb(0x000000, static_cast<std::uint8_t>(alpha)));
    c.Polyline(hex, 3, colour);
    c.Line(hex.back(), hex.front(), 3, colour);
    return c;
}

// Adds the normal and "_tap" pictures, and "_hover" and "_disabled" on request. As draw is a plain
// function pointer, a lambda passed here must capture nothing; that is why the callers write the
// chosen flag into the lambda's body.
void AddLooks(std::vector<SheetAnimation>& out, const std::string& name, Canvas (*draw)(Look), bool hover,
              bool disabled) {
    out.push_back(Still(name, draw(Look::Normal)));
    out.push_back(Still(name + "_tap", draw(Look::Pressed)));
    if (hover) out.push_back(Still(name + "_hover", draw(Look::Hover)));
    if (disabled) out.push_back(Still(name + "_disabled", draw(Look::Disabled)));
}

}  // namespace

// Returns the whole set in a fixed order. Names are written out by hand, so a new picture needs a
// painter and a line here with a name not yet used.
std::vector<SheetAnimation> BattleHudAnimations() {
    std::vector<SheetAnimation> out;
    AddLooks(
        out, "button_little", [](Look l) { return LittleButton(false, l); }, true, false);
    AddLooks(
        out, "button_little_help", [](Look l) { return LittleButton(true, l); }, true, false);
    AddLooks(out, "button_action", ActionButtonFace, false, true);
    out.push_back(Still("frame_action", ActionFrame(Rgb(0x8a96a8))));
    out.push_back(Still("frame_action_selected", ActionFrame(kGold)));
    out.push_back(Still("frame_action_locked", ActionFrame(Rgb(0x505860))));
    out.push_back(Still("counter_panel", CounterPanel()));
    out.push_back(Still("cooldown_hourglass", Hourglass(28)));
    out.push_back(Still("cooldown_gauge", Gauge()));
    out.push_back(Still("ability_none", AbilityPicture(Rgb(0x3a4250), false, true)));
    out.push_back(Still("ability_locked", AbilityPicture(Rgb(0x3a4250), true, false)));
    out.push_back(Still("ability_background", AbilityPicture(Rgb(0x2a5a8a), false, false)));
    out.push_back(Still("hourglass", Hourglass(48)));
    out.push_back(Still("shield", Shield()));
    out.push_back(Still("flash", Flash()));
    out.push_back(Still("magic_button", MagicButton()));
    out.push_back(Still("eye", Eye()));
    out.push_back(Still("speed", Speed()));
    out.push_back(Still("help", Help()));
    out.push_back(Still("settings", Settings()));
    out.push_back(Still("exit", Exit()));
    out.push_back(Still("frame_big", BigFrame(Rgb(0x8a96a8))));
    out.push_back(Still("frame_big_choose", BigFrame(kGold)));
    out.push_back(Still("rage_waiter", Waiter()));
    out.push_back(Still("card_star", CardStar()));
    out.push_back(Still("cursor_arrow", CursorArrow()));
    out.push_back(Still("cursor_pulse", CursorHex(Rgb(0xffe060), 120)));
    out.push_back(Still("cursor_glow", CursorHex(Rgb(0xffffff, 160), 60)));
    return out;
}

}  // namespace Kestrava::Tools
