// Development drawing: lines in world space gathered during a frame, and overlay passes that draw boxes and
// one-line texts in screen pixels over every camera. Debug lines show when the development switch is on;
// outline lines (the shapes that describe areas and ranges while the game is made) only when that switch is
// on as well. Both are kept for tests to read either way until the frame has been built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/connection.h"
#include "engine/core/math.h"
#include "engine/graphics/render_frame.h"

namespace engine {

class Font;

enum class DebugLineKind { Debug, Outline };

struct DebugLine {
    Vec3 from, to;
    Color color;
    DebugLineKind kind = DebugLineKind::Debug;
};

// One overlay pass: rectangles in pixels from the upper left corner of the screen, y down.
class Overlay {
public:
    Overlay(ScreenSize screen, Font* font, CameraPass& pass);

    ScreenSize screen() const { return screen_; }
    void Box(const Rect& rect, Color color);
    // One line of UTF-8 text, centred in the rectangle, at a font size in pixels.
    void Text(const Rect& rect, std::string_view text, Color color, int fontSize);
    // The size in pixels of one line of text; (0, 0) without a font.
    Vec2 Measure(std::string_view text, int fontSize) const;
    // The texts drawn, in order.
    const std::vector<std::string>& texts() const { return texts_; }

private:
    void Quad(const Vec2 corners[4], const Vec2 uvs[4], Color color, Texture* texture);

    ScreenSize screen_;
    Font* font_;
    CameraPass& pass_;
    std::vector<std::string> texts_;
};

class DebugDraw {
public:
    using OverlayPass = std::function<void(Overlay&)>;

    static void Line(Vec3 from, Vec3 to, Color color = Color::White(), DebugLineKind kind = DebugLineKind::Debug);
    static void Ray(Vec3 from, Vec3 direction, Color color = Color::White(), DebugLineKind kind = DebugLineKind::Debug);
    // The lines of the frame being made.
    static const std::vector<DebugLine>& lines();

    // The development switches; both off at start.
    static bool linesVisible();
    static void SetLinesVisible(bool visible);
    static bool outlinesVisible();
    static void SetOutlinesVisible(bool visible);

    // Runs in every frame that is built, after the cameras, in the order added, until the connection ends.
    [[nodiscard]] static Connection AddOverlay(OverlayPass pass);
    // The font of overlay texts; by default the file of "Fonts/DemoSans+24" in a font of its own.
    static void SetOverlayFont(Font* font);
    static Font* overlayFont();

    // Adds the visible lines to each camera's pass and the overlay pass (when any overlay is added) to the
    // frame, then starts the next frame's lines. BuildRenderFrame calls it.
    static void AppendTo(RenderFrame& frame);
    // Starts the next frame's lines without drawing this one's (a frame that is not built).
    static void DiscardLines();
    // Drops the lines, the font and the switches (overlays end with their connections).
    static void Reset();
};

}  // namespace engine
