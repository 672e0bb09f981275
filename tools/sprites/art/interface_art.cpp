// Drawing the placeholder interface pictures.
#include "tools/sprites/art/interface_art.h"

#include <string>
#include <utility>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/art/pixel_font.h"

namespace Kestrava::Tools {
namespace {

// Draws interface pictures and also provides the pieces other art files build on: Still and
// CentredFrame to wrap a canvas, and Button, Star and WindowPanel as ready-made shapes. Those sit
// outside the unnamed namespaces, and the painters inside them serve this file alone. Each public
// list function paints its canvases, wraps them as single-frame animations and returns them by
// value. Pressed and disabled looks are separate pictures whose names end in "_tap" and
// "_disabled".
constexpr engine::Color32 kInk = Rgb(0x1b1f2a);

}  // namespace

// Pairs the picture with its centre point. The halving is done on integers before the cast, so the
// point falls on a whole pixel: a width of 45 gives 22, not 22.5. The optional borders are passed
// on as they are.
SheetFrame CentredFrame(const Canvas& picture, std::optional<Borders> nineSlice) {
    return {picture.image(),
            {static_cast<float>(picture.width() / 2), static_cast<float>(picture.height() / 2)},
            nineSlice};
}

// Wraps one canvas as an animation of a single frame under the given name.
SheetAnimation Still(std::string name, const Canvas& picture, std::optional<Borders> nineSlice) {
    SheetAnimation a;
    a.name = std::move(name);
    a.frames.push_back(CentredFrame(picture, nineSlice));
    return a;
}

// ---- buttons: 160 × 56 (or wider), the face lifted 3 pixels over its shadow until pressed

Canvas Button(const std::string& label, engine::Color32 colour, ButtonState state, int width) {
    Canvas c(width, 56);
    const bool pressed = state == ButtonState::Pressed;
    if (state == ButtonState::Disabled) colour = Rgb(0x7f8790);
    if (pressed) colour = Shade(colour, 200);
    // The face, its highlight and the label are all placed from top, so they sink together by
    // three pixels when pressed. The shadow is then left out, and a disabled button stays raised
    // and keeps it.
    const int top = pressed ? 5 : 2;
    if (!pressed) c.FillRoundRect(2, 7, width - 4, 48, 14, Rgb(0x000000, 90));
    c.FillRoundRect(0, top, width, 48, 14, kInk);
    c.FillRoundRect(2, top + 2, width - 4, 44, 12, colour);
    // Mixed after colour has been adjusted, so the gloss suits the state, and weaker when pressed.
    // It is width - 16 wide, so a button must be wider than that.
    c.FillRoundRect(8, top + 5, width - 16, 15, 7, Mix(colour, Rgb(0xffffff), pressed ? 40 : 90));
    const engine::Color32 text = state == ButtonState::Disabled ? Rgb(0xc8ccd2) : Rgb(0xffffff);
    PixelFont::DrawCentred(c, label, width / 2, top + 17, 2, text, kInk);
    return c;
}

namespace {

// ---- icons: 48 × 48

Canvas Coin() {
    Canvas c(48, 48);
    c.FillEllipse(24, 24, 21, 21, kInk);
    c.FillEllipse(24, 24, 19, 19, Rgb(0xe8b830));
    c.FillEllipse(24, 24, 14, 14, Rgb(0xc8961e));
    c.FillEllipse(24, 24, 12, 12, Rgb(0xf3cd50));
    PixelFont::DrawCentred(c, "G", 24, 17, 2, Rgb(0x8a5a10), Rgb(0xfff0b0));
    return c;
}

Canvas Heart() {
    Canvas c(48, 48);
    // One outline serves both layers: with grow 2 the lobes have radius 12 and the point reaches y
    // 45, with grow 0 they are 10 and 43. The ink layer must come first, or it would cover the
    // red.
    auto shape = [&c](float grow, engine::Color32 colour) {
        c.FillEllipse(15, 17, 10 + grow, 10 + grow, colour);
        c.FillEllipse(33, 17, 10 + grow, 10 + grow, colour);
        c.FillPolygon({{5 - grow, 20}, {43 + grow, 20}, {24, 43 + grow}}, colour);
    };
    shape(2, kInk);
    shape(0, Rgb(0xe0404a));
    c.FillEllipse(14, 14, 4, 3, Rgb(0xffffff, 160));
    return c;
}

Canvas Sword() {
    Canvas c(48, 48);
    c.Line({10, 38}, {38, 10}, 8, kInk);
    c.Line({12, 36}, {37, 11}, 4, Rgb(0xdfe6ee));
    c.Line({8, 28}, {20, 40}, 7, kInk);
    c.Line({9, 29}, {19, 39}, 4, Rgb(0xd4a017));
    c.Line({5, 43}, {12, 36}, 6, Rgb(0x6b4a2a));
    return c;
}

}  // namespace

// A ten-cornered star on a 48 × 48 canvas. The ink stroke is centred on the edge and the fill then
// covers its inner half, leaving about two pixels of outline outside. The extra line joins the
// last corner to the first, which Polyline leaves open.
Canvas Star() {
    Canvas c(48, 48);
    const std::vector<Point> star{{24, 3},  {29.3f, 16.7f}, {44, 17.5f},    {32.6f, 26.8f}, {36.3f, 41},
                                  {24, 33}, {11.7f, 41},    {15.4f, 26.8f}, {4, 17.5f},     {18.7f, 16.7f}};
    c.Polyline(star, 4, kInk);
    c.Line(star.back(), star.front(), 4, kInk);
    c.FillPolygon(star, Rgb(0xffd84a));
    c.FillEllipse(24, 24, 5, 5, Rgb(0xfff3b0));
    return c;
}

namespace {

// ---- tiles: a pointy-topped hex, 96 × 110

Canvas Hex(engine::Color32 fill, engine::Color32 rim) {
    Canvas c(96, 110);
    // Gives the hex corners moved inwards by inset, with the side corners moving half as far
    // vertically. For inset 4 the top corner goes from (48, 2) to (48, 6) and the upper right one
    // from (93, 28) to (89, 30). Rim, fill and lighter middle are the same shape at insets 0, 4
    // and 14.
    auto hex = [](float inset) {
        return std::vector<Point>{{48, 2 + inset},   {93 - inset, 28 + inset / 2}, {93 - inset, 82 - inset / 2},
                                  {48, 108 - inset}, {3 + inset, 82 - inset / 2},  {3 + inset, 28 + inset / 2}};
    };
    c.FillPolygon(hex(0), rim);
    c.FillPolygon(hex(4), fill);
    c.FillPolygon(hex(14), Mix(fill, Rgb(0xffffff), 30));
    return c;
}

// ---- panels: 96 × 96 with 24-pixel borders that keep their size when stretched

Canvas Panel(engine::Color32 frame, engine::Color32 fill) {
    Canvas c(96, 96);
    c.FillRoundRect(0, 0, 96, 96, 18, kInk);
    c.FillRoundRect(2, 2, 92, 92, 16, frame);
    c.FillRoundRect(7, 7, 82, 82, 12, kInk);
    c.FillRoundRect(9, 9, 78, 78, 10, fill);
    // The studs reach from 9 to 15 pixels in from the edges and the outer corner radius is 18, so
    // both lie inside the 24-pixel borders. Details that must not stretch have to stay within
    // them.
    for (const Point p : {Point{12, 12}, Point{84, 12}, Point{12, 84}, Point{84, 84}})
        c.FillEllipse(p.x, p.y, 3, 3, frame);
    return c;
}

// ---- windows: framed panels of a fixed size, a tooltip bubble whose tail points down and to the left

}  // namespace

// Paints a framed panel at its final size, which is why its callers pass no nine-slice borders.
// The highlight is w - 48 wide, so the panel has to be wider than 48; the narrowest one here is
// 120.
Canvas WindowPanel(int w, int h, engine::Color32 frame, engine::Color32 fill) {
    Canvas c(w, h);
    c.FillRoundRect(0, 0, w, h, 22, kInk);
    c.FillRoundRect(3, 3, w - 6, h - 6, 20, frame);
    c.FillRoundRect(10, 10, w - 20, h - 20, 14, kInk);
    c.FillRoundRect(12, 12, w - 24, h - 24, 12, fill);
    c.FillRoundRect(24, 20, w - 48, 6, 3, Mix(fill, Rgb(0xffffff), 50));
    // The float literals matter: an int expression such as w - 16 inside these braces would be a
    // narrowing conversion and would not compile.
    for (const Point p : {Point{16, 16}, Point{w - 16.0f, 16}, Point{16, h - 16.0f}, Point{w - 16.0f, h - 16.0f}})
        c.FillEllipse(p.x, p.y, 4, 4, frame);
    return c;
}

namespace {

Canvas Bubble() {
    Canvas c(240, 112);
    const std::vector<Point> tail{{18, 78}, {58, 78}, {4, 110}};
    c.FillPolygon({{14, 74}, {64, 74}, {0, 112}}, kInk);
    c.FillRoundRect(12, 0, 228, 84, 16, kInk);
    c.FillRoundRect(14, 2, 224, 80, 14, Rgb(0xfff4d6));
    // The light tail goes last. It begins at y 78, above the bubble's bottom ink line at 82 to 84,
    // and so opens that line where the tail joins the body.
    c.FillPolygon(tail, Rgb(0xfff4d6));
    return c;
}

// ---- settings: a round close button, arrows, volume bars and the difficulty tick

Canvas CloseButton(ButtonState state) {
    Canvas c(52, 52);
    const bool pressed = state == ButtonState::Pressed;
    engine::Color32 colour = state == ButtonState::Disabled ? Rgb(0x7f8790) : Rgb(0xc0504a);
    if (pressed) colour = Shade(colour, 200);
    // Disc and cross both hang on cy and drop two pixels when pressed. The shadow, whose lower
    // edge touches the canvas bottom at 52, is drawn only while the button is up.
    const float cy = pressed ? 27 : 25;
    if (!pressed) c.FillEllipse(26, 28, 24, 24, Rgb(0x000000, 90));
    c.FillEllipse(26, cy, 24, 24, kInk);
    c.FillEllipse(26, cy, 21, 21, colour);
    c.Line({17, cy - 9}, {35, cy + 9}, 6, Rgb(0xffffff));
    c.Line({35, cy - 9}, {17, cy + 9}, 6, Rgb(0xffffff));
    return c;
}

Canvas Arrow(bool right, ButtonState state) {
    Canvas c(48, 52);
    const bool pressed = state == ButtonState::Pressed;
    engine::Color32 colour = state == ButtonState::Disabled ? Rgb(0x7f8790) : Rgb(0xd4a52a);
    if (pressed) colour = Shade(colour, 200);
    const float y = pressed ? 28 : 25;
    // Returns the triangle enlarged by grow, so the ink copy with grow 2 sticks out round the
    // coloured one. Left mirrors right about x 24: tip 44 becomes 4 and back 8 becomes 40.
    auto shape = [right, y](float grow) {
        const float tip = right ? 44 + grow : 4 - grow, back = right ? 8 - grow : 40 + grow;
        return std::vector<Point>{{back, y - 20 - grow}, {tip, y}, {back, y + 20 + grow}};
    };
    c.FillPolygon(shape(2), kInk);
    c.FillPolygon(shape(0), colour);
    return c;
}

Canvas VolumeBar(bool lit) {
    Canvas c(20, 44);
    c.FillRoundRect(0, 0, 20, 44, 5, kInk);
    c.FillRoundRect(2, 2, 16, 40, 4, lit ? Rgb(0xf1c232) : Rgb(0x39415a));
    if (lit) c.FillRoundRect(5, 5, 5, 30, 2, Rgb(0xfff0a8));
    return c;
}

Canvas Tick() {
    Canvas c(44, 44);
    // The wide ink stroke goes first, and the narrower green one on top leaves a dark edge on both
    // sides.
    c.Polyline({{7, 22}, {18, 34}, {38, 9}}, 10, kInk);
    c.Polyline({{8, 22}, {18, 32}, {37, 10}}, 5, Rgb(0x5fd35f));
    return c;
}

// Draws the three states through a function pointer, so a painter such as CloseButton can be
// passed directly, while one with more parameters needs a lambda without captures.
void AddStates(std::vector<SheetAnimation>& out, const std::string& name, Canvas (*draw)(ButtonState)) {
    out.push_back(Still(name, draw(ButtonState::Normal)));
    out.push_back(Still(name + "_tap", draw(ButtonState::Pressed)));
    out.push_back(Still(name + "_disabled", draw(ButtonState::Disabled)));
}

}  // namespace

std::vector<SheetAnimation> SettingsAnimations() {
    std::vector<SheetAnimation> out;
    out.push_back(Still("settings_panel", WindowPanel(520, 460, Rgb(0xc9a55a), Rgb(0x1f2a44, 245))));
    out.push_back(Still("credits_panel", WindowPanel(620, 560, Rgb(0x8a6a3a), Rgb(0x2a2438, 245))));
    AddStates(out, "button_wide", [](ButtonState s) { return Button("", Rgb(0x3a6fd8), s, 280); });
    AddStates(out, "button_close", CloseButton);
    AddStates(out, "arrow_left", [](ButtonState s) { return Arrow(false, s); });
    AddStates(out, "arrow_right", [](ButtonState s) { return Arrow(true, s); });
    out.push_back(Still("volume_bar", VolumeBar(false)));
    out.push_back(Still("volume_bar_on", VolumeBar(true)));
    out.push_back(Still("tick", Tick()));
    return out;
}

std::vector<SheetAnimation> PopupAnimations() {
    std::vector<SheetAnimation> out;
    out.push_back(Still("popup_panel", WindowPanel(560, 300, Rgb(0xc9a55a), Rgb(0x1f2a44, 245))));
    out.push_back(Still("popup_card", WindowPanel(440, 420, Rgb(0x8a6a3a), Rgb(0x2a2438, 245))));
    out.push_back(Still("popup_icon_frame", WindowPanel(120, 120, Rgb(0xc9a55a), Rgb(0x3b4a6a))));
    out.push_back(Still("tooltip_bubble", Bubble()));
    // Blank faces: the window writes its own localized label over them.
    for (const auto& [name, colour] :
         {std::pair{"button_yes", 0x3fa34d}, std::pair{"button_no", 0xc0504a}, std::pair{"button_more", 0x3a6fd8}}) {
        out.push_back(Still(name, Button("", Rgb(colour), ButtonState::Normal)));
        // The name is a const char* here, so it has to become a std::string before a suffix can be
        // added.
        out.push_back(Still(std::string(name) + "_tap", Button("", Rgb(colour), ButtonState::Pressed)));
        out.push_back(Still(std::string(name) + "_disabled", Button("", Rgb(colour), ButtonState::Disabled)));
    }
    return out;
}

std::vector<SheetAnimation> ButtonAnimations() {
    // One row per button, with its base name, the text painted on its face and its colour; the
    // loop turns each row into three pictures.
    struct Face {
        const char* name;
        const char* label;
        std::uint32_t colour;
    };
    std::vector<SheetAnimation> out;
    for (const Face& f : {Face{"button_ok", "OK", 0x3fa34d}, Face{"button_back", "BACK", 0xc0504a},
                          Face{"button_menu", "MENU", 0x3a6fd8}}) {
        out.push_back(Still(f.name, Button(f.label, Rgb(f.colour), ButtonState::Normal)));
        out.push_back(Still(std::string(f.name) + "_tap", Button(f.label, Rgb(f.colour), ButtonState::Pressed)));
        out.push_back(Still(std::string(f.name) + "_disabled", Button(f.label, Rgb(f.colour), ButtonState::Disabled)));
    }
    return out;
}

std::vector<SheetAnimation> IconAnimations() {
    return {Still("icon_gold", Coin()), Still("icon_heart", Heart()), Still("icon_sword", Sword()),
            Still("icon_star", Star())};
}

std::vector<SheetAnimation> TileAnimations() {
    // Both tiles share one shape and size and differ in colours alone, so one can replace the
    // other without moving.
    return {Still("tile_hex", Hex(Rgb(0x5d8a3c), Rgb(0x2f4a22))),
            Still("tile_hex_marked", Hex(Rgb(0x8aa83c), Rgb(0xf1d04a)))};
}

std::vector<SheetAnimation> PanelAnimations() {
    // These borders have to match the 24-pixel margin that Panel is drawn for; change the two
    // together.
    const Borders borders{24, 24, 24, 24};
    return {Still("panel", Panel(Rgb(0xc9a55a), Rgb(0x1f2a44, 235)), borders),
            Still("panel_light", Panel(Rgb(0x8a6a3a), Rgb(0xe8dcc0)), borders)};
}

}  // namespace Kestrava::Tools
