// How a texture is sampled: one implementation for Texture::Sample and the software renderer, so that the
// picture and the texture agree. Point sampling wraps or clamps the texel; bilinear sampling wraps the
// position of a repeating texture and clamps its four taps at the edges (as a window's renderer does), and
// weighs them in steps of 1/256.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/image.h"

namespace engine {

class TextureSampler {
public:
    TextureSampler(const Image& image, FilterMode filter, WrapMode wrap)
        : pixels_(image.rgba.data()),
          w_(image.width),
          h_(image.height),
          point_(filter == FilterMode::Point || (w_ == 1 && h_ == 1)),
          repeat_(wrap == WrapMode::Repeat) {}

    // u, v in texture units with v = 0 at the top row of the image.
    Color32 AtTop(float u, float vTop) const {
        float fx = u * static_cast<float>(w_);
        float fy = vTop * static_cast<float>(h_);
        if (point_) return Pixel(Wrap(FloorToInt(fx), w_), Wrap(FloorToInt(fy), h_));
        if (repeat_) {
            // Positions inside the texture (nearly all) need no wrapping.
            if (fx < 0 || fx >= static_cast<float>(w_))
                fx -= Floor(fx / static_cast<float>(w_)) * static_cast<float>(w_);
            if (fy < 0 || fy >= static_cast<float>(h_))
                fy -= Floor(fy / static_cast<float>(h_)) * static_cast<float>(h_);
        }
        fx -= 0.5f;
        fy -= 0.5f;
        const float x0f = Floor(fx), y0f = Floor(fy);
        const int wx = static_cast<int>((fx - x0f) * 256.0f), wy = static_cast<int>((fy - y0f) * 256.0f);
        const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
        const int xa = std::clamp(x0, 0, w_ - 1), xb = std::clamp(x0 + 1, 0, w_ - 1);
        const int ya = std::clamp(y0, 0, h_ - 1), yb = std::clamp(y0 + 1, 0, h_ - 1);
        const std::uint8_t* c00 = Address(xa, ya);
        const std::uint8_t* c10 = Address(xb, ya);
        const std::uint8_t* c01 = Address(xa, yb);
        const std::uint8_t* c11 = Address(xb, yb);
        std::uint8_t out[4];
        for (int k = 0; k < 4; ++k) {
            const int top = c00[k] * (256 - wx) + c10[k] * wx;
            const int bottom = c01[k] * (256 - wx) + c11[k] * wx;
            out[k] = static_cast<std::uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
        return {out[0], out[1], out[2], out[3]};
    }

    // std::floor without a library call (the default x86-64 target has no rounding instruction); the same value.
    static float Floor(float f) {
        if (!(std::fabs(f) < 8388608.0f)) return std::floor(f);  // already whole, infinite or not a number
        const float t = static_cast<float>(static_cast<int>(f));
        return t > f ? t - 1.0f : t;
    }

private:
    static int FloorToInt(float f) {
        const float whole = Floor(f);
        if (!(whole > -2147483648.0f && whole < 2147483647.0f)) return whole > 0 ? 2147483647 : -2147483647;
        return static_cast<int>(whole);
    }
    int Wrap(int i, int n) const {
        if (!repeat_) return std::clamp(i, 0, n - 1);
        int m = i % n;
        return m < 0 ? m + n : m;
    }
    const std::uint8_t* Address(int x, int y) const { return pixels_ + (static_cast<std::size_t>(y) * w_ + x) * 4; }
    Color32 Pixel(int x, int y) const {
        const std::uint8_t* p = Address(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    const std::uint8_t* pixels_;
    int w_, h_;
    bool point_, repeat_;
};

}  // namespace engine
