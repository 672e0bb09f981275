// How far the window's picture of a frame is from the software renderer's picture of the same frame. The
// window's renderer rasterises and filters in its own fixed-point steps, so the two are held to a tolerance,
// not to equal bytes: a mean absolute difference under 2/255 over every colour channel, and 99 % of the pixels
// within 8/255 on each channel. A picture pair that fails is written into the build folder with its difference
// (each channel's difference times 8) for a person to look at.
//
// SDL's software renderer (the window's fallback without an accelerated renderer) samples the nearest texel
// and may put a texel's edge a pixel away; it is held to the looser ExpectSamePictureWithinAPixel: 99 % of the
// window's pixels within 8/255 of the reference's pixel at the same place or one next to it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/graphics/image.h"

namespace graphicstest {

struct PictureDifference {
    double mean = 0;          // mean absolute difference of the colour channels, in 1/255
    double within = 1;        // share of the pixels whose every colour channel is within kNear
    double withinAPixel = 1;  // the same against the nearest of the reference's 3 × 3 pixels around it
    int largest = 0;          // largest difference of any channel
    engine::Image picture;    // |window - reference| per channel, times 8, opaque

    static constexpr double kMeanLimit = 2.0;
    static constexpr int kNear = 8;
    static constexpr double kWithinLimit = 0.99;
    bool Agrees() const { return mean < kMeanLimit && within >= kWithinLimit; }
};

inline PictureDifference Compare(const engine::Image& window, const engine::Image& reference) {
    PictureDifference d;
    if (window.width != reference.width || window.height != reference.height || window.empty()) {
        d.mean = 255;
        d.within = 0;
        d.largest = 255;
        return d;
    }
    d.picture = engine::Image(window.width, window.height);
    long long sum = 0, near = 0;
    const std::size_t pixels = static_cast<std::size_t>(window.width) * window.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
            const int diff = std::abs(window.rgba[i * 4 + k] - reference.rgba[i * 4 + k]);
            sum += diff;
            worst = std::max(worst, diff);
            d.picture.rgba[i * 4 + k] = static_cast<std::uint8_t>(std::min(diff * 8, 255));
        }
        d.picture.rgba[i * 4 + 3] = 255;
        near += worst <= PictureDifference::kNear;
        d.largest = std::max(d.largest, worst);
    }
    long long nearby = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            bool found = false;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, window.height - 1) && !found; ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, window.width - 1) && !found; ++nx) {
                    const engine::Color32 a = window.At(x, y), b = reference.At(nx, ny);
                    found = std::abs(a.r - b.r) <= PictureDifference::kNear &&
                            std::abs(a.g - b.g) <= PictureDifference::kNear &&
                            std::abs(a.b - b.b) <= PictureDifference::kNear;
                }
            nearby += found;
        }
    d.withinAPixel = static_cast<double>(nearby) / static_cast<double>(pixels);
    d.mean = static_cast<double>(sum) / static_cast<double>(pixels * 3);
    d.within = static_cast<double>(near) / static_cast<double>(pixels);
    return d;
}

inline void WritePictures(const engine::Image& window, const engine::Image& reference, const PictureDifference& d,
                          const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    engine::WritePng(window, (folder / (name + ".window.png")).string());
    engine::WritePng(reference, (folder / (name + ".reference.png")).string());
    if (!d.picture.empty()) engine::WritePng(d.picture, (folder / (name + ".difference.png")).string());
}

// Expects the two pictures to agree; on a failure writes NAME.window.png, NAME.reference.png and
// NAME.difference.png into the folder.
inline void ExpectSamePicture(const engine::Image& window, const engine::Image& reference,
                              const std::filesystem::path& folder, const std::string& name) {
    const PictureDifference d = Compare(window, reference);
    std::printf("%s: mean difference %.3f/255, %.2f %% of the pixels within %d/255, largest %d\n", name.c_str(), d.mean,
                d.within * 100, PictureDifference::kNear, d.largest);
    EXPECT_TRUE(d.Agrees()) << name << ": mean difference " << d.mean << "/255 (limit " << PictureDifference::kMeanLimit
                            << "), " << d.within * 100 << " % of the pixels within " << PictureDifference::kNear
                            << "/255 (at least " << PictureDifference::kWithinLimit * 100 << " %), largest "
                            << d.largest << "; the pictures are in " << folder.string();
    if (!d.Agrees()) WritePictures(window, reference, d, folder, name);
}

inline void ExpectSamePictureWithinAPixel(const engine::Image& window, const engine::Image& reference,
                                          const std::filesystem::path& folder, const std::string& name) {
    const PictureDifference d = Compare(window, reference);
    const bool agrees = d.withinAPixel >= PictureDifference::kWithinLimit;
    std::printf("%s: %.2f %% of the pixels within %d/255 a pixel away at most, mean difference %.3f/255\n",
                name.c_str(), d.withinAPixel * 100, PictureDifference::kNear, d.mean);
    EXPECT_TRUE(agrees) << name << ": " << d.withinAPixel * 100 << " % of the pixels within "
                        << PictureDifference::kNear << "/255 of the reference a pixel away at most (at least "
                        << PictureDifference::kWithinLimit * 100 << " %); mean difference " << d.mean
                        << "/255; the pictures are in " << folder.string();
    if (!agrees) WritePictures(window, reference, d, folder, name);
}

}  // namespace graphicstest
