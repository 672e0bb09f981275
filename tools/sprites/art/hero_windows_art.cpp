// Drawing the hero windows' placeholder pictures from a few shapes.
#include "tools/sprites/art/hero_windows_art.h"

#include <string>
#include <tuple>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"
#include "tools/sprites/art/pixel_font.h"

namespace Kestrava::Tools {
namespace {

// Builds the pictures of several windows from a few reusable painters, each of which returns a
// canvas of its own. HeroWindowsAnimations calls them in turn, wraps every result with Still and
// collects the lot in one vector. Pictures that react to input go through AddStates or
// AddSlotButton, which draw the same shape once per state and put a suffix on the base name. Frame
// is the common base of tiles, slots, rows and the locked place, while panels, the star and the
// text buttons come from interface_art.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kGold = Rgb(0xc9a55a);
constexpr engine::Color32 kNight = Rgb(0x1f2a44, 245);

// A framed tile: the army's places, the item slots and the level-up choices.
Canvas Frame(int w, int h, engine::Color32 fill, ButtonState state) {
    Canvas c(w, h);
    const bool pressed = state == ButtonState::Pressed;
    // Disabled replaces the given colour, while pressed only darkens it. Both are settled before
    // any fill, so the highlight mixed from this colour follows the state.
    if (state == ButtonState::Disabled) fill = Rgb(0x5a5f68);
    if (pressed) fill = Shade(fill, 190);
    c.FillRoundRect(0, 0, w, h, 14, kInk);
    // Insets of 3, 8 and 10 leave a 5-pixel gold rim, then a 2-pixel ink line round the fill. The
    // highlight further down is w - 32 wide, so a frame has to be wider than 32.
    c.FillRoundRect(3, 3, w - 6, h - 6, 12, pressed ? Shade(kGold, 200) : kGold);
    c.FillRoundRect(8, 8, w - 16, h - 16, 9, kInk);
    c.FillRoundRect(10, 10, w - 20, h - 20, 8, fill);
    c.FillRoundRect(16, 14, w - 32, 5, 2, Mix(fill, Rgb(0xffffff), 60));
    return c;
}

// Sets copies of the star side by side, 30 pixels apiece, so Row(3) is 90 × 30. The star is drawn
// once and sampled again for each copy.
Canvas Row(int stars) {
    const Canvas star = Star();
    Canvas c(30 * stars, 30);
    for (int i = 0; i < stars; ++i) {
        Canvas small(30, 30);
        // Every other pixel of the star, halved.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                // Integer division picks one source pixel per target pixel, a step of 1.6: targets
                // 0, 1, 2, 3 read 0, 1, 3, 4, and the last, 29, reads 46, still inside the
                // 48-pixel star.
                const int sx = x * 48 / 30, sy = y * 48 / 30;
                const engine::Color32 p = star.image().At(sx, sy);
                if (p.a) small.Blend(x, y, p);
            }
        c.Draw(small.image(), 30 * i, 0);
    }
    return c;
}

// The attribute icons, 48 × 48: a disc of the attribute's colour with its letter.
Canvas AttributeIcon(const char* letter, std::uint32_t colour) {
    Canvas c(48, 48);
    c.FillEllipse(24, 24, 22, 22, kInk);
    c.FillEllipse(24, 24, 20, 20, Rgb(colour));
    c.FillEllipse(20, 17, 9, 6, Mix(Rgb(colour), Rgb(0xffffff), 80));
    PixelFont::DrawCentred(c, letter, 24, 17, 2, Rgb(0xffffff), kInk);
    return c;
}

// Chooses what SlotButton puts on its frame. Glass has no shape of its own and becomes a
// translucent pane there.
enum class Glyph { Hat, Sword, Belt, Armour, Shoes, Medal, Glass };

// Paints the glyph around (cx, cy) over whatever the canvas already holds. Where a shape has an
// ink outline, the larger ink version goes first and the smaller coloured one leaves only its edge
// visible.
void DrawGlyph(Canvas& c, Glyph g, int cx, int cy) {
    const engine::Color32 metal = Rgb(0xbfc8d2), leather = Rgb(0x8a5a2a), cloth = Rgb(0x6a7fb0);
    const float x = static_cast<float>(cx), y = static_cast<float>(cy);
    switch (g) {
        case Glyph::Hat:
            c.FillEllipse(x, y + 10, 30, 8, kInk);
            c.FillEllipse(x, y + 10, 28, 6, Rgb(0xd4ac3a));
            c.FillEllipse(x, y - 2, 16, 16, kInk);
            c.FillEllipse(x, y - 2, 14, 14, Rgb(0xe5c76b));
            break;
        case Glyph::Sword:
            c.Line({x - 22, y + 22}, {x + 22, y - 22}, 9, kInk);
            c.Line({x - 20, y + 20}, {x + 21, y - 21}, 5, metal);
            c.Line({x - 18, y + 6}, {x - 6, y + 18}, 7, Rgb(0xd4a017));
            break;
        case Glyph::Belt:
            c.FillRect(static_cast<int>(x) - 30, static_cast<int>(y) - 8, 60, 16, kInk);
            c.FillRect(static_cast<int>(x) - 28, static_cast<int>(y) - 6, 56, 12, leather);
            c.FillRect(static_cast<int>(x) - 9, static_cast<int>(y) - 11, 18, 22, kInk);
            c.FillRect(static_cast<int>(x) - 6, static_cast<int>(y) - 8, 12, 16, Rgb(0xd4a017));
            break;
        case Glyph::Armour:
            c.FillPolygon({{x - 24, y - 20}, {x + 24, y - 20}, {x + 20, y + 24}, {x - 20, y + 24}}, kInk);
            c.FillPolygon({{x - 21, y - 17}, {x + 21, y - 17}, {x + 17, y + 21}, {x - 17, y + 21}}, metal);
            c.Line({x, y - 16}, {x, y + 20}, 3, Shade(metal, 160));
            break;
        case Glyph::Shoes:
            c.FillRoundRect(static_cast<int>(x) - 26, static_cast<int>(y) - 4, 24, 22, 6, leather);
            c.FillRoundRect(static_cast<int>(x) + 2, static_cast<int>(y) - 4, 24, 22, 6, leather);
            break;
        case Glyph::Medal:
            c.Line({x - 10, y - 24}, {x, y - 4}, 6, cloth);
            c.Line({x + 10, y - 24}, {x, y - 4}, 6, cloth);
            c.FillEllipse(x, y + 8, 15, 15, kInk);
            c.FillEllipse(x, y + 8, 13, 13, Rgb(0xe8b830));
            break;
        case Glyph::Glass: break;
    }
}

Canvas SlotButton(Glyph g, ButtonState state, bool hover) {
    Canvas c = Frame(104, 104, Rgb(0x34405e), state);
    // The tint comes before the glyph is laid on, so hovering lightens the frame and leaves the
    // glyph's colours alone.
    if (hover) c.Tint(Rgb(0xffffff), 40);
    if (g == Glyph::Glass) {
        c.FillRoundRect(14, 14, 76, 76, 10, Rgb(0x9fc0e0, 60));
    } else {
        // The glyph gets a canvas of its own so that Fade acts on the finished shape and not on
        // the frame. Fading each layer separately would let the ink outlines show through the
        // colours above them. A pressed glyph sits two pixels lower, at 54 instead of 52.
        Canvas glyph(104, 104);
        DrawGlyph(glyph, g, 52, state == ButtonState::Pressed ? 54 : 52);
        glyph.Fade(150);
        c.Draw(glyph.image(), 0, 0);
    }
    return c;
}

// Adds the normal, "_tap" and "_hover" pictures of one slot. There is no disabled picture, which
// is why the slots do not use AddStates.
void AddSlotButton(std::vector<SheetAnimation>& out, const std::string& name, Glyph g) {
    out.push_back(Still(name, SlotButton(g, ButtonState::Normal, false)));
    out.push_back(Still(name + "_tap", SlotButton(g, ButtonState::Pressed, false)));
    out.push_back(Still(name + "_hover", SlotButton(g, ButtonState::Normal, true)));
}

Canvas SmallButton(const std::string& label, std::uint32_t colour, ButtonState state) {
    return Button(label, Rgb(colour), state, 200);
}

Canvas RoundButton(const char* label, std::uint32_t colour, ButtonState state) {
    Canvas c(44, 44);
    engine::Color32 fill = state == ButtonState::Disabled ? Rgb(0x7f8790) : Rgb(colour);
    if (state == ButtonState::Pressed) fill = Shade(fill, 190);
    c.FillEllipse(22, 22, 21, 21, kInk);
    c.FillEllipse(22, 22, 18, 18, fill);
    PixelFont::DrawCentred(c, label, 22, 15, 2, Rgb(0xffffff), kInk);
    return c;
}

Canvas ArrowButton(bool up, ButtonState state) {
    Canvas c(64, 48);
    engine::Color32 fill = state == ButtonState::Disabled ? Rgb(0x7f8790) : Rgb(0x3a6fd8);
    if (state == ButtonState::Pressed) fill = Shade(fill, 190);
    c.FillRoundRect(0, 0, 64, 48, 12, kInk);
    c.FillRoundRect(2, 2, 60, 44, 10, fill);
    // The two directions mirror each other about the middle of the 48-pixel height: tip 10 becomes
    // 38 and base 36 becomes 12, so both arrows are 26 pixels tall.
    const float tip = up ? 10 : 38, base = up ? 36 : 12;
    c.FillPolygon({{32, tip}, {50, base}, {14, base}}, Rgb(0xffffff));
    return c;
}

// Calls draw once per state and adds the results as name, name_tap and name_disabled. Any callable
// that takes a ButtonState and returns a Canvas will do.
template <class Draw>
void AddStates(std::vector<SheetAnimation>& out, const std::string& name, Draw draw) {
    out.push_back(Still(name, draw(ButtonState::Normal)));
    out.push_back(Still(name + "_tap", draw(ButtonState::Pressed)));
    out.push_back(Still(name + "_disabled", draw(ButtonState::Disabled)));
}

Canvas RemoveMark() {
    Canvas c(30, 30);
    c.FillEllipse(15, 15, 14, 14, kInk);
    c.FillEllipse(15, 15, 12, 12, Rgb(0xc0504a));
    c.Line({10, 10}, {20, 20}, 4, Rgb(0xffffff));
    c.Line({20, 10}, {10, 20}, 4, Rgb(0xffffff));
    return c;
}

Canvas Lock() {
    Canvas c = Frame(132, 150, Rgb(0x2a2f3a), ButtonState::Normal);
    c.FillRoundRect(50, 52, 32, 28, 12, kInk);
    // Painting the frame's own fill colour inside the ink makes the shackle look hollow, so this
    // colour must stay equal to the one passed to Frame. The body, drawn next from y 74, hides the
    // shackle's lower end.
    c.FillRoundRect(54, 56, 24, 24, 9, Rgb(0x2a2f3a));
    c.FillRoundRect(44, 74, 44, 36, 6, kInk);
    c.FillRoundRect(47, 77, 38, 30, 5, Rgb(0x7f8790));
    return c;
}

// A pill whose corner radii follow from its height: for h = 26 the ends have radius 13 and the
// highlight is 8 tall with radius 4.
Canvas Bar(int w, int h, engine::Color32 fill) {
    Canvas c(w, h);
    c.FillRoundRect(0, 0, w, h, h / 2, fill);
    c.FillRoundRect(4, 3, w - 8, h / 3, h / 6, Mix(fill, Rgb(0xffffff), 70));
    return c;
}

Canvas Check() {
    Canvas c(40, 40);
    c.FillEllipse(20, 20, 19, 19, kInk);
    c.FillEllipse(20, 20, 16, 16, Rgb(0x3fa34d));
    c.Polyline({{11, 20}, {18, 27}, {30, 13}}, 5, Rgb(0xffffff));
    return c;
}

Canvas Glow() {
    Canvas c(120, 120);
    // Fifteen faint discs with radii 58, 54 and so on down to 2 lie on top of each other. The
    // centre is under all of them and the rim under one, so the light weakens outwards.
    for (int r = 58; r > 0; r -= 4)
        c.FillEllipse(60, 60, static_cast<float>(r), static_cast<float>(r), Rgb(0xffe070, 18));
    return c;
}

}  // namespace

std::vector<SheetAnimation> HeroWindowsAnimations() {
    std::vector<SheetAnimation> out;
    out.push_back(Still("levelup_panel", WindowPanel(640, 470, kGold, kNight)));
    out.push_back(Still("army_panel", WindowPanel(900, 640, kGold, kNight)));
    out.push_back(Still("hero_panel", WindowPanel(760, 600, kGold, kNight)));
    out.push_back(Still("items_panel", WindowPanel(820, 640, kGold, kNight)));
    AddStates(out, "levelup_choice", [](ButtonState s) { return Frame(250, 250, Rgb(0x34405e), s); });
    // The braced list needs a single element type. Deduction turns the literals into const char*
    // whatever their length, so the tuples agree as long as each holds two strings and an unsigned
    // number.
    for (const auto& [name, letter, colour] :
         {std::tuple{"icon_leadership", "L", 0xd4a017u}, std::tuple{"icon_attack", "A", 0xc0392bu},
          std::tuple{"icon_endurance", "E", 0x7f8c8du}, std::tuple{"icon_spirit", "S", 0x8e44adu},
          std::tuple{"icon_knowledge", "K", 0x2e86c1u}, std::tuple{"icon_wisdom", "W", 0x16a085u}})
        out.push_back(Still(name, AttributeIcon(letter, colour)));
    for (int stars = 1; stars <= 5; ++stars) out.push_back(Still("star_" + std::to_string(stars), Row(stars)));
    out.push_back(Still("star", Star()));
    AddStates(out, "army_slot", [](ButtonState s) { return Frame(112, 112, Rgb(0x34405e), s); });
    AddStates(out, "army_stack", [](ButtonState s) { return Frame(132, 150, Rgb(0x3b4a6a), s); });
    // Lock draws on a 132 × 150 frame, the size of "army_stack", so the two pictures are
    // interchangeable in a layout; keep the sizes equal.
    out.push_back(Still("army_locked", Lock()));
    out.push_back(Still("remove_mark", RemoveMark()));
    AddSlotButton(out, "button_hat", Glyph::Hat);
    AddSlotButton(out, "button_sword", Glyph::Sword);
    AddSlotButton(out, "button_belt", Glyph::Belt);
    AddSlotButton(out, "button_armour", Glyph::Armour);
    AddSlotButton(out, "hero_shoes_button", Glyph::Shoes);
    AddSlotButton(out, "hero_medal_button", Glyph::Medal);
    AddSlotButton(out, "button_glass", Glyph::Glass);
    // Back and fill share one size and shape, so the fill covers the back exactly when both are
    // drawn at the same place.
    out.push_back(Still("xp_bar_back", Bar(420, 26, Rgb(0x0f1424))));
    out.push_back(Still("xp_bar_fill", Bar(420, 26, Rgb(0x3fa34d))));
    out.push_back(Still("item_row", Frame(700, 124, Rgb(0x2f3a56), ButtonState::Normal)));
    out.push_back(Still("item_row_selected", Frame(700, 124, Rgb(0x3f5a3a), ButtonState::Normal)));
    out.push_back(Still("item_accepted", Check()));
    out.push_back(Still("item_glow", Glow()));
    AddStates(out, "button_small", [](ButtonState s) { return SmallButton("", 0x3a6fd8, s); });
    AddStates(out, "button_small_green", [](ButtonState s) { return SmallButton("", 0x3fa34d, s); });
    AddStates(out, "button_info", [](ButtonState s) { return RoundButton("I", 0x3a6fd8, s); });
    AddStates(out, "button_up", [](ButtonState s) { return ArrowButton(true, s); });
    AddStates(out, "button_down", [](ButtonState s) { return ArrowButton(false, s); });
    return out;
}

}  // namespace Kestrava::Tools
