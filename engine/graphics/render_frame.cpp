#include "engine/graphics/render_frame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/screen.h"

namespace engine {
namespace {

// An atlas doubles when it grows, so a frame's texts settle after a round or two; the bound only keeps a
// font that cannot hold its glyphs from holding up the frame.
constexpr int kMeshRounds = 4;

std::int64_t FrameCount() { return Engine::instance() ? Engine::instance()->time().frameCount : 0; }

// The last frame passed by without draw lists, and the engine run it belongs to.
struct PassedFrame {
    std::uint64_t run = 0;
    std::int64_t frame = -1;
};

PassedFrame& passedFrame() {
    static PassedFrame passed;
    return passed;
}

struct CombinedEntry {
    std::uint64_t colorVersion = 0, alphaVersion = 0;
    Ref<Texture> colorSource, alphaSource;
    Ref<Texture> combined;
};

std::map<std::pair<std::int64_t, std::int64_t>, CombinedEntry>& combinedCache() {
    static std::map<std::pair<std::int64_t, std::int64_t>, CombinedEntry> cache;
    return cache;
}

Color32 Modulate(Color32 c, Color tint) {
    if (tint == Color::White()) return c;
    auto mul = [](std::uint8_t a, float b) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(static_cast<float>(a) * b, 0.0f, 255.0f)));
    };
    return {mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, tint.a)};
}

// The world-to-screen mapping of one camera.
struct View {
    float cx, cy, halfW, halfH, screenW, screenH;
    void Map(float wx, float wy, float& sx, float& sy) const {
        sx = (wx - cx + halfW) / (2 * halfW) * screenW;
        sy = (cy + halfH - wy) / (2 * halfH) * screenH;
    }
};

void AppendBatch(CameraPass& pass, Texture* texture, BlendMode blend, std::vector<ScreenVertex>& vertices,
                 const std::vector<int>& indices) {
    if (pass.batches.empty() || pass.batches.back().texture.get() != texture || pass.batches.back().blend != blend)
        pass.batches.push_back(DrawBatch{texture, blend, {}, {}});
    DrawBatch& b = pass.batches.back();
    int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), vertices.begin(), vertices.end());
    b.indices.reserve(b.indices.size() + indices.size());
    for (int i : indices) b.indices.push_back(base + i);
}

void DrawRenderer(CameraPass& pass, const View& view, Renderer* r, float z, std::vector<ScreenVertex>& scratch) {
    const Mesh* mesh = r->renderMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    const auto& vertices = mesh->vertices();
    const auto& uvs = mesh->uv();
    const auto& colors = mesh->colors();

    // The object's transform is affine: its origin and unit axes give every point.
    Vec3 o{0, 0, 0}, ax{1, 0, 0}, ay{0, 1, 0};
    if (!r->meshInWorldSpace()) {
        const Transform& t = r->object()->transform();
        o = t.TransformPoint({0, 0, 0});
        ax = t.TransformPoint({1, 0, 0}) - o;
        ay = t.TransformPoint({0, 1, 0}) - o;
    }

    const int count = std::min(mesh->subMeshCount(), static_cast<int>(r->materialCount()));
    bool drawn = false;
    for (int s = 0; s < count; ++s) {
        Material* m = r->sharedMaterialAt(static_cast<std::size_t>(s));
        const auto& indices = mesh->GetTriangles(s);
        if (!m || indices.empty()) continue;

        Texture* texture = m->mainTexture();
        if (m->shader().kind() == ShaderKind::SpriteAlphaR && texture)
            texture = CombinedAlphaTexture(texture, m->GetTexture(kAlphaTex));
        if (!texture) texture = Texture::White();
        BlendMode blend = m->shader().kind() == ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha;
        Vec2 uvOffset = m->GetTextureOffset(kMainTex), uvScale = m->GetTextureScale(kMainTex);
        uvOffset.x += m->GetFloat("Shift");
        Color tint = m->color();

        scratch.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vec3& p = vertices[i];
            ScreenVertex& out = scratch[i];
            view.Map(o.x + ax.x * p.x + ay.x * p.y, o.y + ax.y * p.x + ay.y * p.y, out.x, out.y);
            Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{0, 0};
            out.u = uv.x * uvScale.x + uvOffset.x;
            out.v = 1.0f - (uv.y * uvScale.y + uvOffset.y);
            out.color = Modulate(i < colors.size() ? colors[i] : Color32{}, tint);
        }
        AppendBatch(pass, texture, blend, scratch, indices);
        pass.items.push_back(DrawItem{r, m, s, z, r->object()->layer()});
        drawn = true;
    }
    if (drawn) r->MarkDrawn(FrameCount());
}

}  // namespace

std::size_t RenderFrame::triangleCount() const {
    std::size_t n = 0;
    for (auto& p : passes)
        for (auto& b : p.batches) n += b.indices.size() / 3;
    return n;
}

Texture* CombinedAlphaTexture(Texture* color, Texture* alpha) {
    if (!color) return nullptr;
    if (!alpha) return color;
    auto& cache = combinedCache();
    CombinedEntry& e = cache[{color->instanceId(), alpha->instanceId()}];
    if (e.combined && e.colorVersion == color->version() && e.alphaVersion == alpha->version()) return e.combined.get();
    e.colorSource = color;
    e.alphaSource = alpha;
    e.colorVersion = color->version();
    e.alphaVersion = alpha->version();
    Image image = color->image();
    const Image& a = alpha->image();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The alpha picture may be smaller (a half-size mask): sample it by position.
            int axp = a.width == image.width ? x : x * a.width / image.width;
            int ayp = a.height == image.height ? y : y * a.height / image.height;
            Color32 c = image.At(x, y);
            c.a = a.At(axp, ayp).r;
            image.Set(x, y, c);
        }
    if (!e.combined) e.combined = Texture::Create(1, 1, color->name() + "+alpha");
    e.combined->SetImage(std::move(image));
    e.combined->SetFilterMode(color->filterMode());
    e.combined->SetWrapMode(color->wrapMode());
    return e.combined.get();
}

void SweepCombinedTextures() {
    auto& cache = combinedCache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.colorSource || !it->second.alphaSource) {
            DestroyAsset(it->second.combined.get());
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

struct Entry {
    Renderer* renderer;
    float z;
    int layer;
};

// The enabled renderers far to near (equal depths keep creation order), their meshes brought up to date: all of
// them for drawing, or (for a frame that is not drawn) only the texts.
std::vector<Entry> LaidOutRenderers(bool forDrawing) {
    // Pairs whose sources are gone are dropped once a frame.
    SweepCombinedTextures();
    auto renderers = Renderer::allRenderers();
    std::vector<Entry> entries;
    entries.reserve(renderers.size());
    for (Renderer* r : renderers)
        if (forDrawing || r->laysOutGlyphs())
            entries.push_back({r, r->object()->transform().position().z, r->object()->layer()});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.z > b.z; });

    // Meshes first, drawing after. Laying a text out may grow its font's glyph atlas, which moves the glyphs of
    // every text laid out before it (they are marked to lay themselves out again); so the meshes are brought
    // up to date until no atlas grows, and no text is drawn with corners of an atlas that has changed.
    for (int round = 0; round < kMeshRounds; ++round) {
        bool grown = false;
        Connection listener = Font::AddTextureRebuiltListener([&grown](Font*) { grown = true; });
        for (const Entry& e : entries) e.renderer->renderMesh();
        if (!grown) break;
    }
    return entries;
}

}  // namespace

RenderFrame BuildRenderFrame() {
    RenderFrame frame;
    frame.screen = Screen::size();
    frame.frameCount = FrameCount();
    const std::vector<Entry> entries = LaidOutRenderers(true);

    std::vector<ScreenVertex> scratch;
    for (Camera* camera : Camera::allCameras()) {
        CameraPass pass;
        pass.camera = camera;
        pass.clearFlags = camera->clearFlags();
        pass.background = camera->backgroundColor();
        Vec3 p = camera->object()->transform().position();
        float halfH = std::max(camera->orthographicSize(), 1e-6f);
        View view{p.x,
                  p.y,
                  halfH * camera->aspect(),
                  halfH,
                  static_cast<float>(frame.screen.width),
                  static_cast<float>(frame.screen.height)};
        for (const Entry& e : entries)
            if (camera->Culls(e.layer)) DrawRenderer(pass, view, e.renderer, e.z, scratch);
        frame.passes.push_back(std::move(pass));
    }
    // Development lines and overlays go over what the cameras drew.
    DebugDraw::AppendTo(frame);
    return frame;
}

void PassRenderFrame() {
    LaidOutRenderers(false);
    DebugDraw::DiscardLines();
    passedFrame() = {Engine::runNumber(), FrameCount()};
}

bool WasPassedBy(std::int64_t frameCount) {
    const PassedFrame& passed = passedFrame();
    return passed.run == Engine::runNumber() && passed.frame == frameCount;
}

}  // namespace engine
