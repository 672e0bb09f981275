// Drawing the pictures of the abilities and spells.
#include "tools/sprites/art/ability_art.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/sprites/art/canvas.h"

namespace Kestrava::Tools {
namespace {

// Paints a 72 × 72 picture for each entry of one table and hands the pictures out as single-frame
// animations. Draw lays down a framed background in the entry's colour, then calls the painter for
// its motif. The painters use fixed coordinates for this size, with y running downwards, and build
// shapes in layers, so the order of their calls matters. Names and animations come from the same
// table in the same order, so equal indices belong together.
constexpr int kSize = 72;
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kLight = Rgb(0xf2ead8);
constexpr engine::Color32 kGold = Rgb(0xe0b040);

// Several entries share a motif and differ only in background colour. A new value needs its own
// case in Draw, or its icons show a bare tile.
enum class Motif {
    Paw,
    Grave,
    Chest,
    Shield,
    Cross,
    Flask,
    Wing,
    Fist,
    Horn,
    Bolt,
    Star,
    Moon,
    Flame,
    Rain,
    Eye,
    Drum,
    Sun
};

struct Icon {
    const char* name;
    Motif motif;
    std::uint32_t tile;  // the background colour
};

// Every ability and spell of the content that has a picture.
constexpr Icon kIcons[] = {
    {"ability_call_of_the_pack", Motif::Paw, 0x5a4632},
    {"ability_orc_shaman_summon", Motif::Paw, 0x2f5a4a},
    {"ability_unleash", Motif::Paw, 0x6a3a2a},
    {"ability_skeleton_hard_raise", Motif::Grave, 0x3a3450},
    {"ability_dig", Motif::Chest, 0x5a4a2a},
    {"ability_shield_wall", Motif::Shield, 0x2a4a6a},
    {"ability_steady", Motif::Shield, 0x3a5a3a},
    {"ability_mend", Motif::Cross, 0x2a5a4a},
    {"ability_healing_herbs", Motif::Flask, 0x3a5a2a},
    {"ability_flask", Motif::Flask, 0x2a4a5a},
    {"ability_dash", Motif::Wing, 0x2a5a6a},
    {"ability_vanish", Motif::Wing, 0x4a3a5a},
    {"ability_battle_cry", Motif::Fist, 0x6a2a2a},
    {"ability_howl", Motif::Fist, 0x4a3a3a},
    {"ability_bloodlust", Motif::Fist, 0x7a1a2a},
    {"ability_pitchfork_jab", Motif::Fist, 0x5a5a2a},
    {"ability_war_drum", Motif::Drum, 0x6a4a2a},
    {"ability_jarl_call", Motif::Horn, 0x5a3a1a},
    {"ability_charge_shot", Motif::Bolt, 0x3a4a5a},
    {"ability_blessing", Motif::Star, 0x4a3a6a},
    {"ability_rest", Motif::Moon, 0x2a3050},
    {"ability_tough_guy_cry", Motif::Horn, 0x5a2a3a},
    {"ability_firepot", Motif::Flame, 0x7a3a1a},
    {"ability_holy_wave", Motif::Sun, 0x5a5a3a},
    {"ability_sweep", Motif::Fist, 0x4a4a2a},
    {"ability_knight_charge", Motif::Bolt, 0x4a2a5a},
    {"ability_javelin", Motif::Bolt, 0x2a4a3a},
    {"ability_fire_arrow", Motif::Flame, 0x6a3a1a},
    {"spell_fire_arrow", Motif::Flame, 0x6a2a1a},
    {"spell_fire_rain", Motif::Rain, 0x5a1a1a},
    {"spell_inspiration", Motif::Sun, 0x6a5a2a},
    {"spell_stone_skin", Motif::Shield, 0x505050},
    {"spell_haste", Motif::Wing, 0x1a5a7a},
    {"spell_curse", Motif::Eye, 0x3a1a4a},
    {"spell_blessing", Motif::Star, 0x2a4a7a},
};

// The toes mirror each other about x = 36: 20 with 52, and 30 with 42.
void Paw(Canvas& c) {
    c.FillEllipse(36, 44, 13, 11, kLight);
    c.FillEllipse(20, 30, 5, 7, kLight);
    c.FillEllipse(30, 22, 5, 7, kLight);
    c.FillEllipse(42, 22, 5, 7, kLight);
    c.FillEllipse(52, 30, 5, 7, kLight);
}

// The mound comes last to cover the foot of the stone, which reaches y = 56 while the mound starts
// at 54.
void Grave(Canvas& c) {
    c.FillRoundRect(22, 16, 28, 40, 12, Rgb(0xa8a8b8));
    c.Line({36, 24}, {36, 44}, 4, kInk);
    c.Line({28, 31}, {44, 31}, 4, kInk);
    c.FillRect(14, 54, 44, 6, Rgb(0x5a4a3a));
}

// The body starts at 36 and hides the lid's lower rounded corners; the gold band at 35 then covers
// the seam.
void Chest(Canvas& c) {
    c.FillRoundRect(14, 22, 44, 16, 6, Rgb(0x9a6a3a));
    c.FillRect(14, 36, 44, 20, Rgb(0x7a4a2a));
    c.FillRect(14, 35, 44, 3, kGold);
    c.FillRect(32, 32, 8, 10, kGold);
}

// The smaller polygon on top leaves the first one showing as a light rim.
void Shield(Canvas& c) {
    c.FillPolygon({{18, 14}, {54, 14}, {54, 36}, {36, 60}, {18, 36}}, kLight);
    c.FillPolygon({{23, 19}, {49, 19}, {49, 35}, {36, 53}, {23, 35}}, Rgb(0x6a8ab0));
    c.Line({36, 19}, {36, 52}, 3, kLight);
}

// The red bars are 2 pixels smaller on each side than the light ones, which leaves an even border.
void Cross(Canvas& c) {
    c.FillRect(30, 14, 12, 44, kLight);
    c.FillRect(14, 30, 44, 12, kLight);
    c.FillRect(32, 16, 8, 40, Rgb(0xd04040));
    c.FillRect(16, 32, 40, 8, Rgb(0xd04040));
}

// The liquid sits lower than the glass, leaving 7 pixels of glass above it and 3 below.
void Flask(Canvas& c) {
    c.FillRect(31, 12, 10, 14, kLight);
    c.FillEllipse(36, 42, 17, 16, kLight);
    c.FillEllipse(36, 44, 13, 11, Rgb(0x50c070));
    c.FillRect(29, 10, 14, 4, Rgb(0x8a6a4a));
}

// Three strokes at y = 22, 34 and 46, each starting 6 pixels further right, run into an arrowhead
// with its tip at (60, 34).
void Wing(Canvas& c) {
    for (int k = 0; k < 3; ++k) {
        const float y = 22 + 12 * static_cast<float>(k);
        c.Line({14 + 6 * static_cast<float>(k), y}, {52, y}, 4, kLight);
    }
    c.FillPolygon({{46, 16}, {60, 34}, {46, 52}}, kLight);
}

// The 5-wide stroke over the 8-wide one leaves a dark edge of about 1.5 pixels along the blade.
void Fist(Canvas& c) {
    c.Line({22, 56}, {48, 18}, 8, kInk);
    c.Line({22, 56}, {48, 18}, 5, Rgb(0xd8d8e0));
    c.Line({16, 46}, {32, 58}, 6, kGold);
    c.FillPolygon({{44, 12}, {56, 12}, {54, 24}}, Rgb(0xd8d8e0));
}

void Drum(Canvas& c) {
    c.FillEllipse(36, 24, 20, 8, kLight);
    c.FillRect(16, 24, 40, 26, Rgb(0xb04030));
    c.FillEllipse(36, 50, 20, 8, Rgb(0xb04030));
    c.Line({18, 28}, {36, 46}, 2, kLight);
    c.Line({54, 28}, {36, 46}, 2, kLight);
    c.Line({44, 8}, {30, 22}, 3, Rgb(0x8a6a4a));
}

// Samples a parabola in nine points, from (16, 50) through (36, 43) to (56, 22), where the two
// ellipses form the open end.
void Horn(Canvas& c) {
    std::vector<Point> horn;
    for (int k = 0; k <= 8; ++k) {
        const float s = static_cast<float>(k) / 8;
        horn.push_back({16 + 40 * s, 50 - 28 * s * s});
    }
    c.Polyline(horn, 10, kLight);
    c.FillEllipse(56, 22, 7, 9, kLight);
    c.FillEllipse(56, 22, 4, 6, kInk);
}

void Bolt(Canvas& c) {
    c.Line({14, 58}, {54, 18}, 5, kLight);
    c.FillPolygon({{58, 14}, {44, 18}, {54, 28}}, Rgb(0xd8d8e0));
    c.Line({14, 58}, {22, 58}, 4, Rgb(0xc04040));
    c.Line({14, 58}, {14, 50}, 4, Rgb(0xc04040));
}

// Tips and notches alternate around the outline; the polygon depends on that order.
void Star(Canvas& c) {
    // Five points around (36, 37): outer radius 22, inner 9.
    const Point points[] = {{36, 13},    {41.3f, 29.7f}, {56.9f, 30.2f}, {44.6f, 40.0f}, {48.9f, 55.8f},
                            {36, 46.5f}, {23.1f, 55.8f}, {27.4f, 40.0f}, {15.1f, 30.2f}, {30.7f, 29.7f}};
    c.FillPolygon(std::vector<Point>(std::begin(points), std::end(points)), kGold);
}

// The crescent is a light disc partly covered by one in the background colour of ability_rest, the
// only entry with this motif. On another tile colour the covering disc would show. The last three
// strokes form a Z.
void Moon(Canvas& c) {
    c.FillEllipse(34, 36, 20, 20, kLight);
    c.FillEllipse(44, 30, 18, 18, Rgb(0x2a3050));
    c.FillRect(48, 50, 10, 3, kLight);
    c.Line({48, 50}, {58, 42}, 3, kLight);
    c.FillRect(48, 41, 10, 3, kLight);
}

void Flame(Canvas& c, float cx, float cy, float scale) {
    c.FillPolygon({{cx, cy - 22 * scale},
                   {cx + 12 * scale, cy},
                   {cx + 9 * scale, cy + 12 * scale},
                   {cx - 9 * scale, cy + 12 * scale},
                   {cx - 12 * scale, cy}},
                  Rgb(0xff8a2a));
    c.FillEllipse(cx, cy + 5 * scale, 6 * scale, 7 * scale, Rgb(0xffe070));
}

void Eye(Canvas& c) {
    c.FillEllipse(36, 36, 24, 13, Rgb(0xc8b8e0));
    c.FillEllipse(36, 36, 10, 10, Rgb(0x8a2ab0));
    c.FillEllipse(36, 36, 4, 4, kInk);
}

// Eight rays run from about 14 to 26 pixels off the centre; 0.7 approximates the sine of 45
// degrees, which keeps the diagonal ones nearly as long as the others.
void Sun(Canvas& c) {
    for (int k = 0; k < 8; ++k) {
        const Point d[] = {{1, 0},  {0.7f, 0.7f},   {0, 1},  {-0.7f, 0.7f},
                           {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}};
        c.Line({36 + 14 * d[k].x, 36 + 14 * d[k].y}, {36 + 26 * d[k].x, 36 + 26 * d[k].y}, 4, kGold);
    }
    c.FillEllipse(36, 36, 12, 12, Rgb(0xffe070));
}

Canvas Draw(const Icon& icon) {
    Canvas c(kSize, kSize);
    c.FillRoundRect(0, 0, kSize, kSize, 12, kInk);
    // Inset by 3 pixels, so the dark square beneath remains as a frame.
    c.FillRoundRect(3, 3, kSize - 6, kSize - 6, 10, Rgb(icon.tile));
    switch (icon.motif) {
        case Motif::Paw: Paw(c); break;
        case Motif::Grave: Grave(c); break;
        case Motif::Chest: Chest(c); break;
        case Motif::Shield: Shield(c); break;
        case Motif::Cross: Cross(c); break;
        case Motif::Flask: Flask(c); break;
        case Motif::Wing: Wing(c); break;
        case Motif::Fist: Fist(c); break;
        case Motif::Horn: Horn(c); break;
        case Motif::Bolt: Bolt(c); break;
        case Motif::Star: Star(c); break;
        case Motif::Moon: Moon(c); break;
        case Motif::Flame: Flame(c, 36, 38, 1.2f); break;
        // Rain has no painter of its own: it is three flames at half the size of the single one.
        case Motif::Rain:
            Flame(c, 22, 30, 0.6f);
            Flame(c, 48, 24, 0.6f);
            Flame(c, 36, 50, 0.6f);
            break;
        case Motif::Eye: Eye(c); break;
        case Motif::Drum: Drum(c); break;
        case Motif::Sun: Sun(c); break;
    }
    return c;
}

}  // namespace

// The list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid.
const std::vector<std::string>& AbilityIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Icon& icon : kIcons) out.emplace_back(icon.name);
        return out;
    }();
    return names;
}

// Draws all the pictures anew on each call, so a caller that needs them repeatedly should keep the
// result.
std::vector<SheetAnimation> AbilityIconAnimations() {
    std::vector<SheetAnimation> out;
    for (const Icon& icon : kIcons) {
        SheetAnimation a;
        a.name = icon.name;
        const Canvas picture = Draw(icon);
        // The point given with the image is its centre, (36, 36); the integer halving is exact
        // because kSize is even.
        a.frames.push_back(
            {picture.image(), {static_cast<float>(kSize / 2), static_cast<float>(kSize / 2)}, std::nullopt});
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace Kestrava::Tools
