#include "engine/graphics/software_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/texture.h"

namespace engine {
namespace {

struct Edge {
    float a, b, c;  // a·x + b·y + c, positive inside
    bool topLeft;
    float At(float x, float y) const { return a * x + b * y + c; }
    bool Inside(float value) const { return value > 0 || (value == 0 && topLeft); }
};

// The edge from p to q of a triangle wound so that its area is positive in screen space (y down).
Edge MakeEdge(const ScreenVertex& p, const ScreenVertex& q) {
    Edge e;
    e.a = p.y - q.y;
    e.b = q.x - p.x;
    e.c = p.x * q.y - p.y * q.x;
    // With y pointing down and this winding, a top edge runs to the right and a left edge runs down.
    e.topLeft = (p.y == q.y && q.x > p.x) || (q.y < p.y);
    return e;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

void Blend(std::uint8_t* dst, float r, float g, float b, float a, BlendMode mode) {
    if (a <= 0) return;
    if (mode == BlendMode::Additive) {
        dst[0] = Byte(dst[0] + r * a);
        dst[1] = Byte(dst[1] + g * a);
        dst[2] = Byte(dst[2] + b * a);
        return;
    }
    float inv = 1.0f - a;
    dst[0] = Byte(r * a + dst[0] * inv);
    dst[1] = Byte(g * a + dst[1] * inv);
    dst[2] = Byte(b * a + dst[2] * inv);
    dst[3] = Byte(a * 255.0f + dst[3] * inv);
}

void Triangle(Image& target, const Texture* texture, BlendMode mode, ScreenVertex v0, ScreenVertex v1, ScreenVertex v2) {
    float area = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }
    Edge e0 = MakeEdge(v1, v2), e1 = MakeEdge(v2, v0), e2 = MakeEdge(v0, v1);
    float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    float minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(target.width - 1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(target.height - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;
    const bool plain = texture->width() == 1 && texture->height() == 1;
    const Color32 only = texture->image().At(0, 0);
    const float inv = 1.0f / area;
    for (int y = y0; y <= y1; ++y) {
        float py = static_cast<float>(y) + 0.5f;
        std::uint8_t* row = &target.rgba[static_cast<std::size_t>(y) * target.width * 4];
        for (int x = x0; x <= x1; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float w0 = e0.At(px, py), w1 = e1.At(px, py), w2 = e2.At(px, py);
            if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
            float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
            Color32 t = only;
            if (!plain) {
                float u = v0.u * b0 + v1.u * b1 + v2.u * b2;
                float v = v0.v * b0 + v1.v * b1 + v2.v * b2;
                t = texture->Sample(u, 1.0f - v);
            }
            float cr = (v0.color.r * b0 + v1.color.r * b1 + v2.color.r * b2) / 255.0f;
            float cg = (v0.color.g * b0 + v1.color.g * b1 + v2.color.g * b2) / 255.0f;
            float cb = (v0.color.b * b0 + v1.color.b * b1 + v2.color.b * b2) / 255.0f;
            float ca = (v0.color.a * b0 + v1.color.a * b1 + v2.color.a * b2) / 255.0f;
            Blend(row + static_cast<std::size_t>(x) * 4, t.r * cr, t.g * cg, t.b * cb, (t.a / 255.0f) * ca, mode);
        }
    }
}

}  // namespace

void RasterizeBatch(Image& target, const DrawBatch& batch) {
    const Texture* texture = batch.texture.get();
    if (!texture) texture = Texture::White();
    const auto& v = batch.vertices;
    const auto& idx = batch.indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto a = static_cast<std::size_t>(idx[i]), b = static_cast<std::size_t>(idx[i + 1]), c = static_cast<std::size_t>(idx[i + 2]);
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        Triangle(target, texture, batch.blend, v[a], v[b], v[c]);
    }
}

Image RasterizeFrame(const RenderFrame& frame) {
    Image image(frame.screen.width, frame.screen.height, {0, 0, 0, 255});
    for (const CameraPass& pass : frame.passes) {
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            auto to8 = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
            Color32 bg{to8(pass.background.r), to8(pass.background.g), to8(pass.background.b), 255};
            image = Image(image.width, image.height, bg);
        }
        for (const DrawBatch& batch : pass.batches) RasterizeBatch(image, batch);
    }
    return image;
}

}  // namespace engine
