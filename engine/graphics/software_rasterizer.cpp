#include "engine/graphics/software_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/graphics/texture_sampler.h"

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
    if (a >= 1.0f) {  // what the blend below gives for a = 1, without the arithmetic
        dst[0] = Byte(r);
        dst[1] = Byte(g);
        dst[2] = Byte(b);
        dst[3] = 255;
        return;
    }
    float inv = 1.0f - a;
    dst[0] = Byte(r * a + dst[0] * inv);
    dst[1] = Byte(g * a + dst[1] * inv);
    dst[2] = Byte(b * a + dst[2] * inv);
    dst[3] = Byte(a * 255.0f + dst[3] * inv);
}

// The rows rowBegin..rowEnd-1 of one triangle. Every pixel centre is tested exactly; the span tested on a row
// is first narrowed from the edges' equations with a pixel to spare, which skips work but changes no pixel.
void Triangle(Image& target, const Texture* texture, const TextureSampler& sampler, BlendMode mode, ScreenVertex v0,
              ScreenVertex v1, ScreenVertex v2, int rowBegin, int rowEnd) {
    float area = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }
    const Edge e0 = MakeEdge(v1, v2), e1 = MakeEdge(v2, v0), e2 = MakeEdge(v0, v1);
    float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    float minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    // Bounds clamped as floats first: a vertex far off the screen must not overflow an int.
    auto clampTo = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    int x0 = clampTo(std::floor(minX), 0, target.width), x1 = clampTo(std::ceil(maxX), -1, target.width - 1);
    int y0 = clampTo(std::floor(minY), rowBegin, rowEnd), y1 = clampTo(std::ceil(maxY), rowBegin - 1, rowEnd - 1);
    if (x0 > x1 || y0 > y1) return;
    const bool plain = texture->width() == 1 && texture->height() == 1;
    const Color32 only = texture->image().At(0, 0);
    const bool oneColor = v0.color == v1.color && v1.color == v2.color;
    const float inv = 1.0f / area;
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int from = x0, to = x1;
        for (const Edge* e : {&e0, &e1, &e2}) {
            if (e->a == 0) continue;
            // a·px + b·py + c >= 0 on the inside, with px = x + 0.5.
            const float bound = (-e->b * py - e->c) / e->a - 0.5f;
            if (!std::isfinite(bound)) continue;
            auto column = [&](float x) {
                return static_cast<int>(std::clamp(x, -1.0f, static_cast<float>(target.width)));
            };
            if (e->a > 0) from = std::max(from, column(std::floor(bound) - 2.0f));
            else to = std::min(to, column(std::ceil(bound) + 2.0f));
        }
        std::uint8_t* row = &target.rgba[static_cast<std::size_t>(y) * target.width * 4];
        for (int x = std::max(from, x0); x <= to; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float w0 = e0.At(px, py), w1 = e1.At(px, py), w2 = e2.At(px, py);
            if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
            const float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
            Color32 t = only;
            if (!plain) t = sampler.AtTop(v0.u * b0 + v1.u * b1 + v2.u * b2, v0.v * b0 + v1.v * b1 + v2.v * b2);
            float cr, cg, cb, ca;
            if (oneColor) {
                cr = v0.color.r / 255.0f;
                cg = v0.color.g / 255.0f;
                cb = v0.color.b / 255.0f;
                ca = v0.color.a / 255.0f;
            } else {
                cr = (v0.color.r * b0 + v1.color.r * b1 + v2.color.r * b2) / 255.0f;
                cg = (v0.color.g * b0 + v1.color.g * b1 + v2.color.g * b2) / 255.0f;
                cb = (v0.color.b * b0 + v1.color.b * b1 + v2.color.b * b2) / 255.0f;
                ca = (v0.color.a * b0 + v1.color.a * b1 + v2.color.a * b2) / 255.0f;
            }
            Blend(row + static_cast<std::size_t>(x) * 4, t.r * cr, t.g * cg, t.b * cb, (t.a / 255.0f) * ca, mode);
        }
    }
}

void BatchRows(Image& target, const DrawBatch& batch, int rowBegin, int rowEnd) {
    const Texture* texture = batch.texture.get();
    if (!texture) texture = Texture::White();
    const TextureSampler sampler(texture->image(), texture->filterMode(), texture->wrapMode());
    const auto& v = batch.vertices;
    const auto& idx = batch.indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto a = static_cast<std::size_t>(idx[i]), b = static_cast<std::size_t>(idx[i + 1]),
             c = static_cast<std::size_t>(idx[i + 2]);
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        Triangle(target, texture, sampler, batch.blend, v[a], v[b], v[c], rowBegin, rowEnd);
    }
}

void FillRows(Image& image, Color32 color, int rowBegin, int rowEnd) {
    for (std::size_t i = static_cast<std::size_t>(rowBegin) * image.width * 4,
                     end = static_cast<std::size_t>(rowEnd) * image.width * 4;
         i < end; i += 4) {
        image.rgba[i] = color.r;
        image.rgba[i + 1] = color.g;
        image.rgba[i + 2] = color.b;
        image.rgba[i + 3] = color.a;
    }
}

// The whole frame over a band of rows. Bands share no pixel, so they are drawn side by side.
void FrameRows(Image& image, const RenderFrame& frame, int rowBegin, int rowEnd) {
    for (const CameraPass& pass : frame.passes) {
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            auto to8 = [](float c) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
            };
            FillRows(image, {to8(pass.background.r), to8(pass.background.g), to8(pass.background.b), 255}, rowBegin,
                     rowEnd);
        }
        for (const DrawBatch& batch : pass.batches) BatchRows(image, batch, rowBegin, rowEnd);
    }
}

}  // namespace

void RasterizeBatch(Image& target, const DrawBatch& batch) { BatchRows(target, batch, 0, target.height); }

void RasterizeFrameInto(Image& image, const RenderFrame& frame) {
    if (image.width != frame.screen.width || image.height != frame.screen.height)
        image = Image(frame.screen.width, frame.screen.height);
    FillRows(image, {0, 0, 0, 255}, 0, image.height);
    Texture::White();  // made here, once, if no frame needed it yet: the bands only read textures
    // Pictures still waiting to be decoded are decoded here, in drawing order, so a broken one is logged
    // once and in the same place whatever the bands do.
    for (const CameraPass& pass : frame.passes)
        for (const DrawBatch& batch : pass.batches)
            if (const Texture* texture = batch.texture.get()) texture->image();
    // Bands of at least 64 rows, one a thread; every pixel is drawn in the same order as on one thread.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    const int bands = std::clamp(image.height / 64, 1, threads);
    if (bands == 1) {
        FrameRows(image, frame, 0, image.height);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(bands - 1));
    auto rowOf = [&](int band) { return image.height * band / bands; };
    for (int band = 1; band < bands; ++band)
        workers.emplace_back([&, band] { FrameRows(image, frame, rowOf(band), rowOf(band + 1)); });
    FrameRows(image, frame, 0, rowOf(1));
    for (auto& w : workers) w.join();
}

Image RasterizeFrame(const RenderFrame& frame) {
    Image image;
    RasterizeFrameInto(image, frame);
    return image;
}

}  // namespace engine
