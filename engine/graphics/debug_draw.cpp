// Development lines and overlay passes, drawn into the frame's draw lists.
#include "engine/graphics/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/utf8.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/font.h"
#include "engine/graphics/texture.h"

namespace engine {
namespace {

constexpr std::string_view kDefaultFont = "Fonts/DemoSans+24";

// One instance serves the whole process: the static functions of DebugDraw all read and write it,
// while each Overlay works on the pass it was given.
struct DebugState {
    std::vector<DebugLine> lines;
    // The frame the lines belong to: lines of a frame that was never drawn go when the next one adds its own.
    std::int64_t linesFrame = -1;
    // Both switches are read when the frame is built, not when a line is added, so hidden lines
    // are gathered as well.
    bool linesVisible = false;
    bool outlinesVisible = false;
    CallbackList<Overlay&> overlays;
    // What overlays write with: either ownFont or the one handed to SetOverlayFont.
    Ref<Font> font;
    // The font made for the overlay, when it uses its own.
    Ref<Font> ownFont;
    // The engine run in which the font was set or looked for: each run looks again.
    std::uint64_t fontRun = 0;
};

DebugState& State() {
    static DebugState state;
    return state;
}

// Clamping comes before the scaling because a channel of 1.2 would otherwise become 306 and wrap
// to 50 in a byte. Values round to nearest: 0.5 gives 127.5 and so 128.
Color32 To32(Color c) {
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// Adds to the last batch when its texture and blend mode match and opens a new one otherwise.
// Earlier batches are not searched, since joining one would change the drawing order: box, text,
// box gives three batches.
void AppendQuad(CameraPass& pass, Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    if (pass.batches.empty() || pass.batches.back().texture.get() != texture ||
        pass.batches.back().blend != BlendMode::Alpha)
        pass.batches.push_back(DrawBatch{texture, BlendMode::Alpha, {}, {}});
    DrawBatch& batch = pass.batches.back();
    // Taken before the vertices go in, so the indices point at this quad: the second quad of a
    // batch has base 4 and indices 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(batch.vertices.size());
    const Color32 c = To32(color);
    for (int i = 0; i < 4; ++i) batch.vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, c});
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the outline.
    for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
}

// A line one pixel wide between two screen points (pixels from the upper left).
void AppendLine(CameraPass& pass, Vec2 a, Vec2 b, Color color) {
    Vec2 d = b - a;
    const float length = d.Length();
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0) return;
    // Half a pixel at right angles to the line. From (0, 0) to (10, 0) it is (0, 0.5), so the quad
    // reaches from y -0.5 to 0.5.
    const Vec2 n{-d.y / length * 0.5f, d.x / length * 0.5f};
    const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AppendQuad(pass, Texture::White(), corners, uvs, color);
}

// The demo font's file in a font of its own: texts the overlay adds late in a frame must not grow the atlas
// that the frame's other texts were already drawn from.
Font* MakeOverlayFont() {
    // Only "file" is taken from the description, because Overlay passes a size with each text. A
    // missing asset, field or font file gives null, and overlays then draw boxes but no glyphs.
    auto asset = Resources::Exists(kDefaultFont) ? Resources::LoadJson(kDefaultFont) : nullptr;
    if (!asset || !asset->is_object() || !asset->contains("file") || !(*asset)["file"].is_string()) return nullptr;
    auto file = Font::FindFontFile((*asset)["file"].get<std::string>());
    return file ? Font::FromFile(*file, 16, "Debug overlay") : nullptr;
}

// Without an engine every call gives 0, so all lines count as one frame's.
std::int64_t FrameNumber() {
    Engine* e = Engine::instance();
    return e ? e->time().frameCount : 0;
}

}  // namespace

// The pass is kept by reference and must outlive the overlay.
Overlay::Overlay(ScreenSize screen, Font* font, CameraPass& pass) : screen_(screen), font_(font), pass_(pass) {}

void Overlay::Quad(const Vec2 corners[4], const Vec2 uvs[4], Color color, Texture* texture) {
    AppendQuad(pass_, texture, corners, uvs, color);
}

void Overlay::Box(const Rect& rect, Color color) {
    const Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Quad(corners, uvs, color, Texture::White());
}

// The characters are requested first because GetCharacterInfo finds only glyphs already
// rasterised. Those the font lacks add no width, and DecodeUtf8 moves the index on.
Vec2 Overlay::Measure(std::string_view text, int fontSize) const {
    if (!font_) return {0, 0};
    font_->RequestCharactersInTexture(text, fontSize);
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        CharacterInfo info;
        if (font_->GetCharacterInfo(c, info, fontSize)) width += static_cast<float>(info.advance);
    }
    return {width, static_cast<float>(font_->LineHeight(fontSize))};
}

void Overlay::Text(const Rect& rect, std::string_view text, Color color, int fontSize) {
    // Recorded before the font is checked, so texts() also lists what could not be drawn.
    texts_.emplace_back(text);
    if (!font_) return;
    // Measuring also puts the text's glyphs into the atlas, so the loop below reads corners from
    // after any growth this text causes.
    const Vec2 size = Measure(text, fontSize);
    // In a rectangle 200 wide, a text of 80 starts 60 pixels in.
    float penX = rect.x + (rect.width - size.x) * 0.5f;
    const float baseline = rect.y + (rect.height - size.y) * 0.5f + static_cast<float>(font_->Ascent(fontSize));
    Texture* atlas = font_->texture();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        CharacterInfo info;
        if (!font_->GetCharacterInfo(c, info, fontSize)) continue;
        // A space has no pixels and only moves the pen.
        if (info.glyphWidth() > 0 && info.glyphHeight() > 0 && atlas) {
            const float left = penX + static_cast<float>(info.minX), right = penX + static_cast<float>(info.maxX);
            const float top = baseline - static_cast<float>(info.maxY),
                        bottom = baseline - static_cast<float>(info.minY);
            const Vec2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            // Atlas corners count v from the bottom; screen vertices from the top row.
            const Vec2 uvs[4] = {{info.uvTopLeft.x, 1 - info.uvTopLeft.y},
                                 {info.uvTopRight.x, 1 - info.uvTopRight.y},
                                 {info.uvBottomRight.x, 1 - info.uvBottomRight.y},
                                 {info.uvBottomLeft.x, 1 - info.uvBottomLeft.y}};
            Quad(corners, uvs, color, atlas);
        }
        penX += static_cast<float>(info.advance);
    }
}

void DebugDraw::Line(Vec3 from, Vec3 to, Color color, DebugLineKind kind) {
    DebugState& s = State();
    if (s.linesFrame != FrameNumber()) {
        s.lines.clear();
        s.linesFrame = FrameNumber();
    }
    s.lines.push_back({from, to, color, kind});
}

void DebugDraw::Ray(Vec3 from, Vec3 direction, Color color, DebugLineKind kind) {
    Line(from, from + direction, color, kind);
}

const std::vector<DebugLine>& DebugDraw::lines() {
    DebugState& s = State();
    // The frame stamp stays as it is, so the next Line still sets it. The reference returned is to
    // the shared list, which later calls change.
    if (s.linesFrame != FrameNumber()) s.lines.clear();
    return s.lines;
}

bool DebugDraw::linesVisible() { return State().linesVisible; }
void DebugDraw::SetLinesVisible(bool visible) { State().linesVisible = visible; }
bool DebugDraw::outlinesVisible() { return State().outlinesVisible; }
void DebugDraw::SetOutlinesVisible(bool visible) { State().outlinesVisible = visible; }

Connection DebugDraw::AddOverlay(OverlayPass pass) { return State().overlays.Connect(std::move(pass)); }

// Stamping the current run keeps overlayFont from replacing this font with the default until the
// next run. That holds for null too, which leaves overlays without glyphs.
void DebugDraw::SetOverlayFont(Font* font) {
    State().font = font;
    State().fontRun = Engine::runNumber();
}

Font* DebugDraw::overlayFont() {
    DebugState& s = State();
    if (s.fontRun != Engine::runNumber()) {
        // Stamped before the search, so a font that cannot be made is looked for once in a run and
        // not in every frame.
        s.fontRun = Engine::runNumber();
        DestroyAsset(s.ownFont.get());
        s.ownFont = MakeOverlayFont();
        s.font = s.ownFont;
    }
    return s.font.get();
}

// Lines join the passes the cameras already have; overlays share one new pass put at the end,
// which places them above everything before it.
void DebugDraw::AppendTo(RenderFrame& frame) {
    DebugState& s = State();
    if (s.linesVisible && !s.lines.empty()) {
        for (CameraPass& pass : frame.passes) {
            Camera* camera = pass.camera.get();
            if (!camera) continue;
            for (const DebugLine& line : s.lines) {
                if (line.kind == DebugLineKind::Outline && !s.outlinesVisible) continue;
                const Vec3 a = camera->WorldToScreenPoint(line.from), b = camera->WorldToScreenPoint(line.to);
                // WorldToScreenPoint counts y from the bottom and the draw lists from the top: at
                // height 600, y 100 becomes 500.
                const float h = static_cast<float>(frame.screen.height);
                AppendLine(pass, {a.x, h - a.y}, {b.x, h - b.y}, line.color);
            }
        }
    }
    // Done even when the lines are hidden, or they would pass for lines of the frame being made.
    s.lines.clear();
    if (s.overlays.empty()) return;
    CameraPass pass;
    // Clearing anything here would wipe out what the cameras drew.
    pass.clearFlags = CameraClearFlags::Nothing;
    Overlay overlay(frame.screen, overlayFont(), pass);
    s.overlays.ForEach([&](const auto& callback) {
        // One failing overlay is logged and the others still run. Quads it added before failing
        // stay in the pass.
        try {
            callback(overlay);
        } catch (const std::exception& e) { Log::Exception(e); }
    });
    // Moved only after the last callback, as the overlay writes into this pass through its
    // reference.
    if (!pass.batches.empty()) frame.passes.push_back(std::move(pass));
}

void DebugDraw::DiscardLines() { State().lines.clear(); }

void DebugDraw::Reset() {
    DebugState& s = State();
    s.lines.clear();
    s.linesVisible = s.outlinesVisible = false;
    DestroyAsset(s.ownFont.get());
    s.font = nullptr;
    s.fontRun = 0;
}

}  // namespace engine
