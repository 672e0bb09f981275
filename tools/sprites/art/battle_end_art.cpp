// Drawing the end-of-battle window's placeholder pictures.
#include "tools/sprites/art/battle_end_art.h"

#include <string>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"

namespace Kestrava::Tools {
namespace {

// Paints the pictures of the end-of-battle window by stacking filled shapes from back to front on
// a fresh canvas for each picture, so a later call covers part of an earlier one and an ink shape
// left showing round a smaller coloured one makes the outline. BattleEndAnimations is the single
// entry: it runs the builders and stores their canvases under fixed names. Its flag changes only
// the panel's width and the lengths of the two bars. No state is kept between calls.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kGold = Rgb(0xd9a934);
constexpr engine::Color32 kRed = Rgb(0xd8404a);

// The window: a gold-rimmed panel with a lighter band behind the title and two columns for the losses.
Canvas Panel(int w, int h) {
    Canvas c(w, h);
    c.FillRoundRect(0, 0, w, h, 24, kInk);
    c.FillRoundRect(3, 3, w - 6, h - 6, 22, kGold);
    c.FillRoundRect(10, 10, w - 20, h - 20, 16, kInk);
    c.FillRoundRect(12, 12, w - 24, h - 24, 14, Rgb(0x23304c, 248));
    c.FillRoundRect(40, 22, w - 80, 56, 12, Rgb(0x3a4a70));
    // The two columns mirror each other about the middle with a 24-pixel gap. For w = 640 they
    // span x 28 to 308 and 332 to 612, and for 860 they span 28 to 418 and 442 to 832.
    c.FillRoundRect(28, 100, w / 2 - 40, 190, 10, Rgb(0x2c3a5c));
    c.FillRoundRect(w / 2 + 12, 100, w / 2 - 40, 190, 10, Rgb(0x4a2c34));
    return c;
}

// One loss slot's frame.
Canvas Slot() {
    Canvas c(72, 72);
    c.FillRoundRect(0, 0, 72, 72, 10, kInk);
    c.FillRoundRect(3, 3, 66, 66, 8, Rgb(0x8a6a3a));
    c.FillRoundRect(6, 6, 60, 60, 6, Rgb(0x1a2236));
    return c;
}

Canvas Bar(int w, bool fill) {
    Canvas c(w, 20);
    if (fill) {
        c.FillRect(0, 0, w, 20, Rgb(0x5fb0f0));
        c.FillRect(0, 3, w, 5, Rgb(0xb8e0ff));
    } else {
        c.FillRoundRect(0, 0, w, 20, 8, kInk);
        c.FillRoundRect(2, 2, w - 4, 16, 6, Rgb(0x2a3350));
    }
    return c;
}

Canvas Coin() {
    Canvas c(64, 64);
    c.FillEllipse(32, 32, 30, 30, kInk);
    c.FillEllipse(32, 32, 27, 27, kGold);
    c.FillEllipse(32, 32, 19, 19, Rgb(0xb0801a));
    c.FillEllipse(32, 32, 16, 16, Rgb(0xf3cd50));
    return c;
}

// The healing stamp: a white cross on a red disc.
Canvas HealBadge() {
    Canvas c(64, 64);
    c.FillEllipse(32, 32, 30, 30, kInk);
    c.FillEllipse(32, 32, 27, 27, kRed);
    c.FillRect(26, 14, 12, 36, Rgb(0xffffff));
    c.FillRect(14, 26, 36, 12, Rgb(0xffffff));
    return c;
}

// A heart at `scale` (0..1 of its full size), in `colour`.
Canvas Heart(float scale, engine::Color32 colour) {
    Canvas c(32, 32);
    // All offsets hang on r while the centre stays put, so the heart grows in place. At scale 1, r
    // is 7: the lobes centre on x 9.7 and 22.3, and the coloured point reaches y 30.1.
    const float r = 7 * scale, cx = 16, cy = 14;
    c.FillEllipse(cx - r * 0.9f, cy - r * 0.3f, r + 1.5f, r + 1.5f, kInk);
    c.FillEllipse(cx + r * 0.9f, cy - r * 0.3f, r + 1.5f, r + 1.5f, kInk);
    c.FillPolygon({{cx - r * 2.1f, cy}, {cx + r * 2.1f, cy}, {cx, cy + r * 2.4f + 1.5f}}, kInk);
    c.FillEllipse(cx - r * 0.9f, cy - r * 0.3f, r, r, colour);
    c.FillEllipse(cx + r * 0.9f, cy - r * 0.3f, r, r, colour);
    c.FillPolygon({{cx - r * 1.9f, cy}, {cx + r * 1.9f, cy}, {cx, cy + r * 2.3f}}, colour);
    return c;
}

}  // namespace

std::vector<SheetAnimation> BattleEndAnimations(bool large) {
    const int width = large ? 860 : 640;
    std::vector<SheetAnimation> out;
    out.push_back(Still("end_panel", Panel(width, 480)));
    out.push_back(Still("end_slot", Slot()));
    out.push_back(Still("end_xp_back", Bar(large ? 420 : 300, false)));
    // The fill is 8 pixels shorter than its back in both sizes (412 against 420, 292 against 300),
    // which leaves 4 at each end when it is centred; change the lengths in pairs.
    out.push_back(Still("end_xp_fill", Bar(large ? 412 : 292, true)));
    out.push_back(Still("end_badge_gold", Coin()));
    out.push_back(Still("end_badge_heal", HealBadge()));
    out.push_back(Still("end_heart_empty", Heart(1, Rgb(0x4a4f60))));
    // The heart a healed slot plays: it swells red and settles.
    SheetAnimation heart;
    heart.name = "heart";
    heart.fps = 12;
    // The scale overshoots to 1.2 and returns to 1.0, while the share of red climbs 120, 200, 256
    // and then holds, so the last step changes size only. Four frames at 12 a second last a third
    // of a second.
    for (const auto& [scale, shade] :
         {std::pair{0.6f, 120}, std::pair{0.9f, 200}, std::pair{1.2f, 256}, std::pair{1.0f, 256}})
        heart.frames.push_back(CentredFrame(Heart(scale, Mix(Rgb(0x4a4f60), kRed, shade))));
    out.push_back(std::move(heart));
    return out;
}

}  // namespace Kestrava::Tools
