// Drawing the placeholder pictures of battle effects.
#include "tools/sprites/art/effects_art.h"

#include <algorithm>
#include <string>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"

namespace Kestrava::Tools {
namespace {

constexpr engine::Color32 kInk = Rgb(0x1b1f2a);

// 56 × 14: a wooden shaft, a steel head on the right and red fletching on the left.
Canvas Arrow() {
    Canvas c(56, 14);
    c.Line({6, 7}, {44, 7}, 4, kInk);
    // Ink first, then the same line two units thinner, which leaves a rim of one pixel on each
    // side.
    c.Line({6, 7}, {44, 7}, 2, Rgb(0xb07a40));
    c.FillPolygon({{55, 7}, {42, 1}, {44, 7}, {42, 13}}, kInk);
    c.FillPolygon({{53, 7}, {43, 3}, {45, 7}, {43, 11}}, Rgb(0xd8dde6));
    for (int side : {-1, 1}) {
        // Mirrors the feathers about the shaft at y = 7. The roots lie at 5.5 and 8.5, and the
        // outer ink corners at 1.5 and 12.5, inside the 14 rows.
        const float y = 7.0f + static_cast<float>(side) * 1.5f;
        c.FillPolygon({{2, y + static_cast<float>(side) * 4}, {12, y}, {16, y}, {8, y + static_cast<float>(side) * 4}},
                      kInk);
        c.FillPolygon({{3, y + static_cast<float>(side) * 3}, {12, y}, {14, y}, {8, y + static_cast<float>(side) * 3}},
                      Rgb(0xd04a3a));
    }
    return c;
}

Canvas Stone() {
    Canvas c(24, 24);
    c.FillEllipse(12, 12, 11, 10, kInk);
    c.FillEllipse(12, 12, 9, 8, Rgb(0x8a8578));
    // The light patch sits up and to the left of the middle, so the stone looks lit from there.
    c.FillEllipse(9, 9, 4, 3, Rgb(0xb4ae9e));
    return c;
}

// Frame `step` of 6: a ring of rays that grows and fades, with a flash at its heart in the first frames.
Canvas Impact(int step) {
    Canvas c(72, 72);
    const float grow = 8 + static_cast<float>(step) * 5;
    // Falls from 256 at step 0 to 56 at step 5, giving the rays alpha 255 down to 55. More steps
    // need a gentler slope: at step 7 the value would be -24, and the cast to a byte would wrap it
    // to nearly opaque.
    const int fade = 256 - step * 40;
    const engine::Color32 ray = Rgb(0xffd27a, static_cast<std::uint8_t>(fade * 255 / 256));
    const engine::Color32 edge = Rgb(0xff7a3a, static_cast<std::uint8_t>(fade * 200 / 256));
    // Eight rays: the four straight ones longer than the four slanted ones.
    const Point dirs[8] = {{1, 0},  {0.7f, 0.7f},   {0, 1},  {-0.7f, 0.7f},
                           {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}};
    for (int i = 0; i < 8; ++i) {
        // Even entries of dirs are the straight directions. At step 0 they reach 18 pixels from
        // the middle and the slanted ones about 8.
        const float length = i % 2 == 0 ? grow + 10 : grow;
        // The inner ends move outwards too, from 3.2 pixels at step 0 to 13.2 at step 5, which
        // opens the burst into a ring.
        const Point from{36 + dirs[i].x * grow * 0.4f, 36 + dirs[i].y * grow * 0.4f};
        const Point to{36 + dirs[i].x * length, 36 + dirs[i].y * length};
        c.Line(from, to, 5, edge);
        c.Line(from, to, 3, ray);
    }
    // The flash shrinks through radii 10, 7 and 4, then is left out.
    if (step < 3) {
        const float r = 10 - static_cast<float>(step) * 3;
        c.FillEllipse(36, 36, r + 2, r + 2, edge);
        c.FillEllipse(36, 36, r, r, Rgb(0xfff6d8, static_cast<std::uint8_t>(fade * 255 / 256)));
    }
    return c;
}

// 34 × 22: a rounded plate in the side's colour with a dark rim.
Canvas Plate(std::uint32_t colour) {
    Canvas c(34, 22);
    c.FillRoundRect(0, 0, 34, 22, 6, kInk);
    c.FillRoundRect(2, 2, 30, 18, 5, Rgb(colour));
    // A faint white strip near the top gives the plate a gloss; being translucent, it works on
    // either side's colour.
    c.FillRoundRect(4, 3, 26, 6, 3, Rgb(0xffffff, 60));
    return c;
}

// 14 × 18: an arrow pointing up (green) or down (red), or both side by side.
Canvas Arrows(bool up, bool down) {
    // Two arrows fit in 24 columns, not 28, because they interlock: the second starts at x = 10,
    // and its head fills the rows from 9 down while the first one's head ends above them. The
    // shared columns 11 to 13 are thus never drawn by both.
    Canvas c(up && down ? 24 : 14, 18);
    const auto arrow = [&c](float x, bool pointsUp, std::uint32_t colour) {
        const float tip = pointsUp ? 1 : 17, base = pointsUp ? 9 : 9, tail = pointsUp ? 17 : 1;
        c.FillPolygon({{x + 7, tip}, {x + 13, base}, {x + 1, base}}, kInk);
        // The stem is always 8 rows tall and starts at the higher of its two ends: row 9 when
        // pointing up, row 1 when pointing down.
        c.FillRect(static_cast<int>(x) + 4, static_cast<int>(std::min(base, tail)), 6, 8, kInk);
        c.FillPolygon({{x + 7, tip + (pointsUp ? 2 : -2)}, {x + 11, base}, {x + 3, base}}, Rgb(colour));
        c.FillRect(static_cast<int>(x) + 5, static_cast<int>(std::min(base, tail)) + 1, 4, 6, Rgb(colour));
    };
    if (up) arrow(0, true, 0x5ccf5c);
    if (down) arrow(up ? 10 : 0, false, 0xe04b3b);
    return c;
}

Canvas Bar(int width, int height, std::uint32_t colour) {
    Canvas c(width, height);
    c.FillRect(0, 0, width, height, Rgb(colour));
    // A translucent white top row lightens whatever colour the bar has.
    c.FillRect(0, 0, width, 1, Rgb(0xffffff, 80));
    return c;
}

Canvas Crown() {
    Canvas c(24, 18);
    c.FillPolygon({{1, 17}, {1, 4}, {7, 10}, {12, 1}, {17, 10}, {23, 4}, {23, 17}}, kInk);
    // Repeats the seven corners of the ink shape further in; a change to one outline needs the
    // same change in the other.
    c.FillPolygon({{3, 15}, {3, 8}, {7, 12}, {12, 5}, {17, 12}, {21, 8}, {21, 15}}, Rgb(0xf2c431));
    return c;
}

Canvas HelpMark() {
    Canvas c(20, 20);
    c.FillEllipse(10, 10, 9.5f, 9.5f, kInk);
    c.FillEllipse(10, 10, 8, 8, Rgb(0x4a8fe0));
    // The stroke's rounded end stops at y = 14, which leaves row 14 clear between the hook and the
    // dot.
    c.Polyline({{7, 7}, {9, 5}, {12, 5}, {13, 8}, {10, 11}, {10, 13}}, 2, Rgb(0xffffff));
    c.FillRect(9, 15, 2, 2, Rgb(0xffffff));
    return c;
}

Canvas Sword() {
    Canvas c(14, 14);
    c.Line({2, 12}, {12, 2}, 3, kInk);
    // The steel starts a pixel further in than the ink, so the rim also closes the lower end. The
    // guard below crosses the blade at a right angle at (4, 10).
    c.Line({3, 11}, {12, 2}, 1.5f, Rgb(0xd8dde6));
    c.Line({2, 8}, {6, 12}, 2, Rgb(0xb07a40));
    return c;
}

// 90 × 34: a soft ring at a creature's feet, in the effect's colour.
Canvas Aura(std::uint32_t colour) {
    Canvas c(90, 34);
    c.FillEllipse(45, 17, 44, 16, Rgb(colour, 70));
    c.FillEllipse(45, 17, 36, 11, Rgb(colour, 0));
    return c;
}

// 26 × 26, frame `step` of 4: a spark that opens into a star.
Canvas Spark(int step) {
    Canvas c(26, 26);
    // Only the four tips move, with r = 3, 6, 9 and 12, while the inner corners stay two pixels
    // from the middle, so a small block grows into a star. At step 3 the tips lie at 1 and 25, the
    // most that fits in 26 pixels.
    const float r = 3 + static_cast<float>(step) * 3;
    c.FillPolygon({{13, 13 - r}, {15, 11}, {13 + r, 13}, {15, 15}, {13, 13 + r}, {11, 15}, {13 - r, 13}, {11, 11}},
                  kInk);
    // The coloured tips stop one pixel short of the ink tips.
    c.FillPolygon({{13, 14 - r},
                   {14.5f, 11.5f},
                   {12 + r, 13},
                   {14.5f, 14.5f},
                   {13, 12 + r},
                   {11.5f, 14.5f},
                   {14 - r, 13},
                   {11.5f, 11.5f}},
                  Rgb(0xd070f0));
    return c;
}

}  // namespace

std::vector<SheetAnimation> EffectVisualAnimations() {
    SheetAnimation appear;
    appear.name = "curse_appear";
    appear.fps = 12;
    for (int step = 0; step < 4; ++step) appear.frames.push_back(CentredFrame(Spark(step)));
    // The still star is the same picture as the last frame of "curse_appear", so the two match
    // when one follows the other.
    return {Still("aura_green", Aura(0x60e060)), Still("curse_star", Spark(3)), std::move(appear)};
}

std::vector<SheetAnimation> BadgeAnimations() {
    Canvas frame = Bar(62, 10, 0x1b1f2a);
    // The trough inside the two-pixel border is 58 × 6, the exact size of "health_fill" and
    // "health_chunk" below; resize all three together.
    frame.FillRect(2, 2, 58, 6, Rgb(0x3a2a2a));
    Canvas backing(80, 22);
    backing.FillRoundRect(0, 0, 80, 22, 8, Rgb(0x101018, 190));
    return {Still("fight_units_blue", Plate(0x3f6fd8)),
            Still("fight_units_red", Plate(0xc8453a)),
            Still("arrow_green", Arrows(true, false)),
            Still("arrow_red", Arrows(false, true)),
            Still("arrow_double", Arrows(true, true)),
            Still("health_frame", frame),
            Still("health_fill", Bar(58, 6, 0x58c850)),
            Still("health_chunk", Bar(58, 6, 0xf0c040)),
            Still("boss_mark", Crown()),
            Still("help_mark", HelpMark()),
            Still("hint_backing", backing),
            Still("hint_sword", Sword())};
}

std::vector<SheetAnimation> EffectAnimations() {
    SheetAnimation impact;
    impact.name = "impact";
    impact.fps = 15;
    // Six frames at 15 a second last 0.4 seconds. The count is bound to Impact, whose fade is
    // worked out for steps 0 to 5.
    for (int step = 0; step < 6; ++step) impact.frames.push_back(CentredFrame(Impact(step)));
    return {Still("arrow", Arrow()), Still("stone", Stone()), std::move(impact)};
}

}  // namespace Kestrava::Tools
