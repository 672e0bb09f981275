// Drawing the shops' pictures from rounded rectangles, ellipses and polygons.
#include "tools/sprites/art/shop_art.h"

#include <string>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/pixel_font.h"

namespace Kestrava::Tools {
namespace {

// Paints the shops' windows, cards, buttons and map pictures in code, each on its own canvas. The
// drawing functions work from back to front, so a shape covers those before it and the order of
// calls matters. ShopAnimations then passes every finished canvas to Still, which wraps it as a
// one-frame animation with a name and a pivot. The drawings share only the colours below, so one
// can be changed without touching the rest.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kWood = Rgb(0x8a5a2b);
constexpr engine::Color32 kParchment = Rgb(0xeedcb3);
constexpr engine::Color32 kGold = Rgb(0xe8b830);

// A negative pivotY stands for the middle of the picture, so a pivot above the top edge cannot be
// asked for. The halves are whole-number divisions: a 150 x 64 picture gets (75, 32).
SheetAnimation Still(std::string name, const Canvas& picture, float pivotY = -1) {
    SheetAnimation a;
    a.name = std::move(name);
    const float y = pivotY < 0 ? static_cast<float>(picture.height() / 2) : pivotY;
    a.frames.push_back({picture.image(), {static_cast<float>(picture.width() / 2), y}, std::nullopt});
    return a;
}

// The window: a wooden frame round a dark cloth, a title board on top and a gold plate below. It is 460 high,
// centred: the title board's middle lies 182 above the centre and the gold plate's 203 below.
Canvas Back(int width) {
    // The title board covers rows 20 to 76, so its middle is 48, which is 182 above the centre at
    // 230. The plate covers 412 to 454, so its middle is 433, which is 203 below.
    const int height = 460;
    Canvas c(width, height);
    c.FillRoundRect(0, 30, width, height - 30, 24, kInk);
    // An inset of 3 on each side takes 6 off the width and height, and the smaller radius keeps
    // the rim even round the corners. The other nested shapes follow the same pattern.
    c.FillRoundRect(3, 33, width - 6, height - 36, 22, kWood);
    c.FillRoundRect(12, 42, width - 24, height - 54, 14, kInk);
    c.FillRoundRect(14, 44, width - 28, height - 58, 12, Rgb(0x2b2233, 248));
    c.FillRoundRect(28, 84, width - 56, 5, 2, Rgb(0x4a3d55));
    // The title board.
    c.FillRoundRect(width / 2 - 150, 20, 300, 56, 14, kInk);
    c.FillRoundRect(width / 2 - 147, 23, 294, 50, 12, Rgb(0xa8743a));
    c.FillRoundRect(width / 2 - 140, 28, 280, 12, 6, Rgb(0xc89458));
    // The gold plate.
    c.FillRoundRect(width / 2 - 110, height - 48, 220, 42, 12, kInk);
    c.FillRoundRect(width / 2 - 107, height - 45, 214, 36, 10, Rgb(0x3e3348));
    // The .0f keeps the subtraction in floating point, since a plain int from width would be a
    // narrowing conversion inside the braces. At width 640 the studs sit at 24 and 616.
    for (const Point p :
         {Point{24, 54}, Point{width - 24.0f, 54}, Point{24, height - 24.0f}, Point{width - 24.0f, height - 24.0f}})
        c.FillEllipse(p.x, p.y, 5, 5, Rgb(0xc89458));
    return c;
}

// An offer's card: parchment in a thin frame, with a dark band where the comment goes.
Canvas Card() {
    Canvas c(180, 280);
    c.FillRoundRect(0, 0, 180, 280, 16, kInk);
    c.FillRoundRect(3, 3, 174, 274, 14, Rgb(0xb08850));
    c.FillRoundRect(8, 8, 164, 264, 11, kParchment);
    c.FillRoundRect(14, 14, 152, 150, 9, Rgb(0xdcc596));
    // The band ends at row 206, which leaves bare parchment down to row 272.
    c.FillRoundRect(14, 172, 152, 34, 8, Rgb(0x5a4630));
    return c;
}

Canvas SoldOut() {
    Canvas c(150, 64);
    // Dark and light shapes alternate, each inset further, so they read as two rings round the
    // plate.
    c.FillRoundRect(0, 0, 150, 64, 12, Rgb(0x7a1f1f));
    c.FillRoundRect(5, 5, 140, 54, 9, Rgb(0xc0392b));
    c.FillRoundRect(10, 10, 130, 44, 7, Rgb(0x7a1f1f));
    c.FillRoundRect(13, 13, 124, 38, 6, Rgb(0xd9534f));
    c.Line({30, 32}, {120, 32}, 6, Rgb(0x7a1f1f));
    return c;
}

enum class Look { Normal, Pressed, Disabled };

Canvas BuyButton(Look look) {
    Canvas c(150, 52);
    engine::Color32 face = look == Look::Disabled ? Rgb(0x7f8790) : Rgb(0x3f9b4a);
    if (look == Look::Pressed) face = Shade(face, 200);
    // The lifted face covers rows 1 to 47 with its shadow showing below, down to row 51. Pressed,
    // it drops to rows 4 to 50 and has no shadow. The canvas size is the same in every state, so
    // swapping pictures does not shift the button.
    const int top = look == Look::Pressed ? 4 : 1;
    if (look != Look::Pressed) c.FillRoundRect(2, 6, 146, 45, 13, Rgb(0x000000, 90));
    c.FillRoundRect(0, top, 150, 46, 13, kInk);
    c.FillRoundRect(2, top + 2, 146, 42, 11, face);
    c.FillRoundRect(8, top + 5, 134, 13, 6, Mix(face, Rgb(0xffffff), look == Look::Pressed ? 40 : 90));
    return c;
}

// A round button with a glyph of the pixel font.
Canvas RoundButton(const char* glyph, engine::Color32 face, bool pressed) {
    Canvas c(48, 48);
    if (pressed) face = Shade(face, 200);
    // The shadow reaches row 47, one past the dark rim at 46. Pressing only changes the colour and
    // weakens this shadow, while the face stays where it is.
    c.FillEllipse(24, 26, 22, 21, Rgb(0x000000, pressed ? 40 : 90));
    c.FillEllipse(24, 24, 22, 22, kInk);
    c.FillEllipse(24, 24, 19, 19, face);
    c.FillEllipse(24, 17, 12, 6, Mix(face, Rgb(0xffffff), 80));
    // A letter at scale 2 is 10 x 14, so a top of 17 puts its middle at row 24, the centre of the
    // button.
    PixelFont::DrawCentred(c, glyph, 24, 17, 2, Rgb(0xffffff), kInk);
    return c;
}

// The map's stall: a striped awning over a counter.
Canvas Stall() {
    Canvas c(60, 54);
    c.FillRect(8, 26, 44, 24, kInk);
    c.FillRect(10, 28, 40, 21, Rgb(0xa1887f));
    c.FillRect(14, 34, 32, 6, Rgb(0x6d4c41));
    // The awning comes after the counter because it hangs over the counter's top two rows. This
    // dark shape is also the outline of the stripes.
    c.FillPolygon({{2, 28}, {10, 6}, {50, 6}, {58, 28}}, kInk);
    // Stripes alternate red and white, starting with red. Along the top they run from 11 to 20, 21
    // to 30 and so on, leaving one dark pixel between neighbours.
    for (int i = 0; i < 4; ++i) {
        const float x = 10 + static_cast<float>(i) * 10;
        c.FillPolygon({{x + 0.5f * static_cast<float>(i) - 6, 26},
                       {x + 1, 8},
                       {x + 10, 8},
                       {x + 4 + 0.5f * static_cast<float>(i), 26}},
                      i % 2 ? Rgb(0xfdfefe) : Rgb(0xc0392b));
    }
    c.FillEllipse(30, 40, 5, 3, kGold);
    return c;
}

Canvas Accent() {
    Canvas c(96, 64);
    // The ellipses shrink while their alpha rises from 70 to 110, which makes a glow that fades
    // outwards.
    c.FillEllipse(48, 32, 46, 30, Rgb(0xffe08a, 70));
    c.FillEllipse(48, 32, 34, 22, Rgb(0xffe08a, 90));
    c.FillEllipse(48, 32, 22, 14, Rgb(0xfff3c4, 110));
    return c;
}

// A purse with a coin on it; its pivot is its bottom, so it bobs from there.
Canvas Purse() {
    Canvas c(36, 40);
    c.FillEllipse(18, 26, 15, 13, kInk);
    c.FillEllipse(18, 26, 13, 11, Rgb(0x8e5a2c));
    c.FillPolygon({{10, 12}, {26, 12}, {22, 18}, {14, 18}}, kInk);
    // The cloth covers the dark neck only down to row 14, and what remains below it looks like the
    // tied string.
    c.FillRect(12, 6, 12, 8, Rgb(0x8e5a2c));
    c.FillEllipse(18, 28, 6, 6, kGold);
    return c;
}

}  // namespace

std::vector<SheetAnimation> ShopAnimations() {
    std::vector<SheetAnimation> out;
    out.push_back(Still("back", Back(640)));
    out.push_back(Still("back2", Back(840)));
    out.push_back(Still("slot_card", Card()));
    out.push_back(Still("sold_out", SoldOut()));
    out.push_back(Still("buy", BuyButton(Look::Normal)));
    out.push_back(Still("buy_tap", BuyButton(Look::Pressed)));
    out.push_back(Still("buy_disabled", BuyButton(Look::Disabled)));
    // Both states must be given the same colour, because RoundButton works out the pressed shade
    // itself.
    out.push_back(Still("info", RoundButton("I", Rgb(0x2e6da4), false)));
    out.push_back(Still("info_tap", RoundButton("I", Rgb(0x2e6da4), true)));
    out.push_back(Still("close", RoundButton("X", Rgb(0xb03a2e), false)));
    out.push_back(Still("close_tap", RoundButton("X", Rgb(0xb03a2e), true)));
    out.push_back(Still("icon_shop", Stall()));
    out.push_back(Still("accent", Accent()));
    // The 40 is the height of the purse's canvas, so the two have to change together.
    out.push_back(Still("marker", Purse(), 40));
    return out;
}

}  // namespace Kestrava::Tools
