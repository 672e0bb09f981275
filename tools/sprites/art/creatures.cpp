// Drawing the placeholder creatures pose by pose.
#include "tools/sprites/art/creatures.h"

#include <array>
#include <functional>
#include <stdexcept>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/pixel_font.h"

namespace Kestrava::Tools {
namespace {

// Rows from the top: the feet stand on this row, the shadow just below it.
constexpr int kFeetRow = kCreatureSize - kCreatureFeet;
// Also the x of every frame's origin, so dx moves the body against a fixed point.
constexpr int kCentre = kCreatureSize / 2;
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);

// One picture of a creature: where its body is and what it is doing.
struct Pose {
    // The defaults describe the creature standing at rest, so {} in a pose list is a neutral
    // frame. Designated initialisers must follow the order of these fields, or the lists in
    // MakeKind do not compile.
    int dx = 0, dy = 0;             // body offset (dy < 0 is up)
    int lean = 0;                   // upper body forward
    int legs = 0;                   // -1, 0, 1: stride
    // Used unchecked as an index by the knight (0 to 6) and the archer (0 to 5), so a new value
    // needs a new table entry there. The slime only tests for 1.
    int weapon = 0;                 // the creature's own weapon pose
    int width = 100, height = 100;  // the slime's squash and stretch, percent
    int flash = 0;                  // red hurt flash, 0..256
    int fall = 100;                 // death: height left, percent
    int grey = 0;                   // death: towards grey, 0..256
    int fade = 256;                 // alpha, 0..256
    bool sparkle = false;
};

using DrawBody = std::function<void(Canvas&, const Pose&)>;

void Outlined(Canvas& c, int x, int y, int w, int h, int r, engine::Color32 fill) {
    // The ink shape is two pixels larger on each side and goes first; the fill then covers all but
    // its rim. Adding 2 to the radius as well keeps the rim even around the corners. The finished
    // shape therefore reaches two pixels beyond the given rectangle.
    c.FillRoundRect(x - 2, y - 2, w + 4, h + 4, r + 2, kInk);
    c.FillRoundRect(x, y, w, h, r, fill);
}

void OutlinedEllipse(Canvas& c, float cx, float cy, float rx, float ry, engine::Color32 fill) {
    c.FillEllipse(cx, cy, rx + 2, ry + 2, kInk);
    c.FillEllipse(cx, cy, rx, ry, fill);
}

void Legs(Canvas& c, int cx, int feet, int stride, engine::Color32 colour) {
    for (int side : {-1, 1}) {
        // The stride moves the legs in opposite directions: 1 puts them at cx - 13 and cx + 6, -1
        // at cx - 7 and cx. In the closed position the second leg's outline covers the first leg's
        // last column, so the two still read apart.
        const int x = cx + (side < 0 ? -10 : 3) + side * stride * 3;
        c.FillRect(x - 1, feet - 17, 9, 18, kInk);
        c.FillRect(x, feet - 16, 7, 16, colour);
        // The lowest four rows are darkened to form a shoe.
        c.FillRect(x, feet - 4, 7, 4, Shade(colour, 160));
    }
}

void Sparkles(Canvas& c, int cx, int top) {
    const engine::Color32 gold = Rgb(0xffe066);
    for (const Point p : {Point{static_cast<float>(cx - 22), static_cast<float>(top + 6)},
                          Point{static_cast<float>(cx + 24), static_cast<float>(top)},
                          Point{static_cast<float>(cx + 2), static_cast<float>(top - 8)}}) {
        c.Line({p.x - 4, p.y}, {p.x + 4, p.y}, 2, gold);
        c.Line({p.x, p.y - 4}, {p.x, p.y + 4}, 2, gold);
    }
}

// ---- the knight: blue armour, a red shield on the back arm, a sword in front

void Knight(Canvas& c, const Pose& p) {
    // dy lifts the feet along with everything above them, whereas Picture draws the shadow at a
    // fixed row, which is what makes a jump visible. lean is added to the parts above the legs
    // only.
    const int cx = kCentre + p.dx, feet = kFeetRow + p.dy, lean = p.lean;
    // Sword tip relative to (cx, feet), indexed by the pose's weapon: 0 at rest, 1 and 2 drawn
    // back over the head, 3 thrust forward, 4 lower, 5 returning, 6 held high for the rare
    // animation.
    static constexpr std::array<Point, 7> kTips{
        {{22, -62}, {2, -70}, {-6, -66}, {44, -34}, {40, -18}, {30, -50}, {16, -76}}};
    Legs(c, cx, feet, p.legs, Rgb(0x3b3f4a));
    // The shield comes before the torso, which then covers its inner side and places it on the far
    // arm.
    OutlinedEllipse(c, static_cast<float>(cx - 15 + lean), static_cast<float>(feet - 30), 8, 11, Rgb(0xc0392b));
    c.FillEllipse(static_cast<float>(cx - 15 + lean), static_cast<float>(feet - 30), 3, 3, Rgb(0xf1c40f));
    Outlined(c, cx - 14 + lean, feet - 42, 28, 28, 6, Rgb(0x3a6fd8));
    c.FillRect(cx - 14 + lean, feet - 38, 28, 5, Rgb(0x5b8cf0));
    c.FillRect(cx - 14 + lean, feet - 20, 28, 3, Rgb(0x7a4a22));
    OutlinedEllipse(c, static_cast<float>(cx + lean), static_cast<float>(feet - 50), 10, 10, Rgb(0xf0c8a0));
    Outlined(c, cx - 11 + lean, feet - 62, 22, 11, 5, Rgb(0xa8b2bf));
    c.FillEllipse(static_cast<float>(cx - 2 + lean), static_cast<float>(feet - 65), 6, 3, Rgb(0xd84a3a));
    // The eye sits right of the middle, which makes the head face right.
    c.FillRect(cx + 4 + lean, feet - 52, 2, 3, kInk);

    const Point shoulder{static_cast<float>(cx + 8 + lean), static_cast<float>(feet - 36)};
    const Point hand{static_cast<float>(cx + 13 + lean), static_cast<float>(feet - 28)};
    // The tip ignores lean while the hand follows it, so leaning also turns the blade. In the
    // second attack pose (dx = -2, lean = -2, weapon 1) cx is 46, the hand is at (57, 52) and the
    // tip at (48, 10).
    const Point tip{static_cast<float>(cx) + kTips[static_cast<std::size_t>(p.weapon)].x,
                    static_cast<float>(feet) + kTips[static_cast<std::size_t>(p.weapon)].y};
    c.Line(hand, tip, 6, kInk);
    c.Line(hand, tip, 3, Rgb(0xdfe6ee));
    // The arm is drawn after the sword so that it overlaps the grip, and the hilt goes on top of
    // both.
    c.Line(shoulder, hand, 7, kInk);
    c.Line(shoulder, hand, 4, Rgb(0x2f5bb5));
    c.FillEllipse(hand.x, hand.y, 3, 3, Rgb(0xd4a017));
    if (p.sparkle) Sparkles(c, cx, feet - 78);
}

// ---- the archer: a green hood and tunic, a bow held in front

void Archer(Canvas& c, const Pose& p) {
    const int cx = kCentre + p.dx, feet = kFeetRow + p.dy, lean = p.lean;
    // weapon: 0 rest, 1 to 2 drawing the string, 3 loosed (the arrow far out), 4 after, 5 bow raised
    static constexpr std::array<int, 6> kPull{0, 5, 10, 0, 0, 0};
    Legs(c, cx, feet, p.legs, Rgb(0x5a4632));
    Outlined(c, cx - 12 + lean, feet - 40, 24, 26, 7, Rgb(0x3f9e4d));
    c.FillRect(cx - 12 + lean, feet - 22, 24, 3, Rgb(0x5a3a1c));
    OutlinedEllipse(c, static_cast<float>(cx + lean), static_cast<float>(feet - 48), 9, 9, Rgb(0xf0c8a0));
    // The last corner lies inside the outline of the other three and lifts the hood's front edge,
    // leaving the face open.
    c.FillPolygon({{static_cast<float>(cx - 12 + lean), static_cast<float>(feet - 46)},
                   {static_cast<float>(cx - 2 + lean), static_cast<float>(feet - 66)},
                   {static_cast<float>(cx + 11 + lean), static_cast<float>(feet - 50)},
                   {static_cast<float>(cx + 4 + lean), static_cast<float>(feet - 54)}},
                  Rgb(0x2e6b36));
    c.FillRect(cx + 4 + lean, feet - 49, 2, 3, kInk);

    const bool raised = p.weapon == 5;
    const float bx = static_cast<float>(cx + 18 + lean), by = static_cast<float>(feet - (raised ? 48 : 34));
    std::vector<Point> bow;
    // A parabola through nine points: the middle bulges 8 pixels forward and both ends return to
    // bx at by ± 20, exactly where the string is tied. Change the 20 here and in the string
    // together.
    for (int k = -4; k <= 4; ++k) {
        const float t = static_cast<float>(k) / 4;
        bow.push_back({bx + 8 * (1 - t * t), by + 20 * t});
    }
    c.Polyline(bow, 5, kInk);
    c.Polyline(bow, 3, Rgb(0x8a5a2b));
    const float pull = static_cast<float>(kPull[static_cast<std::size_t>(p.weapon)]);
    c.Polyline({{bx, by - 20}, {bx - pull, by}, {bx, by + 20}}, 1, Rgb(0xeeeeee));
    auto arrow = [&c](float from, float to, float y) {
        c.Line({from, y}, {to, y}, 2, Rgb(0x6b4a2a));
        c.FillPolygon({{to, y - 4}, {to + 7, y}, {to, y + 4}}, Rgb(0x9aa4b0));
        c.FillPolygon({{from, y - 3}, {from + 5, y}, {from, y + 3}}, Rgb(0xe8e8e8));
    };
    // An arrow is on the string only while it is pulled. With weapon 2 it starts 10 pixels behind
    // the bow, at the string's corner.
    if (pull > 0) arrow(bx - pull, bx + 12, by);
    // The loosed arrow has a fixed place on the canvas, whatever dx and lean are: the shaft runs
    // from 66 to 87 and the head ends at 94, just inside the 96-pixel picture.
    if (p.weapon == 3) arrow(static_cast<float>(kCreatureSize - 30), static_cast<float>(kCreatureSize - 9), by);
    // The arm ends at the string's corner, so it follows both the pull and a raised bow.
    c.Line({static_cast<float>(cx + 6 + lean), static_cast<float>(feet - 34)}, {bx - pull, by}, 5, Rgb(0x2e7a3a));
    if (p.sparkle) Sparkles(c, cx, feet - 76);
}

// ---- the slime: a purple blob with eyes, all squash and stretch

void Slime(Canvas& c, const Pose& p) {
    // The radii are cut to whole pixels: width 116 gives 2784 / 100 = 27 and height 78 gives 1404
    // / 100 = 14.
    const float rx = static_cast<float>(24 * p.width / 100), ry = static_cast<float>(18 * p.height / 100);
    // The centre lies one radius above the feet row, so squashing and stretching leave the
    // underside on the ground. With ry = 14 and dy = 0, cy is 66.
    const float cx = static_cast<float>(kCentre + p.dx), cy = static_cast<float>(kFeetRow + p.dy) - ry;
    OutlinedEllipse(c, cx, cy, rx, ry, Rgb(0x8e44ad));
    c.FillEllipse(cx, cy + ry * 0.45f, rx * 0.8f, ry * 0.35f, Rgb(0x6c3483));
    c.FillEllipse(cx - rx * 0.45f, cy - ry * 0.45f, 6, 4, Rgb(0xffffff, 150));
    // The eyes are placed as fractions of the radii and move with the squash, but keep their own
    // size; the pupils are shifted to the right, the way it faces.
    for (float ex : {cx + rx * 0.2f, cx + rx * 0.6f}) {
        c.FillEllipse(ex, cy - ry * 0.2f, 4, 5, Rgb(0xffffff));
        c.FillEllipse(ex + 1.5f, cy - ry * 0.15f, 2, 3, kInk);
    }
    if (p.weapon == 1) c.FillEllipse(cx + rx * 0.55f, cy + ry * 0.3f, 5, 3, Rgb(0x3a1240));  // a wide-open mouth
    if (p.sparkle) Sparkles(c, static_cast<int>(cx), static_cast<int>(cy - ry - 14));
}

// MakeKind fills this by position, and the four pose lists share one type, so swapping two of them
// would still compile. The hurt and death poses are missing here because CreatureAnimations uses
// the same ones for every kind.
struct Kind {
    std::string name;
    std::string label;
    DrawBody draw;
    std::vector<Pose> attack;
    std::vector<Pose> move;
    std::vector<Pose> rare;
    std::vector<Pose> idle;
};

std::vector<Pose> Offsets(std::initializer_list<int> dys) {
    std::vector<Pose> out;
    for (int dy : dys) out.push_back(Pose{.dy = dy});
    return out;
}

// Entry 3 of each attack list, counted from zero, has to be the blow, because CreatureAnimations
// ties "apply" to that number for all kinds.
Kind MakeKind(const std::string& name) {
    if (name == "knight")
        return {name,
                "KNIGHT",
                Knight,
                {{},
                 {.dx = -2, .lean = -2, .weapon = 1},
                 {.dx = -4, .lean = -3, .weapon = 2},
                 {.dx = 6, .lean = 4, .weapon = 3},
                 {.dx = 5, .lean = 3, .weapon = 4},
                 {.dx = 2, .lean = 1, .weapon = 5}},
                {{.legs = 1}, {.dy = -2}, {.legs = -1}, {.dy = -2}},
                {{},
                 {.dy = -4, .weapon = 6},
                 {.dy = -10, .weapon = 6, .sparkle = true},
                 {.dy = -12, .weapon = 6, .sparkle = true},
                 {.dy = -6, .weapon = 6},
                 {}},
                Offsets({0, -1, -2, -1})};
    // The string is pulled 5 and then 10 pixels before entry 3 lets the arrow go.
    if (name == "archer")
        return {name,
                "ARCHER",
                Archer,
                {{},
                 {.lean = -1, .weapon = 1},
                 {.dx = -2, .lean = -2, .weapon = 2},
                 {.dx = 1, .weapon = 3},
                 {.weapon = 4},
                 {}},
                {{.legs = 1}, {.dy = -2}, {.legs = -1}, {.dy = -2}},
                {{},
                 {.dy = -3, .weapon = 5},
                 {.dy = -8, .weapon = 5, .sparkle = true},
                 {.dy = -10, .weapon = 5, .sparkle = true},
                 {.dy = -5, .weapon = 5},
                 {}},
                Offsets({0, -1, -1, 0})};
    // In the move list a wide body is low (108 × 92) and a narrow one tall (92 × 112), so the blob
    // seems to keep its volume. Weapon 1 opens the mouth for the two middle attack poses.
    if (name == "slime")
        return {name,
                "SLIME",
                Slime,
                {{},
                 {.width = 116, .height = 78},
                 {.weapon = 1, .width = 124, .height = 68},
                 {.dx = 12, .weapon = 1, .width = 126, .height = 86},
                 {.dx = 8, .width = 112, .height = 94},
                 {.dx = 3}},
                {{.width = 108, .height = 92},
                 {.dy = -6, .width = 92, .height = 112},
                 {.dy = -8, .width = 96, .height = 106},
                 {.dy = -3, .width = 104, .height = 96}},
                {{.width = 112, .height = 88},
                 {.dy = -6, .width = 86, .height = 124},
                 {.dy = -14, .width = 90, .height = 118, .sparkle = true},
                 {.dy = -16, .width = 94, .height = 112, .sparkle = true},
                 {.dy = -6, .width = 104, .height = 100},
                 {.width = 114, .height = 86}},
                {{}, {.width = 104, .height = 95}, {.width = 108, .height = 90}, {.width = 104, .height = 95}}};
    throw std::invalid_argument("unknown creature kind " + name);
}

SheetFrame Picture(const Kind& kind, const Pose& pose) {
    Canvas body(kCreatureSize, kCreatureSize);
    // The shadow is laid down before the body and takes no dx or dy. The colour and squash steps
    // below work on the whole canvas, so they change it too.
    body.FillEllipse(static_cast<float>(kCentre), static_cast<float>(kFeetRow) + 1, 20, 4, Rgb(0x000000, 70));
    kind.draw(body, pose);
    if (pose.flash > 0) body.Tint(Rgb(0xff3030), pose.flash);
    // Row 81 is the shadow's middle: the body sinks towards it and the rows below stay as they
    // are.
    if (pose.fall < 100) body.Squash(kFeetRow + 1, pose.fall);
    if (pose.grey > 0) body.Tint(Rgb(0x707070), pose.grey);
    if (pose.fade < 256) body.Fade(pose.fade);

    // The origin counts up from the lower left while the canvas counts rows down, so 16 here is
    // the same height as row 80.
    return {body.image(), {static_cast<float>(kCentre), static_cast<float>(kCreatureFeet)}, std::nullopt};
}

// The name on a dark plate, its origin at the middle of its top edge so that it hangs below the feet. It is
// a picture of its own: a creature that faces left is mirrored, and its name must not be.
SheetAnimation Nameplate(const Kind& kind) {
    const int width = PixelFont::Width(kind.label) + 8, height = PixelFont::GlyphHeight + 5;
    Canvas plate(width, height);
    plate.FillRoundRect(0, 0, width, height, 3, Rgb(0x1b1f2a, 200));
    PixelFont::DrawCentred(plate, kind.label, width / 2, 2, 1, Rgb(0xffffff), kInk);
    SheetAnimation a;
    a.name = kind.name + "_name";
    // Measured from the bottom, the full height is the top edge.
    a.frames.push_back({plate.image(), {static_cast<float>(width / 2), static_cast<float>(height)}, std::nullopt});
    return a;
}

SheetAnimation Animate(const Kind& kind, const std::string& action, const std::vector<Pose>& poses, float fps,
                       bool loop, std::vector<SheetEvent> events = {}) {
    SheetAnimation a;
    a.name = kind.name + "_" + action;
    a.fps = fps;
    a.loop = loop;
    a.events = std::move(events);
    // One frame per pose in list order, so a position in the list is also the frame number an
    // event refers to.
    for (const Pose& pose : poses) a.frames.push_back(Picture(kind, pose));
    return a;
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. Each name
// needs a branch in MakeKind, which throws for others.
const std::vector<std::string>& CreatureKinds() {
    static const std::vector<std::string> kinds{"knight", "archer", "slime"};
    return kinds;
}

std::vector<SheetAnimation> CreatureAnimations(const std::string& name) {
    const Kind kind = MakeKind(name);
    const std::vector<Pose> hurt{{.dx = -4, .flash = 150}, {.dx = 3, .flash = 80}, {}};
    std::vector<Pose> death;
    // Starts as the neutral pose and ends at k = 4 with 24 percent height, grey 160 and alpha 184.
    // The height is the limit on adding frames: k = 5 leaves 5 percent, and k = 6 would be
    // negative, which Squash turns into an empty picture above the ground.
    for (int k = 0; k < 5; ++k) death.push_back({.fall = 100 - 19 * k, .grey = 40 * k, .fade = 256 - 18 * k});
    std::vector<SheetAnimation> out;
    out.push_back(Animate(kind, "idle", kind.idle, 6, true));
    out.push_back(Animate(kind, "move", kind.move, 8, true));
    // At 10 frames a second, frame 3 comes 0.3 seconds into the attack.
    out.push_back(Animate(kind, "attack", kind.attack, 10, false, {{"apply", 3}}));
    out.push_back(Animate(kind, "damaged", hurt, 10, false));
    out.push_back(Animate(kind, "death", death, 8, false));
    out.push_back(Animate(kind, "rare", kind.rare, 8, false));
    out.push_back(Nameplate(kind));
    return out;
}

}  // namespace Kestrava::Tools
