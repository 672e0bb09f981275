// Drawing the world map's sprites from ellipses, polygons and lines.
#include "tools/sprites/art/world_map_art.h"

#include <string>
#include <utility>

#include "tools/sprites/art/campaign_art.h"
#include "tools/sprites/art/canvas.h"

namespace Kestrava::Tools {
namespace {

// Many sprites are painted as a larger shape in this dark colour with a smaller coloured one on
// top, which leaves an outline. The drawing functions return bare canvases; One and Loop give them
// a name, a pivot and, for loops, a speed, and WorldMapAnimations collects them together with
// renamed creature animations from the campaign's art. Canvas y grows downwards while pivots count
// up from the lower left corner, so a point at y 58 of a 64-high canvas has pivot y 6.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);

// A still: fps and loop keep their defaults. Without nine-slice borders the packer trims the
// picture, but the pivot still refers to the untrimmed canvas, so it must be given in canvas
// pixels.
SheetAnimation One(std::string name, const Canvas& c, Point pivot) {
    SheetAnimation a;
    a.name = std::move(name);
    a.frames.push_back({c.image(), {pivot.x, pivot.y}, std::nullopt});
    return a;
}

// All frames share one pivot, so they should come from canvases of one size; movement then comes
// from the drawing alone. loopReturn stays 0, so the loop names its first frame as the one to
// return to.
SheetAnimation Loop(std::string name, std::vector<Canvas> frames, Point pivot, float fps) {
    SheetAnimation a;
    a.name = std::move(name);
    a.fps = fps;
    a.loop = true;
    for (const Canvas& c : frames) a.frames.push_back({c.image(), {pivot.x, pivot.y}, std::nullopt});
    return a;
}

// glow is the halo's opacity, 0 to 255, and 0 leaves the halo out.
Canvas Spot(engine::Color32 rim, engine::Color32 fill, int glow) {
    Canvas c(64, 40);
    if (glow > 0) c.FillEllipse(32, 20, 31, 19, Rgb(0xffe08a, static_cast<std::uint8_t>(glow)));
    c.FillEllipse(32, 21, 26, 15, Rgb(0x000000, 60));
    c.FillEllipse(32, 19, 25, 14, kInk);
    c.FillEllipse(32, 19, 23, 12, rim);
    // Sits one pixel higher than the rim's ellipse, so the rim shows 3 pixels above and 5 below
    // and the spot looks raised.
    c.FillEllipse(32, 18, 17, 8, fill);
    return c;
}

// A shield with crossed swords: the danger grade of a battle, its field coloured from calm to deadly, with
// as many notches as the grade.
Canvas DangerShield(engine::Color32 field, int grade) {
    Canvas c(44, 52);
    c.FillPolygon({{2, 2}, {42, 2}, {42, 24}, {22, 50}, {2, 24}}, kInk);
    // The same outline drawn smaller; what is left of the dark one around it is the border.
    c.FillPolygon({{5, 5}, {39, 5}, {39, 23}, {22, 46}, {5, 23}}, field);
    c.Line({10, 10}, {34, 36}, 3, Rgb(0xecf0f1));
    c.Line({34, 10}, {10, 36}, 3, Rgb(0xecf0f1));
    // The crossguards go over the blades, near their upper ends.
    c.Line({8, 14}, {14, 8}, 2, Rgb(0x7d5a2a));
    c.Line({36, 14}, {30, 8}, 2, Rgb(0x7d5a2a));
    // Notches are 4 wide and 6 apart: the fifth ends at x 36, inside the field's right edge at 39,
    // while a sixth would run over it.
    for (int k = 0; k < grade; ++k) c.FillRect(8 + k * 6, 5, 4, 3, kInk);
    return c;
}

// lift is added to y, so a larger value draws the pointer lower: its tip is at y 32 for 0 and at
// 38 for 6. The shadow stays put, which makes the pointer seem to bob above the ground.
Canvas Marker(int lift) {
    Canvas c(40, 64);
    const float top = 6 + static_cast<float>(lift);
    c.FillEllipse(20, 58, 9, 4, Rgb(0x000000, 80));
    c.FillPolygon({{8, top}, {32, top}, {20, top + 26}}, kInk);
    c.FillPolygon({{11, top + 2}, {29, top + 2}, {20, top + 22}}, Rgb(0xe74c3c));
    c.FillEllipse(20, top + 6, 4, 3, Rgb(0xf5b7b1));
    return c;
}

// As in Marker, lift moves the whole arrow down. The tip lies at 48 + lift, so values above 12
// would push it out of the 60-high canvas.
Canvas Arrow(int lift) {
    Canvas c(44, 60);
    const float top = 4 + static_cast<float>(lift);
    c.FillPolygon({{14, top}, {30, top}, {30, top + 22}, {40, top + 22}, {22, top + 44}, {4, top + 22}, {14, top + 22}},
                  kInk);
    c.FillPolygon(
        {{16, top + 2}, {28, top + 2}, {28, top + 24}, {35, top + 24}, {22, top + 40}, {9, top + 24}, {16, top + 24}},
        Rgb(0xf4d03f));
    return c;
}

// The walls end at y 48 of 52, so the pivot height of 4 used for houses puts the origin on the
// ground line.
Canvas House(engine::Color32 wall, engine::Color32 roof) {
    Canvas c(56, 52);
    c.FillRect(10, 24, 36, 24, kInk);
    c.FillRect(12, 26, 32, 21, wall);
    c.FillPolygon({{4, 27}, {28, 6}, {52, 27}}, kInk);
    c.FillPolygon({{8, 25}, {28, 9}, {48, 25}}, roof);
    c.FillRect(24, 34, 8, 13, Rgb(0x5d4037));
    // The chimney is drawn after the roof and therefore stands in front of its right slope.
    c.FillRect(36, 10, 5, 12, Rgb(0x6d4c41));
    return c;
}

Canvas Tent(engine::Color32 cloth) {
    Canvas c(52, 44);
    c.FillPolygon({{2, 42}, {26, 4}, {50, 42}}, kInk);
    c.FillPolygon({{6, 40}, {26, 8}, {46, 40}}, cloth);
    c.FillPolygon({{20, 40}, {26, 24}, {32, 40}}, Rgb(0x2c2c2c));
    c.Line({26, 4}, {26, 0}, 2, kInk);
    return c;
}

Canvas Tower(engine::Color32 stone) {
    Canvas c(44, 76);
    c.FillRect(8, 18, 28, 56, kInk);
    c.FillRect(10, 20, 24, 53, stone);
    // The stone of each battlement reaches down to y 20, where the wall's stone begins, so no dark
    // line separates them. The comma keeps both fills in the loop's body.
    for (int k = 0; k < 4; ++k) c.FillRect(8 + k * 8, 10, 5, 10, kInk), c.FillRect(9 + k * 8, 11, 3, 9, stone);
    c.FillRect(18, 34, 8, 10, Rgb(0x2c2c2c));
    c.FillRect(17, 58, 10, 15, Rgb(0x4e342e));
    return c;
}

Canvas Gate() {
    Canvas c(84, 64);
    c.FillRect(2, 12, 80, 50, kInk);
    c.FillRect(4, 14, 76, 47, Rgb(0x7f8c8d));
    c.FillRoundRect(26, 26, 32, 36, 14, kInk);
    // Four bars at x 29, 36, 43 and 50, all within the opening from 26 to 58.
    for (int k = 0; k < 4; ++k) c.FillRect(29 + k * 7, 28, 3, 34, Rgb(0x95a5a6));
    // Battlements join the wall as in Tower: their stone ends at y 14, where the wall's starts.
    for (int k = 0; k < 6; ++k) c.FillRect(2 + k * 14, 4, 9, 10, kInk), c.FillRect(3 + k * 14, 5, 7, 9, Rgb(0x7f8c8d));
    return c;
}

// A wooden barrier across a road that a choice closed.
Canvas Barrier() {
    Canvas c(44, 30);
    c.FillRect(6, 8, 4, 22, kInk);
    c.FillRect(34, 8, 4, 22, kInk);
    c.FillRect(2, 8, 40, 9, kInk);
    c.FillRect(4, 10, 36, 5, Rgb(0xc0392b));
    // White patches at x 9, 20 and 31, as high as the red board, turn it into stripes.
    for (int k = 0; k < 3; ++k) c.FillRect(9 + k * 11, 10, 5, 5, Rgb(0xecf0f1));
    return c;
}

Canvas Cave() {
    Canvas c(64, 44);
    // Reaches y 46, past the 44-high canvas, so the hill ends in a flat foot.
    c.FillEllipse(32, 30, 31, 16, kInk);
    c.FillEllipse(32, 30, 29, 14, Rgb(0x6d6a64));
    c.FillEllipse(32, 36, 13, 10, Rgb(0x151515));
    return c;
}

// turn picks the position of the sails and must be 0 or 1.
Canvas Mill(int turn) {
    Canvas c(64, 72);
    c.FillPolygon({{22, 70}, {26, 28}, {38, 28}, {42, 70}}, kInk);
    c.FillPolygon({{24, 69}, {28, 30}, {36, 30}, {40, 69}}, Rgb(0xd7ccc8));
    const Point hub{32, 26};
    // The second set is the first turned by 45 degrees: a sail of 24 pixels then reaches about 17
    // along each axis, as in (49, 9) from the hub (32, 26). Four equal sails look the same after
    // 90 degrees, so these two frames make a full cycle.
    const Point arms[2][4] = {{{32, 2}, {56, 26}, {32, 50}, {8, 26}}, {{49, 9}, {49, 43}, {15, 43}, {15, 9}}};
    for (Point p : arms[turn]) c.Line(hub, p, 4, Rgb(0x8d6e63));
    c.FillEllipse(hub.x, hub.y, 4, 4, kInk);
    return c;
}

// The wing tips are above the body at y 4 or below it at y 12; the two poses alternate as a flap.
Canvas Bird(bool up) {
    Canvas c(28, 16);
    if (up) c.Polyline({{2, 4}, {9, 11}, {14, 8}, {19, 11}, {26, 4}}, 3, kInk);
    else c.Polyline({{2, 12}, {9, 8}, {14, 9}, {19, 8}, {26, 12}}, 3, kInk);
    return c;
}

Canvas Cloud() {
    Canvas c(180, 80);
    const engine::Color32 white = Rgb(0xffffff, 150);
    c.FillEllipse(60, 48, 44, 24, white);
    c.FillEllipse(100, 36, 46, 30, white);
    c.FillEllipse(136, 50, 38, 22, white);
    return c;
}

// glow is the opacity of the halo, 0 to 255; the bright core stays the same, so the light pulses
// without going out.
Canvas Firefly(int glow) {
    Canvas c(16, 16);
    c.FillEllipse(8, 8, 7, 7, Rgb(0xf9e79f, static_cast<std::uint8_t>(glow)));
    c.FillEllipse(8, 8, 2.5f, 2.5f, Rgb(0xfffde7));
    return c;
}

Canvas Boat() {
    Canvas c(60, 52);
    c.FillPolygon({{4, 36}, {56, 36}, {46, 48}, {14, 48}}, kInk);
    c.FillPolygon({{8, 38}, {52, 38}, {44, 46}, {16, 46}}, Rgb(0x8d5524));
    c.Line({30, 36}, {30, 4}, 3, kInk);
    c.FillPolygon({{32, 6}, {52, 30}, {32, 30}}, Rgb(0xf5f5f5));
    return c;
}

// Two translucent layers, the inner one inset by 3 pixels. The panel is drawn at its final size,
// not as a nine-slice, so another size means another picture.
Canvas Panel(int w, int h) {
    Canvas c(w, h);
    c.FillRoundRect(0, 0, w, h, 12, Rgb(0x1b1f2a, 220));
    c.FillRoundRect(3, 3, w - 6, h - 6, 10, Rgb(0x3b3246, 230));
    return c;
}

Canvas Coin() {
    Canvas c(36, 36);
    c.FillEllipse(18, 18, 16, 16, kInk);
    c.FillEllipse(18, 18, 14, 14, Rgb(0xd4a017));
    c.FillEllipse(18, 18, 9, 9, Rgb(0xf4d03f));
    return c;
}

Canvas Badge() {
    Canvas c(40, 40);
    c.FillPolygon({{20, 1}, {39, 14}, {32, 38}, {8, 38}, {1, 14}}, kInk);
    c.FillPolygon({{20, 4}, {36, 15}, {30, 36}, {10, 36}, {4, 15}}, Rgb(0x2e86c1));
    return c;
}

// The upper third is lightened as a shine. The division drops the remainder: a bar 14 high gets 4
// light rows.
Canvas Bar(int w, int h, engine::Color32 fill) {
    Canvas c(w, h);
    c.FillRect(0, 0, w, h, fill);
    c.FillRect(0, 0, w, h / 3, Mix(fill, Rgb(0xffffff), 70));
    return c;
}

// The campaign's creature as it stands on the map, under a name of the map's: its idle loop, and its rare
// animation as "<name>_rare".
void Figure(const std::string& kind, const std::string& name, std::vector<SheetAnimation>& out) {
    // Animations other than the idle and rare ones are dropped. For "wolf" and "figure_wolf",
    // "wolf_idle" becomes "figure_wolf" and "wolf_rare" becomes "figure_wolf_rare"; a creature
    // without a rare animation simply adds none.
    for (SheetAnimation& a : CampaignCreatureAnimations(kind)) {
        if (a.name == kind + "_idle") a.name = name;
        else if (a.name == kind + "_rare") a.name = name + "_rare";
        else continue;
        out.push_back(std::move(a));
    }
}

}  // namespace

// The names are what the map finds its sprites by, and each pivot must fit the canvas size chosen
// in the drawing function.
std::vector<SheetAnimation> WorldMapAnimations() {
    std::vector<SheetAnimation> out;
    out.push_back(One("spot_common", Spot(Rgb(0x8d7b68), Rgb(0xb8a48c), 0), {32, 20}));
    // The two frames differ in fill and halo strength, which gives a slow pulse at 3 frames a
    // second.
    out.push_back(Loop("spot_active", {Spot(Rgb(0xd4a017), Rgb(0xf7dc6f), 70), Spot(Rgb(0xd4a017), Rgb(0xf9e79f), 130)},
                       {32, 20}, 3));
    out.push_back(One("spot_battle", Spot(Rgb(0x922b21), Rgb(0xe6b0aa), 0), {32, 20}));
    out.push_back(Loop("spot_battle_boss",
                       {Spot(Rgb(0x4a235a), Rgb(0xc39bd3), 90), Spot(Rgb(0x4a235a), Rgb(0xd7bde2), 160)}, {32, 20}, 3));
    // One colour for each grade, mildest first; the loop below runs to 5 and must match the length
    // of this list.
    const engine::Color32 danger[] = {Rgb(0x27ae60), Rgb(0x2e86c1), Rgb(0xd4ac0d), Rgb(0xe67e22), Rgb(0xc0392b)};
    // grade counts from 0 for the colour, while the name and the notches count from 1: the first
    // pass makes "icon_battle_1", green with one notch.
    for (int grade = 0; grade < 5; ++grade)
        out.push_back(One("icon_battle_" + std::to_string(grade + 1), DangerShield(danger[grade], grade + 1), {22, 4}));
    Canvas dot(8, 8);
    dot.FillEllipse(4, 4, 3.5f, 3.5f, Rgb(0x4e342e));
    dot.FillEllipse(4, 4, 2.2f, 2.2f, Rgb(0xc9a77c));
    out.push_back(One("road_dot", dot, {4, 4}));
    // There and back: the fourth frame repeats the second, so the loop closes without a jump, and
    // the packer stores that picture once. The pivot is the centre of the shadow, the fixed point
    // of all frames.
    out.push_back(Loop("move_target", {Marker(0), Marker(3), Marker(6), Marker(3)}, {20, 6}, 8));
    out.push_back(Loop("tutorial_arrow", {Arrow(0), Arrow(4), Arrow(8), Arrow(4)}, {22, 4}, 8));
    // The hero keeps its standing and moving animations, the latter under the name "hero_walk";
    // the rest is left out. The test must come before the renaming, as it looks for the old name.
    for (SheetAnimation& a : CampaignCreatureAnimations("hero")) {
        if (a.name == "hero_idle" || a.name == "hero_move") {
            if (a.name == "hero_move") a.name = "hero_walk";
            out.push_back(std::move(a));
        }
    }
    Figure("peasant", "figure_peasant", out);
    Figure("wolf", "figure_wolf", out);
    Figure("bandit", "figure_bandit", out);
    out.push_back(One("icon_village", House(Rgb(0xf5deb3), Rgb(0xa93226)), {28, 4}));
    out.push_back(One("icon_farm", House(Rgb(0xfdebd0), Rgb(0x7d6608)), {28, 4}));
    out.push_back(One("icon_tent", Tent(Rgb(0x2874a6)), {26, 4}));
    out.push_back(One("icon_camp", Tent(Rgb(0x922b21)), {26, 4}));
    out.push_back(One("icon_tower", Tower(Rgb(0x95a5a6)), {22, 4}));
    out.push_back(One("icon_dark_tower", Tower(Rgb(0x4a235a)), {22, 4}));
    out.push_back(One("icon_gate", Gate(), {42, 4}));
    out.push_back(One("icon_cave", Cave(), {32, 4}));
    out.push_back(One("road_block", Barrier(), {22, 4}));
    out.push_back(Loop("icon_mill", {Mill(0), Mill(1)}, {32, 4}, 2));
    out.push_back(Loop("bird", {Bird(true), Bird(false)}, {14, 8}, 6));
    out.push_back(One("cloud", Cloud(), {90, 40}));
    out.push_back(Loop("firefly", {Firefly(90), Firefly(160), Firefly(220), Firefly(160)}, {8, 8}, 6));
    out.push_back(One("boat", Boat(), {30, 8}));
    out.push_back(One("bar_panel", Panel(240, 56), {120, 28}));
    out.push_back(One("bar_coin", Coin(), {18, 18}));
    out.push_back(One("bar_level", Badge(), {20, 20}));
    // Background and fill share size and pivot, so drawn at one position they cover each other
    // exactly.
    out.push_back(One("bar_xp_back", Bar(150, 14, Rgb(0x17202a)), {75, 7}));
    out.push_back(One("bar_xp_fill", Bar(150, 14, Rgb(0x58d68d)), {75, 7}));
    return out;
}

}  // namespace Kestrava::Tools
