// Drawing the first campaign's placeholder creatures and item icons from a few shapes and a palette each.
#include "tools/sprites/art/campaign_art.h"

#include <stdexcept>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/creatures.h"

namespace Kestrava::Tools {
namespace {

// Draws creatures and item icons from tables rather than from stored pictures. For a creature,
// LookOf turns the kind into a Look (build, colours, gear), and each animation is a list of Pose
// values; Picture combines one of each into a frame, through DrawFolk or DrawBeast, and then
// applies the whole-frame effects. Item icons take a shorter path: one row of ItemLooks gives one
// picture. The figures face right and are placed from the ground row upwards, so size changes
// leave the feet where they are. The only lasting state is a few constant lists built on first
// use.
constexpr int kFeetRow = kCreatureSize - kCreatureFeet;
constexpr int kCentre = kCreatureSize / 2;
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);

enum class Hat { None, Straw, Hood, Helmet, Bandana, Cap };
enum class Weapon { Pitchfork, Bow, Dagger, Staff, Sword, Club };

// LookOf fills this by position, so the order of the fields matters: swapping two of the colours
// would still compile and repaint every creature. For a beast, skin colours the belly and muzzle
// and trim the eye; hat and weapon are not read.
struct Look {
    bool beast = false;
    int size = 100;  // percent
    engine::Color32 body, skin, trim;
    Hat hat = Hat::None;
    Weapon weapon = Weapon::Club;
};

// The defaults describe a figure at rest with no effect applied, so a pose names only what
// differs. Designated initialisers must follow the order of declaration, so moving a field breaks
// the lists below. dy grows downwards: a negative value lifts the figure.
struct Pose {
    int dx = 0, dy = 0;
    int legs = 0;   // -1, 0, 1: stride
    // Used directly as an index into the four tips of DrawWeapon, so it must stay within 0 to 3.
    int swing = 0;  // 0 rest, 1 wind up, 2 strike, 3 follow through
    int flash = 0;
    // Percent of full height, where 100 skips the squash; fade below works the same way with 256
    // as its untouched value.
    int fall = 100;
    int grey = 0;
    int fade = 256;
};

// The match is exact. A kind added to CampaignCreatureKinds also needs a row here, or asking for
// its animations throws; the reverse does not hold, as "hero" and "elementalist" have rows without
// being listed.
Look LookOf(const std::string& kind) {
    if (kind == "peasant")
        return {false, 92, Rgb(0xa67c52), Rgb(0xf0c8a0), Rgb(0x6b4a2a), Hat::Straw, Weapon::Pitchfork};
    if (kind == "archer") return {false, 96, Rgb(0x3f9e4d), Rgb(0xf0c8a0), Rgb(0x2e6b36), Hat::Hood, Weapon::Bow};
    if (kind == "scout") return {false, 94, Rgb(0x5d6d7e), Rgb(0xf0c8a0), Rgb(0x2c3e50), Hat::Bandana, Weapon::Dagger};
    if (kind == "healer") return {false, 96, Rgb(0xecf0f1), Rgb(0xf0c8a0), Rgb(0x27ae60), Hat::Hood, Weapon::Staff};
    if (kind == "footman") return {false, 100, Rgb(0xc0392b), Rgb(0xf0c8a0), Rgb(0x7f8c8d), Hat::Helmet, Weapon::Sword};
    if (kind == "knight") return {false, 108, Rgb(0x3a6fd8), Rgb(0xf0c8a0), Rgb(0xbdc3c7), Hat::Helmet, Weapon::Sword};
    if (kind == "wolf") return {true, 90, Rgb(0x8e8e8e), Rgb(0xd0d0d0), Rgb(0x555555), Hat::None, Weapon::Club};
    if (kind == "wulf_leader") return {true, 118, Rgb(0x4a4a52), Rgb(0x9a9aa2), Rgb(0xc0392b), Hat::None, Weapon::Club};
    if (kind == "bandit") return {false, 98, Rgb(0x6e2c00), Rgb(0xe0b890), Rgb(0x1b1b1b), Hat::Bandana, Weapon::Club};
    if (kind == "archer_bandit") return {false, 96, Rgb(0x784212), Rgb(0xe0b890), Rgb(0x1b1b1b), Hat::Cap, Weapon::Bow};
    // The campaign's hero as the world map shows her: a knight in a red cloak.
    if (kind == "hero") return {false, 104, Rgb(0x8e1b1b), Rgb(0xf0c8a0), Rgb(0xd4a017), Hat::Helmet, Weapon::Sword};
    // The arena's extra hero, presented in the main menu; not one of the kinds of the creature sheet.
    if (kind == "elementalist")
        return {false, 104, Rgb(0x2b3a8c), Rgb(0xf0c8a0), Rgb(0xe67e22), Hat::Hood, Weapon::Staff};
    if (kind == "peon") return {false, 90, Rgb(0x7d6608), Rgb(0x9fc46a), Rgb(0x4d3b04), Hat::None, Weapon::Club};
    if (kind == "orc") return {false, 114, Rgb(0x5b4636), Rgb(0x6aa84f), Rgb(0x2d2d2d), Hat::Cap, Weapon::Club};
    // The second and third chapters' folk, foes and bosses.
    if (kind == "arbalester") return {false, 98, Rgb(0x2c3e70), Rgb(0xf0c8a0), Rgb(0x95a5a6), Hat::Cap, Weapon::Bow};
    if (kind == "paladin") return {false, 110, Rgb(0xf4f6f7), Rgb(0xf0c8a0), Rgb(0xd4a017), Hat::Helmet, Weapon::Sword};
    if (kind == "schoolar") return {false, 92, Rgb(0x7d3c98), Rgb(0xf0c8a0), Rgb(0xf39c12), Hat::Hood, Weapon::Staff};
    if (kind == "pyromancer") return {false, 96, Rgb(0xc0392b), Rgb(0xf0c8a0), Rgb(0xf5b041), Hat::Hood, Weapon::Staff};
    if (kind == "guard") return {false, 100, Rgb(0x6c3483), Rgb(0xf0c8a0), Rgb(0xaab7b8), Hat::Helmet, Weapon::Sword};
    if (kind == "golem") return {false, 116, Rgb(0x9c7a54), Rgb(0xb9976b), Rgb(0x5d4631), Hat::None, Weapon::Club};
    if (kind == "fire_golem") return {false, 118, Rgb(0xa93226), Rgb(0xf39c12), Rgb(0xf7dc6f), Hat::None, Weapon::Club};
    if (kind == "snow_golem") return {false, 118, Rgb(0xaed6f1), Rgb(0xebf5fb), Rgb(0x5d8aa8), Hat::None, Weapon::Club};
    if (kind == "snow_wolf") return {true, 96, Rgb(0xe8ecef), Rgb(0xffffff), Rgb(0x2e86c1), Hat::None, Weapon::Club};
    if (kind == "assasin") return {false, 94, Rgb(0x1c2833), Rgb(0xe0b890), Rgb(0x922b21), Hat::Hood, Weapon::Dagger};
    if (kind == "mage_arakin")
        return {false, 112, Rgb(0x922b21), Rgb(0xf0c8a0), Rgb(0xf1c40f), Hat::Hood, Weapon::Staff};
    if (kind == "guardian_snow_sigurd")
        return {false, 124, Rgb(0x5dade2), Rgb(0xd6eaf8), Rgb(0xecf0f1), Hat::Helmet, Weapon::Club};
    throw std::invalid_argument("unknown campaign creature " + kind);
}

// Integer division drops the fraction: at size 92 a head radius of 9 becomes 8 (828 / 100) and a
// leg of 16 becomes 14. Callers pass positive lengths and negate the result where they need an
// offset to the left.
int Scaled(int value, int size) { return value * size / 100; }

void OutlinedRect(Canvas& c, int x, int y, int w, int h, int r, engine::Color32 fill) {
    // The outline lies outside the given box, adding 2 pixels on every side. The radius grows by
    // the same 2, so the rim keeps an even width round the corners.
    c.FillRoundRect(x - 2, y - 2, w + 4, h + 4, r + 2, kInk);
    c.FillRoundRect(x, y, w, h, r, fill);
}

void OutlinedEllipse(Canvas& c, float cx, float cy, float rx, float ry, engine::Color32 fill) {
    c.FillEllipse(cx, cy, rx + 2, ry + 2, kInk);
    c.FillEllipse(cx, cy, rx, ry, fill);
}

// Takes the head's centre and radius and measures nearly everything in r, so hats grow with their
// wearer. It must run after the head is drawn, or the head would cover them. The straw hat has
// fixed colours; the others take the trim.
void DrawHat(Canvas& c, const Look& look, float hx, float hy, float r) {
    switch (look.hat) {
        case Hat::None: break;
        case Hat::Straw:
            c.FillEllipse(hx, hy - r * 0.6f, r * 1.8f, r * 0.35f, Rgb(0xe5c76b));
            c.FillEllipse(hx, hy - r * 0.9f, r * 0.9f, r * 0.5f, Rgb(0xd4ac3a));
            break;
        case Hat::Hood:
            c.FillPolygon({{hx - r * 1.2f, hy + r * 0.2f},
                           {hx - r * 0.2f, hy - r * 1.9f},
                           {hx + r * 1.1f, hy - r * 0.3f},
                           {hx + r * 0.5f, hy - r * 0.6f}},
                          look.trim);
            break;
        case Hat::Helmet:
            c.FillEllipse(hx, hy - r * 0.5f, r * 1.1f, r * 0.7f, look.trim);
            c.FillRect(static_cast<int>(hx - r * 1.1f), static_cast<int>(hy - r * 0.3f), static_cast<int>(r * 2.2f), 3,
                       Shade(look.trim, 180));
            break;
        case Hat::Bandana:
            c.FillEllipse(hx, hy - r * 0.6f, r * 1.0f, r * 0.45f, look.trim);
            c.Line({hx - r, hy - r * 0.4f}, {hx - r * 1.8f, hy + r * 0.2f}, 3, look.trim);
            break;
        case Hat::Cap:
            c.FillEllipse(hx, hy - r * 0.6f, r * 1.0f, r * 0.55f, look.trim);
            c.FillRect(static_cast<int>(hx), static_cast<int>(hy - r * 0.5f), static_cast<int>(r * 1.3f), 3, look.trim);
            break;
    }
}

void DrawWeapon(Canvas& c, const Look& look, Point hand, int swing) {
    // Where the tip points for each swing, relative to the hand.
    static constexpr Point kTips[4] = {{10, -30}, {-14, -30}, {30, -4}, {22, 10}};
    const Point t = kTips[swing];
    const Point tip{hand.x + t.x, hand.y + t.y};
    switch (look.weapon) {
        case Weapon::Bow: {
            const float bx = hand.x + 4, by = hand.y - 4;
            // A bow ignores the tip and shows the swing through its string instead: drawn back 8
            // pixels on the wind up, straight otherwise, with the arrow already clear of the bow
            // on the strike.
            const float pull = swing == 1 ? 8.0f : 0.0f;
            std::vector<Point> bow;
            for (int k = -4; k <= 4; ++k) {
                const float s = static_cast<float>(k) / 4;
                // A parabola through nine points: at s = ±1 the limb ends on the string's line, 18
                // above or below the grip, at s = 0 it bulges 8 forward, and at s = 0.5 it is 6
                // forward and 9 down.
                bow.push_back({bx + 8 * (1 - s * s), by + 18 * s});
            }
            c.Polyline(bow, 5, kInk);
            c.Polyline(bow, 3, Rgb(0x8a5a2b));
            c.Polyline({{bx, by - 18}, {bx - pull, by}, {bx, by + 18}}, 1, Rgb(0xeeeeee));
            if (swing == 2) c.Line({bx + 14, by}, {bx + 34, by}, 2, Rgb(0x6b4a2a));
            break;
        }
        case Weapon::Pitchfork:
        case Weapon::Staff:
            c.Line(hand, tip, 5, kInk);
            c.Line(hand, tip, 3, Rgb(0x8a5a2b));
            if (look.weapon == Weapon::Pitchfork) c.Line({tip.x - 3, tip.y}, {tip.x + 3, tip.y}, 3, Rgb(0xaab2bd));
            else c.FillEllipse(tip.x, tip.y, 4, 4, Rgb(0x58d68d));
            break;
        case Weapon::Dagger:
        case Weapon::Sword: {
            // A dagger is a sword at half length: at rest its point is (5, −15) from the hand
            // instead of (10, −30).
            const float k = look.weapon == Weapon::Dagger ? 0.5f : 1.0f;
            const Point end{hand.x + t.x * k, hand.y + t.y * k};
            c.Line(hand, end, 5, kInk);
            c.Line(hand, end, 3, Rgb(0xdfe6ee));
            c.FillEllipse(hand.x, hand.y, 3, 3, Rgb(0xd4a017));
            break;
        }
        case Weapon::Club: {
            const Point end{hand.x + t.x * 0.7f, hand.y + t.y * 0.7f};
            c.Line(hand, end, 7, kInk);
            c.Line(hand, end, 5, Rgb(0x7b5230));
            break;
        }
    }
}

void DrawFolk(Canvas& c, const Look& look, const Pose& p) {
    const int s = look.size;
    // dy shifts the feet along with the rest, so a lifted pose leaves the ground, while the shadow
    // drawn by Picture stays put.
    const int cx = kCentre + p.dx, feet = kFeetRow + p.dy;
    const int bodyW = Scaled(24, s), bodyH = Scaled(26, s), legH = Scaled(16, s);
    for (int side : {-1, 1}) {
        // The stride moves the legs in opposite directions. At size 100 they stand at cx − 10 and
        // cx + 3, each 7 wide; legs = 1 spreads them to −13 and +6, and legs = −1 brings them
        // together at −7 and 0.
        const int x = cx + (side < 0 ? -Scaled(10, s) : Scaled(3, s)) + side * p.legs * 3;
        c.FillRect(x - 1, feet - legH - 1, 9, legH + 1, kInk);
        c.FillRect(x, feet - legH, 7, legH, Shade(look.body, 150));
    }
    const int top = feet - legH - bodyH;
    OutlinedRect(c, cx - bodyW / 2, top, bodyW, bodyH, 6, look.body);
    c.FillRect(cx - bodyW / 2, top + bodyH - 6, bodyW, 3, look.trim);
    const float r = static_cast<float>(Scaled(9, s));
    // Places the chin 2 pixels below the top of the body, so no gap shows at the neck whatever the
    // size.
    const float hx = static_cast<float>(cx), hy = static_cast<float>(top) - r + 2;
    OutlinedEllipse(c, hx, hy, r, r, look.skin);
    c.FillRect(static_cast<int>(hx + r * 0.4f), static_cast<int>(hy - 1), 2, 3, kInk);
    DrawHat(c, look, hx, hy, r);
    const Point shoulder{static_cast<float>(cx + bodyW / 2 - 4), static_cast<float>(top + 6)};
    const Point hand{shoulder.x + 6, shoulder.y + 10};
    // The weapon goes down before the arm, so the arm's end covers the grip and the hand seems to
    // hold it.
    DrawWeapon(c, look, hand, p.swing);
    c.Line(shoulder, hand, 6, kInk);
    c.Line(shoulder, hand, 4, Shade(look.body, 200));
}

void DrawBeast(Canvas& c, const Look& look, const Pose& p) {
    const int s = look.size;
    const float cx = static_cast<float>(kCentre + p.dx), feet = static_cast<float>(kFeetRow + p.dy);
    const float rx = static_cast<float>(Scaled(22, s)), ry = static_cast<float>(Scaled(11, s));
    const float legH = static_cast<float>(Scaled(14, s));
    // The 3 sinks the body onto the legs. For the wolf, at size 90, ry is 9 and legH 12, so the
    // centre is 18 above the feet and the belly 9 above them.
    const float by = feet - legH - ry + 3;
    for (int k = 0; k < 4; ++k) {
        const float x =
            cx - rx * 0.7f + static_cast<float>(k) * rx * 0.45f + static_cast<float>(((k % 2) * 2 - 1) * p.legs * 3);
        c.Line({x, by}, {x, feet}, 6, kInk);
        c.Line({x, by}, {x, feet - 1}, 4, Shade(look.body, 170));
    }
    c.Line({cx - rx, by - 2}, {cx - rx - 12, by - 12 + static_cast<float>(p.swing * 2)}, 6, look.body);
    OutlinedEllipse(c, cx, by, rx, ry, look.body);
    c.FillEllipse(cx, by + ry * 0.4f, rx * 0.8f, ry * 0.4f, look.skin);
    // Only the head thrusts: 8 forward on the strike and 3 back on the wind up, on top of the
    // pose's own dx.
    const float lunge = p.swing == 2 ? 8.0f : p.swing == 1 ? -3.0f : 0.0f;
    const float hx = cx + rx * 0.9f + lunge, hy = by - ry * 0.9f;
    const float hr = static_cast<float>(Scaled(9, s));
    c.FillPolygon(
        {{hx - hr * 0.6f, hy - hr * 0.6f}, {hx - hr * 0.2f, hy - hr * 1.7f}, {hx + hr * 0.2f, hy - hr * 0.6f}}, kInk);
    OutlinedEllipse(c, hx, hy, hr, hr * 0.85f, look.body);
    OutlinedEllipse(c, hx + hr * 0.9f, hy + hr * 0.3f, hr * 0.6f, hr * 0.4f, look.skin);
    c.FillEllipse(hx + hr * 0.3f, hy - hr * 0.2f, 2, 2, look.trim);
    if (p.swing == 2)
        c.FillRect(static_cast<int>(hx + hr * 0.7f), static_cast<int>(hy + hr * 0.6f), 6, 2, Rgb(0xffffff));
}

SheetFrame Picture(const Look& look, const Pose& pose) {
    Canvas body(kCreatureSize, kCreatureSize);
    // Uses the fixed ground position, not the pose's offsets, so a hop or lunge reads as movement
    // away from the shadow.
    body.FillEllipse(static_cast<float>(kCentre), static_cast<float>(kFeetRow) + 1, 20, 4, Rgb(0x000000, 70));
    if (look.beast) DrawBeast(body, look, pose);
    else DrawFolk(body, look, pose);
    // The effects need a finished figure, as they work on the whole canvas, shadow included. Each
    // is skipped at its neutral value, so a resting pose comes out as drawn.
    if (pose.flash > 0) body.Tint(Rgb(0xff3030), pose.flash);
    if (pose.fall < 100) body.Squash(kFeetRow + 1, pose.fall);
    if (pose.grey > 0) body.Tint(Rgb(0x707070), pose.grey);
    if (pose.fade < 256) body.Fade(pose.fade);
    // The anchor takes kCreatureFeet itself, the ground's distance from the bottom edge, where the
    // drawing code uses kFeetRow, counted from the top. Every frame has the same anchor, so
    // movement comes from the drawing alone.
    return {body.image(), {static_cast<float>(kCentre), static_cast<float>(kCreatureFeet)}, std::nullopt};
}

SheetAnimation Animate(const std::string& kind, const Look& look, const std::string& action,
                       const std::vector<Pose>& poses, float fps, bool loop, std::vector<SheetEvent> events = {}) {
    SheetAnimation a;
    a.name = kind + "_" + action;
    a.fps = fps;
    a.loop = loop;
    a.events = std::move(events);
    for (const Pose& pose : poses) a.frames.push_back(Picture(look, pose));
    return a;
}

// ---- item icons: a 40-pixel picture of the piece on a plate tinted by its slot

struct ItemLook {
    std::string name;
    int kind;  // 0 helmet, 1 bow, 2 blade, 3 belt, 4 armour, 5 robe, 6 straw hat
    engine::Color32 colour;
    // Read only for kind 2; rows that omit it keep 100.
    int blade = 100;  // length of a blade, percent
};

// The one source for both the item names and the icons, which keeps the two in the same order. It
// is built on the first call and lives until the program ends, so references to it stay valid.
const std::vector<ItemLook>& ItemLooks() {
    static const std::vector<ItemLook> looks{
        {"helm_straw_hat", 6, Rgb(0xe5c76b)},    {"helm_knight", 0, Rgb(0xbdc3c7)},
        {"weapon_bow", 1, Rgb(0x8a5a2b)},        {"weapon_dagger", 2, Rgb(0xdfe6ee), 55},
        {"weapon_sand_sword", 2, Rgb(0xf5cba7)}, {"belt_bandit", 3, Rgb(0x6e2c00)},
        {"belt_monk", 3, Rgb(0xf4d03f)},         {"armor_leather", 4, Rgb(0xa0522d)},
        {"armor_chain_mail", 4, Rgb(0x95a5a6)},  {"armor_mage_robe", 5, Rgb(0x6c3483)},
    };
    return looks;
}

SheetAnimation ItemIcon(const ItemLook& look) {
    constexpr int size = 40;
    Canvas c(size, size);
    c.FillRoundRect(0, 0, size, size, 6, Rgb(0x2c2f3a));
    c.FillRoundRect(2, 2, size - 4, size - 4, 5, Rgb(0x3d4252));
    const engine::Color32 fill = look.colour;
    switch (look.kind) {
        case 0:
            OutlinedEllipse(c, 20, 21, 12, 10, fill);
            c.FillRect(8, 22, 24, 4, Shade(fill, 170));
            c.FillRect(19, 22, 3, 10, Shade(fill, 140));
            break;
        case 1: {
            std::vector<Point> bow;
            for (int k = -4; k <= 4; ++k) {
                const float s = static_cast<float>(k) / 4;
                bow.push_back({14 + 10 * (1 - s * s), 20 + 14 * s});
            }
            c.Polyline(bow, 5, kInk);
            c.Polyline(bow, 3, fill);
            c.Line({14, 6}, {14, 34}, 1, Rgb(0xeeeeee));
            break;
        }
        case 2: {
            // Multiplied before dividing, in integers: a dagger at 55 gives 1430 / 100 = 14 and
            // ends at (24, 16), while a full blade of 26 ends at (36, 4).
            const float len = static_cast<float>(26 * look.blade / 100);
            c.Line({10, 30}, {10 + len, 30 - len}, 6, kInk);
            c.Line({10, 30}, {10 + len, 30 - len}, 4, fill);
            // The guard is centred on the blade's start at (10, 30) and runs along the other
            // diagonal, so it crosses the blade at a right angle.
            c.Line({7, 27}, {13, 33}, 4, Rgb(0xd4a017));
            break;
        }
        case 3:
            c.FillRect(5, 16, 30, 9, kInk);
            c.FillRect(6, 17, 28, 7, fill);
            c.FillRect(16, 15, 8, 11, Rgb(0xd4a017));
            c.FillRect(18, 17, 4, 7, Shade(fill, 120));
            break;
        case 4:
        case 5:
            // Armour and robe share one cut; the robe's hem is 5 pixels lower, at 34 instead of
            // 29, with the ink one pixel beyond it.
            c.FillPolygon({{9, 9}, {31, 9}, {34, look.kind == 5 ? 35.0f : 30.0f}, {6, look.kind == 5 ? 35.0f : 30.0f}},
                          kInk);
            c.FillPolygon(
                {{10, 10}, {30, 10}, {32, look.kind == 5 ? 34.0f : 29.0f}, {8, look.kind == 5 ? 34.0f : 29.0f}}, fill);
            c.FillRect(17, 10, 6, 6, Shade(fill, 150));
            break;
        // Kind 6 arrives here, as would any number without a case of its own, so a new kind needs
        // its case or it shows up as a straw hat.
        default:
            c.FillEllipse(20, 24, 15, 5, fill);
            c.FillEllipse(20, 18, 8, 7, Shade(fill, 210));
            c.FillRect(12, 20, 16, 2, Rgb(0xc0392b));
            break;
    }
    SheetAnimation a;
    a.name = "item_" + look.name;
    a.frames.push_back({c.image(), {static_cast<float>(size / 2), static_cast<float>(size / 2)}, std::nullopt});
    return a;
}

}  // namespace

const std::vector<std::string>& CampaignCreatureKinds() {
    static const std::vector<std::string> kinds{
        "peasant",    "archer",      "scout",     "healer",        "footman",     "knight",
        "wolf",       "wulf_leader", "bandit",    "archer_bandit", "peon",        "orc",
        "arbalester", "paladin",     "schoolar",  "pyromancer",    "guard",       "golem",
        "fire_golem", "snow_golem",  "snow_wolf", "assasin",       "mage_arakin", "guardian_snow_sigurd"};
    return kinds;
}

std::vector<SheetAnimation> CampaignCreatureAnimations(const std::string& kind) {
    const Look look = LookOf(kind);
    std::vector<Pose> death;
    // Gives fall 100, 76, 52, 28, grey 0, 50, 100, 150 and fade 256, 232, 208, 184: the first
    // frame is the untouched figure and the last is flattened and grey but still partly visible.
    for (int k = 0; k < 4; ++k) death.push_back({.fall = 100 - 24 * k, .grey = 50 * k, .fade = 256 - 24 * k});
    std::vector<SheetAnimation> out;
    out.push_back(Animate(kind, look, "idle", {{}, {.dy = -1}}, 4, true));
    out.push_back(Animate(kind, look, "move", {{.legs = 1}, {.dy = -2}, {.legs = -1}, {.dy = -2}}, 8, true));
    // The strike is the third pose, index 2 counted from zero, and the "apply" event carries the
    // same number; keep them together when adding poses.
    out.push_back(Animate(kind, look, "attack",
                          {{}, {.dx = -2, .swing = 1}, {.dx = 5, .swing = 2}, {.dx = 3, .swing = 3}}, 8, false,
                          {{"apply", 2}}));
    out.push_back(Animate(kind, look, "damaged", {{.dx = -4, .flash = 150}, {.dx = 2, .flash = 60}}, 8, false));
    out.push_back(Animate(kind, look, "death", death, 8, false));
    out.push_back(Animate(kind, look, "rare", {{.dy = -4}, {.dy = -8, .swing = 1}, {.dy = -3}}, 6, false));
    // The inner braces stand for one resting pose. A bare {} would pass an empty list and leave
    // the icon without a frame.
    out.push_back(Animate(kind, look, "icon", {{}}, 0, false));
    return out;
}

const std::vector<std::string>& CampaignItems() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Names are stored without the "item_" prefix that ItemIcon puts on its pictures, so a
        // caller must add it to find an icon by name.
        for (const ItemLook& look : ItemLooks()) out.push_back(look.name);
        return out;
    }();
    return names;
}

std::vector<SheetAnimation> CampaignItemIcons() {
    std::vector<SheetAnimation> out;
    for (const ItemLook& look : ItemLooks()) out.push_back(ItemIcon(look));
    return out;
}

}  // namespace Kestrava::Tools
