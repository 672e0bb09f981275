// Drawing the story's placeholder pictures.
#include "tools/sprites/art/story_art.h"

#include <cstdint>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"

namespace Kestrava::Tools {
namespace {

// Each row of a table of colours and headwear is painted by one routine into a portrait, back to
// front, so later shapes cover earlier ones; fixed drawings add the dialogue parts, the chest, the
// altars and the arrow. StoryAnimations wraps the canvases as stills and StoryPortraitNames lists
// the names from the same table, so one new row reaches both. Ears and Snout are no headgear: they
// change the head itself, before the headwear switch is reached.
enum class Headwear { None, Hood, Helmet, Hat, Cap, Crown, Ears, Snout };

// What tells one speaker from another at a glance.
struct Face {
    // Becomes the sprite's name behind "face_", so changing it renames the sprite as well.
    const char* name;
    // Colours as 0xRRGGBB. The table fills the fields by position, so their order here must match
    // the rows.
    std::uint32_t backdrop, skin, hair, headwear;
    Headwear kind;
    bool beard;
};

// The order of the rows is the order of both the name list and the portraits in the sheet.
constexpr Face kFaces[] = {
    {"hero_knight", 0x3a5a8c, 0xe8c39e, 0x6b4a2b, 0xb8c2cc, Headwear::Helmet, false},
    {"arbalester", 0x5a4a3a, 0xdcb48c, 0x3b2a1a, 0x8a6a3a, Headwear::Cap, true},
    {"archer", 0x3f6b3a, 0xe3bd97, 0x8a5a2a, 0x4f7f3f, Headwear::Hood, false},
    {"archer_bandit", 0x4a3a3a, 0xd8b08a, 0x2a1a1a, 0x5a2a2a, Headwear::Hood, true},
    {"archer_vagabond", 0x5a5a3a, 0xd0a884, 0x5a4a2a, 0x7a6a3a, Headwear::Hat, true},
    {"assasin", 0x2a2a3a, 0xcfa582, 0x1a1a1a, 0x2f2f3f, Headwear::Hood, false},
    {"bandit", 0x6a3a2a, 0xd6ad87, 0x2a1a0a, 0x8a2a2a, Headwear::Cap, true},
    {"captive", 0x5a5a5a, 0xd9b896, 0x9a9a9a, 0x6a6a6a, Headwear::None, true},
    {"footman", 0x4a5a7a, 0xe0ba94, 0x4a3a2a, 0x9aa4ae, Headwear::Helmet, true},
    {"goblin", 0x4a5a2a, 0x8fb05a, 0x3a4a1a, 0x8fb05a, Headwear::Ears, false},
    {"golem", 0x5a5048, 0x9a8e80, 0x6a6058, 0x7a7068, Headwear::None, false},
    {"golem_fire", 0x6a2a1a, 0xd8703a, 0x8a3a1a, 0xf0a040, Headwear::Crown, false},
    {"golem_snow", 0x4a6a8a, 0xd8e8f4, 0xa8c0d8, 0xf4faff, Headwear::Crown, false},
    {"guard", 0x5a4a6a, 0xdcb690, 0x3a2a1a, 0xa0a8b0, Headwear::Helmet, false},
    {"guardian_snow", 0x3a5a7a, 0xe8eef4, 0xc8d8e8, 0xa8c8e8, Headwear::Helmet, true},
    {"healer", 0x6a5a8a, 0xeac8a6, 0xc8a060, 0xf0f0f0, Headwear::Hood, false},
    {"knight", 0x6a5a2a, 0xe2bc96, 0x5a3a1a, 0xd8c060, Headwear::Helmet, false},
    {"librarian", 0x4a3a5a, 0xe4c2a0, 0xb0b0b0, 0x5a3a7a, Headwear::Cap, true},
    {"mage", 0x2a3a6a, 0xe6c4a2, 0xe0e0e0, 0x3a4aa0, Headwear::Hat, true},
    {"mercenary", 0x6a2a2a, 0xd4aa84, 0x2a1a1a, 0x7a7a7a, Headwear::Helmet, true},
    {"peasant", 0x6a5a3a, 0xe4bc92, 0x8a6a3a, 0xd8c078, Headwear::Hat, false},
    {"peasant_2", 0x5a6a3a, 0xdcb48c, 0x5a3a1a, 0xa08050, Headwear::Cap, true},
    {"peon", 0x5a4a2a, 0x9ab060, 0x2a2a1a, 0x8a6a3a, Headwear::Snout, false},
    {"schoolar", 0x3a4a5a, 0xe8c8a8, 0x6a4a2a, 0x3a3a6a, Headwear::Cap, false},
    {"schoolar2", 0x5a3a4a, 0xe0bc98, 0xa07040, 0x6a3a5a, Headwear::Cap, false},
    {"scout", 0x3a5a4a, 0xdeb690, 0x7a5a2a, 0x3a6a4a, Headwear::Hood, false},
    {"smith", 0x7a4a2a, 0xd8a884, 0x2a2a2a, 0x5a3a1a, Headwear::None, true},
    {"wolf_snow", 0x4a5a7a, 0xe8eef4, 0xc0ccd8, 0xe8eef4, Headwear::Snout, false},
    {"wolf_young", 0x4a4a3a, 0x8a7a6a, 0x5a4a3a, 0x8a7a6a, Headwear::Snout, false},
};

// Sizes the canvas and its background alone: the face is drawn at fixed coordinates around x 48,
// so another size needs those redone too.
constexpr int kPortrait = 96;

// Works from back to front: border, backdrop, shoulders, ears, head, hair, beard, features and
// last the headwear, which may cover what lies under it.
Canvas Portrait(const Face& f) {
    Canvas c(kPortrait, kPortrait);
    const engine::Color32 skin = Rgb(f.skin), hair = Rgb(f.hair), wear = Rgb(f.headwear);
    c.FillRoundRect(0, 0, kPortrait, kPortrait, 14, Rgb(0x2a2018));
    c.FillRoundRect(4, 4, kPortrait - 8, kPortrait - 8, 11, Rgb(f.backdrop));
    // Centred below the picture's lower edge, so just the top of the ellipse shows, from y 78
    // down.
    c.FillEllipse(48, 104, 34, 26, Shade(Rgb(f.backdrop), 150));  // shoulders
    const bool beast = f.kind == Headwear::Snout;
    // Ears come before the head, whose ellipse then hides their inner ends and makes them look
    // attached.
    if (f.kind == Headwear::Ears) {
        c.FillPolygon({{18, 38}, {4, 26}, {22, 50}}, skin);
        c.FillPolygon({{78, 38}, {92, 26}, {74, 50}}, skin);
    }
    if (beast) {
        c.FillPolygon({{24, 34}, {28, 10}, {40, 28}}, skin);
        c.FillPolygon({{72, 34}, {68, 10}, {56, 28}}, skin);
    }
    c.FillEllipse(48, 50, 24, 27, skin);  // head
    if (beast) c.FillEllipse(48, 64, 14, 11, Shade(skin, 220));
    // A helmet ends at y 38 but the hair reaches down to 42, so hair would peep out under the rim;
    // beasts have none at all.
    if (f.kind != Headwear::Helmet && !beast) c.FillEllipse(48, 30, 24, 12, hair);
    if (f.beard) c.FillPolygon({{28, 56}, {68, 56}, {62, 78}, {48, 84}, {34, 78}}, hair);
    // Eyes and mouth follow the beard on purpose: the mouth at y 66 lies inside the beard's area,
    // 56 to 84, and would vanish under it.
    c.FillEllipse(39, 48, 3.5f, 3.5f, Rgb(0x1a1410));  // eyes
    c.FillEllipse(57, 48, 3.5f, 3.5f, Rgb(0x1a1410));
    if (beast) c.FillEllipse(48, 60, 4, 3, Rgb(0x1a1410));
    else c.Line({42, 66}, {54, 66}, 2, Shade(skin, 150));
    switch (f.kind) {
        case Headwear::Hood:
            // One concave outline: five points go round the outside of the head, the last two come
            // back along y 30 and leave the face open below.
            c.FillPolygon({{20, 54}, {22, 24}, {48, 12}, {74, 24}, {76, 54}, {68, 30}, {28, 30}}, wear);
            break;
        case Headwear::Helmet:
            c.FillRoundRect(22, 16, 52, 22, 10, wear);
            // The nose guard, a strip from y 30 to 50 that passes between the eyes at x 39 and 57.
            c.FillRect(46, 30, 4, 20, Shade(wear, 180));
            break;
        case Headwear::Hat:
            c.FillEllipse(48, 28, 36, 7, wear);
            c.FillRoundRect(32, 10, 32, 18, 6, wear);
            break;
        case Headwear::Cap: c.FillEllipse(48, 25, 24, 11, wear); break;
        case Headwear::Crown:
            c.FillPolygon({{26, 28}, {30, 10}, {38, 22}, {48, 6}, {58, 22}, {66, 10}, {70, 28}}, wear);
            break;
        // Nothing to add for these. They are listed instead of a default so that a compiler can
        // warn when a new kind is not handled.
        case Headwear::None:
        case Headwear::Ears:
        case Headwear::Snout: break;
    }
    return c;
}

constexpr engine::Color32 kParchment = Rgb(0xe8d6ac);
constexpr engine::Color32 kParchmentEdge = Rgb(0xc8ae7c);
constexpr engine::Color32 kWood = Rgb(0x7a5230);

// The darker sheet shows as a 6-pixel edge above and below the parchment; left and right have no
// edge.
Canvas Scroll() {
    Canvas c(960, 176);
    c.FillRect(0, 8, 960, 160, kParchmentEdge);
    c.FillRect(0, 14, 960, 148, kParchment);
    // Faint slanted creases at x 40, 160 and so on up to 880; the last one ends at 930, still
    // inside the sheet.
    for (int x = 40; x < 960; x += 120)
        c.Line({static_cast<float>(x), 30}, {static_cast<float>(x + 50), 146}, 1, Shade(kParchment, 236));
    return c;
}

// The paper wound on the rod covers y 12 to 188, 176 pixels, which is the height of the Scroll
// canvas; the rod sticks out 12 at both ends.
Canvas Roll() {
    Canvas c(36, 200);
    c.FillRoundRect(6, 0, 24, 200, 10, kWood);
    c.FillRoundRect(2, 12, 32, 176, 14, kParchmentEdge);
    c.FillRect(14, 12, 6, 176, Shade(kParchmentEdge, 230));
    return c;
}

// The tail takes the left 24 pixels and the body the other 656. The tail is drawn first, so the
// body's rim runs across its base.
Canvas Bubble() {
    Canvas c(680, 132);
    c.FillPolygon({{0, 66}, {30, 48}, {30, 84}}, Rgb(0xfbf4e2));
    c.FillRoundRect(24, 0, 656, 132, 22, Rgb(0x8a6a40));
    c.FillRoundRect(28, 4, 648, 124, 19, Rgb(0xfbf4e2));
    return c;
}

// Four 6-pixel bars round an unpainted middle of 108 - 2 * 6 = 96 pixels, exactly the size of a
// portrait. Change one and the other must follow.
Canvas PortraitFrame() {
    Canvas c(108, 108);
    const engine::Color32 wood = Rgb(0x8a6a40);
    c.FillRect(0, 0, 108, 6, wood);
    c.FillRect(0, 102, 108, 6, wood);
    c.FillRect(0, 0, 6, 108, wood);
    c.FillRect(102, 0, 6, 108, wood);
    return c;
}

Canvas Next() {
    Canvas c(32, 32);
    c.FillPolygon({{6, 4}, {28, 16}, {6, 28}}, Rgb(0x6a4a2a));
    return c;
}

// The lid overlaps the body from y 40 to 52; the metal band and then the lock are laid over that
// seam.
Canvas Chest() {
    Canvas c(128, 112);
    c.FillRoundRect(8, 40, 112, 64, 8, Rgb(0x7a4a22));
    c.FillRoundRect(8, 12, 112, 40, 18, Rgb(0x8f5a2a));
    c.FillRect(8, 46, 112, 8, Rgb(0xd8b040));
    c.FillRect(56, 40, 16, 24, Rgb(0xe8c860));
    c.FillEllipse(40, 10, 10, 6, Rgb(0xf0d060));
    c.FillEllipse(84, 8, 8, 5, Rgb(0xf0d060));
    return c;
}

// The glow colour is used twice, translucent for the halo and solid for the core, so one value
// sets an altar's whole character. The stone comes after and hides the halo's lower edge.
Canvas Altar(std::uint32_t glow) {
    Canvas c(112, 128);
    c.FillEllipse(56, 36, 30, 30, Rgb(glow, 120));
    c.FillEllipse(56, 36, 16, 16, Rgb(glow));
    c.FillPolygon({{28, 124}, {36, 64}, {76, 64}, {84, 124}}, Rgb(0x8a8a90));
    c.FillRect(20, 60, 72, 10, Rgb(0xa0a0a8));
    c.FillRect(16, 118, 80, 10, Rgb(0x6a6a70));
    return c;
}

// Head and feathers each start at an end point of the shaft, (104, 22) and (12, 90), so moving the
// shaft means moving both triangles.
Canvas PowerShot() {
    Canvas c(128, 112);
    c.FillEllipse(96, 56, 22, 22, Rgb(0xf0c040, 140));
    c.Line({12, 90}, {104, 22}, 5, Rgb(0x7a5230));
    c.FillPolygon({{104, 22}, {88, 24}, {100, 36}}, Rgb(0xd0d4d8));
    c.FillPolygon({{12, 90}, {14, 76}, {24, 86}}, Rgb(0xc03030));
    return c;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held. The names
// come without the "face_" that StoryAnimations puts in front.
const std::vector<std::string>& StoryPortraitNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Face& f : kFaces) out.emplace_back(f.name);
        return out;
    }();
    return names;
}

// The names given here are what the sprites are found by. Portraits come first, in table order,
// then the fixed pictures.
std::vector<SheetAnimation> StoryAnimations() {
    std::vector<SheetAnimation> out;
    for (const Face& f : kFaces) out.push_back(Still(std::string("face_") + f.name, Portrait(f)));
    out.push_back(Still("chat_scroll", Scroll()));
    out.push_back(Still("chat_roll", Roll()));
    out.push_back(Still("chat_bubble", Bubble()));
    out.push_back(Still("chat_portrait_frame", PortraitFrame()));
    out.push_back(Still("chat_next", Next()));
    out.push_back(Still("chest", Chest()));
    // The three altars differ in nothing but their glow.
    out.push_back(Still("altar_attack", Altar(0xe05030)));
    out.push_back(Still("altar_knowledge", Altar(0x4080e0)));
    out.push_back(Still("altar_spirit", Altar(0x60d0a0)));
    out.push_back(Still("power_shot", PowerShot()));
    return out;
}

}  // namespace Kestrava::Tools
