// Drawing the placeholder pictures of battle effects.
#include "tools/sprites/art/effects_art.h"

#include <string>

#include "tools/sprites/art/canvas.h"

namespace kestrava::tools {
namespace {

constexpr engine::Color32 kInk = Rgb(0x1b1f2a);

SheetFrame Centred(const Canvas& picture) {
    return {picture.image(), {static_cast<float>(picture.width() / 2), static_cast<float>(picture.height() / 2)},
            std::nullopt};
}

// 56 × 14: a wooden shaft, a steel head on the right and red fletching on the left.
Canvas Arrow() {
    Canvas c(56, 14);
    c.Line({6, 7}, {44, 7}, 4, kInk);
    c.Line({6, 7}, {44, 7}, 2, Rgb(0xb07a40));
    c.FillPolygon({{55, 7}, {42, 1}, {44, 7}, {42, 13}}, kInk);
    c.FillPolygon({{53, 7}, {43, 3}, {45, 7}, {43, 11}}, Rgb(0xd8dde6));
    for (int side : {-1, 1}) {
        const float y = 7.0f + static_cast<float>(side) * 1.5f;
        c.FillPolygon({{2, y + static_cast<float>(side) * 4}, {12, y}, {16, y}, {8, y + static_cast<float>(side) * 4}}, kInk);
        c.FillPolygon({{3, y + static_cast<float>(side) * 3}, {12, y}, {14, y}, {8, y + static_cast<float>(side) * 3}},
                      Rgb(0xd04a3a));
    }
    return c;
}

Canvas Stone() {
    Canvas c(24, 24);
    c.FillEllipse(12, 12, 11, 10, kInk);
    c.FillEllipse(12, 12, 9, 8, Rgb(0x8a8578));
    c.FillEllipse(9, 9, 4, 3, Rgb(0xb4ae9e));
    return c;
}

// Frame `step` of 6: a ring of rays that grows and fades, with a flash at its heart in the first frames.
Canvas Impact(int step) {
    Canvas c(72, 72);
    const float grow = 8 + static_cast<float>(step) * 5;
    const int fade = 256 - step * 40;
    const engine::Color32 ray = Rgb(0xffd27a, static_cast<std::uint8_t>(fade * 255 / 256));
    const engine::Color32 edge = Rgb(0xff7a3a, static_cast<std::uint8_t>(fade * 200 / 256));
    // Eight rays: the four straight ones longer than the four slanted ones.
    const Point dirs[8] = {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}};
    for (int i = 0; i < 8; ++i) {
        const float length = i % 2 == 0 ? grow + 10 : grow;
        const Point from{36 + dirs[i].x * grow * 0.4f, 36 + dirs[i].y * grow * 0.4f};
        const Point to{36 + dirs[i].x * length, 36 + dirs[i].y * length};
        c.Line(from, to, 5, edge);
        c.Line(from, to, 3, ray);
    }
    if (step < 3) {
        const float r = 10 - static_cast<float>(step) * 3;
        c.FillEllipse(36, 36, r + 2, r + 2, edge);
        c.FillEllipse(36, 36, r, r, Rgb(0xfff6d8, static_cast<std::uint8_t>(fade * 255 / 256)));
    }
    return c;
}

SheetAnimation Still(std::string name, const Canvas& picture) {
    SheetAnimation a;
    a.name = std::move(name);
    a.frames.push_back(Centred(picture));
    return a;
}

}  // namespace

std::vector<SheetAnimation> EffectAnimations() {
    SheetAnimation impact;
    impact.name = "impact";
    impact.fps = 15;
    for (int step = 0; step < 6; ++step) impact.frames.push_back(Centred(Impact(step)));
    return {Still("arrow", Arrow()), Still("stone", Stone()), std::move(impact)};
}

}  // namespace kestrava::tools
