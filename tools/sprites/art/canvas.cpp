// Drawing on a placeholder canvas.
#include "tools/sprites/art/canvas.h"

#include <algorithm>

namespace Kestrava::Tools {
namespace {

// Clamping before the narrowing cast makes out-of-range results saturate (300 becomes 255, -5
// becomes 0) where a bare cast would wrap around.
std::uint8_t Channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

engine::Color32 Mix(engine::Color32 a, engine::Color32 b, int t) {
    // At t = 256 this lands exactly on b. From 200 to 100 with t = 128 it gives 200 + (-12800 /
    // 256) = 150.
    auto m = [t](int x, int y) { return Channel(x + (y - x) * t / 256); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

engine::Color32 Shade(engine::Color32 c, int k) {
    return {Channel(c.r * k / 256), Channel(c.g * k / 256), Channel(c.b * k / 256), c.a};
}

void Canvas::Blend(int x, int y, engine::Color32 c) {
    // The fills, lines and Draw all write through this check, so shapes may hang over the canvas
    // edges and need no clipping of their own.
    if (x < 0 || y < 0 || x >= width() || y >= height() || c.a == 0) return;
    const engine::Color32 d = image_.At(x, y);
    const int a = c.a;
    // Colours are not premultiplied, so each is weighted by its alpha and the sum divided by the
    // resulting alpha. For 200 at a = 128 over an opaque 100, outA is 255 and the channel is
    // 9798885 / 65025 = 150. Over an empty pixel the source comes out unchanged.
    const int outA = a + (d.a * (255 - a) + 127) / 255;
    if (outA == 0) return;
    auto mix = [&](int s, int t) { return Channel((s * a * 255 + t * d.a * (255 - a) + outA * 127) / (outA * 255)); };
    image_.Set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), Channel(outA)});
}

void Canvas::FillRect(int x, int y, int w, int h, engine::Color32 c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Canvas::FillRoundRect(int x, int y, int w, int h, int r, engine::Color32 c) {
    // Capping r at half of each side keeps the lower clamp bounds below from passing the upper
    // ones, which std::clamp does not allow.
    r = std::min({r, w / 2, h / 2});
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // Doubled coordinates keep the pixel centres on integers.
            const int px = 2 * i + 1, py = 2 * j + 1;
            const int cx = std::clamp(px, 2 * (x + r), 2 * (x + w - r));
            const int cy = std::clamp(py, 2 * (y + r), 2 * (y + h - r));
            const int dx = px - cx, dy = py - cy;
            // Distances are doubled too, hence 4r². With x = y = 0 and r = 3, pixel (0, 0) has 25
            // + 25 = 50 > 36 and is left out, while (1, 0) has 9 + 25 = 34 and is drawn.
            if (dx * dx + dy * dy <= 4 * r * r) Blend(i, j, c);
        }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, engine::Color32 c) {
    if (rx <= 0 || ry <= 0) return;
    // The casts truncate towards zero, so the box is widened by a pixel on each side; the exact
    // test in the loop decides what is drawn.
    const int x0 = static_cast<int>(cx - rx) - 1, x1 = static_cast<int>(cx + rx) + 1;
    const int y0 = static_cast<int>(cy - ry) - 1, y1 = static_cast<int>(cy + ry) + 1;
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            const float dx = (static_cast<float>(i) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(j) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) Blend(i, j, c);
        }
}

void Canvas::FillPolygon(const std::vector<Point>& points, engine::Color32 c) {
    if (points.size() < 3) return;
    float top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int j = static_cast<int>(top) - 1; j <= static_cast<int>(bottom) + 1; ++j) {
        const float y = static_cast<float>(j) + 0.5f;
        std::vector<float> crossings;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Point& a = points[k];
            const Point& b = points[(k + 1) % points.size()];
            // Only edges with one end at or above the row centre and the other below it count.
            // That skips horizontal edges, which would divide by zero, and keeps the number of
            // crossings even when a corner lies exactly on the row.
            if ((a.y <= y) == (b.y <= y)) continue;
            crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            for (int i = static_cast<int>(crossings[k] - 1); i <= static_cast<int>(crossings[k + 1] + 1); ++i) {
                const float x = static_cast<float>(i) + 0.5f;
                // The span is half open, so polygons that share an edge do not blend the same
                // pixel twice. The triangle (0,0), (4,0), (0,4) has crossings 0 and 2.5 in row 1:
                // centres 0.5 and 1.5 are drawn, 2.5 is not.
                if (x >= crossings[k] && x < crossings[k + 1]) Blend(i, j, c);
            }
    }
}

void Canvas::Line(Point a, Point b, float thickness, engine::Color32 c) {
    const float half = thickness / 2;
    const int x0 = static_cast<int>(std::min(a.x, b.x) - half) - 1,
              x1 = static_cast<int>(std::max(a.x, b.x) + half) + 1;
    const int y0 = static_cast<int>(std::min(a.y, b.y) - half) - 1,
              y1 = static_cast<int>(std::max(a.y, b.y) + half) + 1;
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float length2 = vx * vx + vy * vy;
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            const float px = static_cast<float>(i) + 0.5f - a.x, py = static_cast<float>(j) + 0.5f - a.y;
            // The nearest point on the segment is found by projection; clamping t rounds off the
            // ends. A segment of zero length keeps t = 0 and becomes a dot.
            float t = length2 > 0 ? (px * vx + py * vy) / length2 : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy <= half * half) Blend(i, j, c);
        }
}

void Canvas::Polyline(const std::vector<Point>& points, float thickness, engine::Color32 c) {
    for (std::size_t k = 0; k + 1 < points.size(); ++k) Line(points[k], points[k + 1], thickness, c);
}

void Canvas::Draw(const engine::Image& picture, int x, int y) {
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i) Blend(x + i, y + j, picture.At(i, j));
}

void Canvas::Tint(engine::Color32 tint, int t) {
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i) {
            engine::Color32 p = image_.At(i, j);
            if (p.a == 0) continue;
            // Mix moves alpha as well, so the pixel's own alpha is put back afterwards.
            engine::Color32 m = Mix(p, tint, t);
            m.a = p.a;
            image_.Set(i, j, m);
        }
}

void Canvas::Fade(int k) {
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i) {
            engine::Color32 p = image_.At(i, j);
            p.a = Channel(p.a * k / 256);
            image_.Set(i, j, p);
        }
}

void Canvas::Desaturate(engine::Color32 grey) {
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i) {
            engine::Color32 p = image_.At(i, j);
            if (p.a == 0) continue;
            // The weights add up to 256, so white stays 255; pure red becomes 76.
            const std::uint8_t l = Channel((p.r * 77 + p.g * 150 + p.b * 29) / 256);
            engine::Color32 g = Mix({l, l, l, p.a}, grey, 128);
            g.a = p.a;
            image_.Set(i, j, g);
        }
}

void Canvas::Squash(int baseline, int percent) {
    // The copy is needed because, when shrinking, a row reads from rows above it that this loop
    // has already overwritten.
    engine::Image source = image_;
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i) {
            if (j > baseline) continue;
            // Row j shows the source row that lies (baseline − j) × 100 / percent above the baseline.
            const int from = percent > 0 ? baseline - (baseline - j) * 100 / percent : -1;
            // With baseline 81 and 50 percent, row 71 shows row 61, while row 31 would need row
            // -19 and is cleared. A percent of zero or less clears everything down to the
            // baseline.
            image_.Set(i, j, from >= 0 && from <= baseline ? source.At(i, from) : engine::Color32{0, 0, 0, 0});
        }
}

}  // namespace Kestrava::Tools
