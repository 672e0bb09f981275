// A small drawing surface for placeholder art: filled shapes, thick lines and whole-picture colour changes on
// an RGBA image (rows from the top, y grows downwards). Everything is computed with plain float and integer
// arithmetic and no library functions that may round differently elsewhere, so the same calls give the same
// bytes on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/image.h"

namespace Kestrava::Tools {

struct Point {
    float x = 0, y = 0;
};

// A colour from 0xRRGGBB and an alpha.
constexpr engine::Color32 Rgb(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            alpha};
}
// a + (b − a) × t / 256 per channel, alpha included.
engine::Color32 Mix(engine::Color32 a, engine::Color32 b, int t);
// The colour with its red, green and blue scaled by k / 256.
engine::Color32 Shade(engine::Color32 c, int k);

class Canvas {
public:
    Canvas(int width, int height) : image_(width, height) {}
    explicit Canvas(engine::Image image) : image_(std::move(image)) {}

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const engine::Image& image() const { return image_; }
    engine::Image& image() { return image_; }

    // Source over destination.
    void Blend(int x, int y, engine::Color32 c);
    void FillRect(int x, int y, int w, int h, engine::Color32 c);
    // A rectangle with quarter-circle corners of radius r.
    void FillRoundRect(int x, int y, int w, int h, int r, engine::Color32 c);
    // Pixels whose centre lies inside the ellipse.
    void FillEllipse(float cx, float cy, float rx, float ry, engine::Color32 c);
    // Even-odd rule at pixel centres.
    void FillPolygon(const std::vector<Point>& points, engine::Color32 c);
    // Pixels whose centre lies within thickness / 2 of the segment.
    void Line(Point a, Point b, float thickness, engine::Color32 c);
    void Polyline(const std::vector<Point>& points, float thickness, engine::Color32 c);

    // Draws another picture over this one with its top left corner at (x, y).
    void Draw(const engine::Image& picture, int x, int y);
    // Moves colours towards `tint` by t / 256, keeping each pixel's alpha.
    void Tint(engine::Color32 tint, int t);
    // Every alpha scaled by k / 256.
    void Fade(int k);
    // Grey by luminance, then moved towards `grey` by half.
    void Desaturate(engine::Color32 grey);
    // Squeezes the picture towards row `baseline` to `percent` of its height (rows above the baseline only).
    void Squash(int baseline, int percent);

private:
    engine::Image image_;
};

}  // namespace Kestrava::Tools
