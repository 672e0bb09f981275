// Drawing the pad's button glyphs.
#include "tools/sprites/art/gamepad_art.h"

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/interface_art.h"
#include "tools/sprites/art/pixel_font.h"

namespace Kestrava::Tools {
namespace {

// Paints two button shapes, a disc and a pill, by layering fills from the shadow up, and returns
// them as named single-frame animations. GamepadGlyphAnimations supplies the colours and captions,
// each painter returns a finished canvas, and Still wraps it. No canvas is shared between glyphs.
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);
constexpr engine::Color32 kLetter = Rgb(0xffffff);

// A round face button, 40 × 40, with its letter.
Canvas FaceButton(engine::Color32 colour, std::string_view letter) {
    Canvas c(40, 40);
    // The shadow lies one pixel lower than the disc and has to go down first, because later fills
    // cover earlier ones.
    c.FillEllipse(20, 21, 19, 19, Rgb(0x000000, 90));
    c.FillEllipse(20, 20, 19, 19, kInk);
    c.FillEllipse(20, 20, 16, 16, colour);
    c.FillEllipse(15, 13, 6, 3, Rgb(0xffffff, 70));
    PixelFont::DrawCentred(c, letter, 20, 13, 2, kLetter, kInk);
    return c;
}

// A shoulder, trigger or menu button, 56 × 32, with its name.
Canvas PillButton(std::string_view name) {
    Canvas c(56, 32);
    // Starting at y 2 with height 30, the shadow ends at the canvas bottom and shows two pixels
    // below the body.
    c.FillRoundRect(0, 2, 56, 30, 12, Rgb(0x000000, 90));
    c.FillRoundRect(0, 0, 56, 30, 12, kInk);
    c.FillRoundRect(3, 3, 50, 24, 10, Rgb(0x5a6678));
    PixelFont::DrawCentred(c, name, 28, 8, 2, kLetter, kInk);
    return c;
}

}  // namespace

std::vector<SheetAnimation> GamepadGlyphAnimations() {
    return {Still("pad_act", FaceButton(Rgb(0x3fa34d), "A")),
            Still("pad_cancel", FaceButton(Rgb(0xc8413a), "B")),
            Still("pad_special", FaceButton(Rgb(0x3a6fd8), "X")),
            Still("pad_special_up", FaceButton(Rgb(0xd8a930), "Y")),
            Still("pad_lb", PillButton("LB")),
            Still("pad_rb", PillButton("RB")),
            Still("pad_lt", PillButton("LT")),
            Still("pad_rt", PillButton("RT")),
            Still("pad_select", PillButton("SEL")),
            Still("pad_start", PillButton("GO"))};
}

}  // namespace Kestrava::Tools
