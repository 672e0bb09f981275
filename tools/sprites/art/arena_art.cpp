// Drawing the arena's pictures from rounded rectangles, ellipses and polygons.
#include "tools/sprites/art/arena_art.h"

#include <string>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"

namespace Kestrava::Tools {
namespace {

constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kGold = Rgb(0xe8b830);
constexpr engine::Color32 kSteel = Rgb(0xc9d1d9);

// A sword from its hilt to its tip: the blade, a cross guard near the hilt and the pommel.
void Sword(Canvas& c, Point hilt, Point tip) {
    c.Line(hilt, tip, 9, kInk);
    c.Line(hilt, tip, 5, kSteel);
    const Point guard{hilt.x + (tip.x - hilt.x) * 0.18f, hilt.y + (tip.y - hilt.y) * 0.18f};
    const float dx = (tip.y - hilt.y) * 0.16f, dy = -(tip.x - hilt.x) * 0.16f;
    c.Line({guard.x - dx, guard.y - dy}, {guard.x + dx, guard.y + dy}, 8, kInk);
    c.Line({guard.x - dx, guard.y - dy}, {guard.x + dx, guard.y + dy}, 4, kGold);
    c.FillEllipse(hilt.x, hilt.y, 7, 7, kInk);
    c.FillEllipse(hilt.x, hilt.y, 4, 4, kGold);
}

// The card's back: red cloth in a gold frame, a shield with two crossed swords behind it.
Canvas CardBack() {
    Canvas c(180, 280);
    c.FillRoundRect(0, 0, 180, 280, 16, kInk);
    c.FillRoundRect(3, 3, 174, 274, 14, Rgb(0xb08850));
    c.FillRoundRect(8, 8, 164, 264, 11, Rgb(0x7a1f24));
    c.FillRoundRect(16, 16, 148, 248, 8, Rgb(0x9c2a2f));
    for (int y = 24; y < 260; y += 16) c.FillRect(22, y, 136, 2, Rgb(0x8a2429));
    Sword(c, {44, 214}, {138, 64});
    Sword(c, {136, 214}, {42, 64});
    c.FillPolygon({{90, 78}, {128, 92}, {124, 150}, {90, 186}, {56, 150}, {52, 92}}, kInk);
    c.FillPolygon({{90, 84}, {122, 96}, {118, 148}, {90, 178}, {62, 148}, {58, 96}}, Rgb(0x2e4a7a));
    c.FillPolygon({{90, 96}, {110, 104}, {108, 140}, {90, 160}, {72, 140}, {70, 104}}, kGold);
    c.FillEllipse(90, 128, 9, 9, Rgb(0x9c2a2f));
    return c;
}

enum class Look { Normal, Pressed, Disabled };

// A stone plate with a bevel; greyed and flat while it cannot be used, pressed down when tapped.
Canvas Button(Look look) {
    Canvas c(180, 60);
    engine::Color32 face = look == Look::Disabled ? Rgb(0x5b616b) : Rgb(0x8a3b2a);
    if (look == Look::Pressed) face = Shade(face, 200);
    const int top = look == Look::Pressed ? 5 : 1;
    if (look != Look::Pressed) c.FillRoundRect(2, 7, 176, 52, 14, Rgb(0x000000, 90));
    c.FillRoundRect(0, top, 180, 54, 14, kInk);
    c.FillRoundRect(3, top + 3, 174, 48, 12, look == Look::Disabled ? Rgb(0x7f8790) : kGold);
    c.FillRoundRect(6, top + 6, 168, 42, 10, face);
    if (look != Look::Disabled)
        c.FillRoundRect(12, top + 9, 156, 12, 6, Mix(face, Rgb(0xffffff), look == Look::Pressed ? 40 : 80));
    return c;
}

// The rank's medallion: a gold ring round a pale field.
Canvas Medal() {
    Canvas c(170, 170);
    c.FillEllipse(85, 85, 84, 84, kInk);
    c.FillEllipse(85, 85, 80, 80, kGold);
    c.FillEllipse(85, 85, 72, 72, Rgb(0xa8841f));
    c.FillEllipse(85, 85, 66, 66, Rgb(0xeedcb3));
    c.FillEllipse(85, 110, 50, 14, Rgb(0xdcc596));
    return c;
}

}  // namespace

std::vector<SheetAnimation> ArenaAnimations() {
    std::vector<SheetAnimation> out;
    out.push_back(Still("card_back", CardBack()));
    out.push_back(Still("button", Button(Look::Normal)));
    out.push_back(Still("button_tap", Button(Look::Pressed)));
    out.push_back(Still("button_disabled", Button(Look::Disabled)));
    out.push_back(Still("medal", Medal()));
    return out;
}

}  // namespace Kestrava::Tools
