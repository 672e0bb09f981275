// The end-of-battle window's arithmetic.
#include "battle/result/end_popup_maths.h"

#include <algorithm>
#include <cmath>

#include "model/data/tables.h"

namespace Kestrava {

namespace {

// Supplies the numbers behind the end-of-battle animations. ExperienceBar::Compute fixes the start
// and end crops once, and CropAt then moves between them as time passes. CountDuration and
// HealPositions give the timing of the gold counter and of the healing. LerpHSV converts both
// colours with ToHsv, blends them and returns through FromHsv. Nothing here keeps state between
// calls.
struct Hsv {
    float h = 0, s = 0, v = 0;  // h in 0..1
};

Hsv ToHsv(engine::Color c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float range = high - low;
    Hsv out;
    out.v = high;
    out.s = high > 0 ? range / high : 0;
    // Greys have no hue, so it stays 0, and returning here avoids dividing by a zero range.
    if (range <= 0) return out;
    float h;
    if (high == c.r) h = (c.g - c.b) / range;
    else if (high == c.g) h = 2 + (c.b - c.r) / range;
    else h = 4 + (c.r - c.g) / range;
    // The hue is counted in sixths of the circle from red. Magenta gives -1, which becomes -1/6
    // and wraps to 5/6.
    h /= 6;
    out.h = h < 0 ? h + 1 : h;
    return out;
}

engine::Color FromHsv(Hsv c, float alpha) {
    // Wraps a hue that the blend pushed outside 0..1: -0.1 becomes 0.9.
    const float h = (c.h - std::floor(c.h)) * 6;
    // Rounding can make h exactly 6 for a hue just below 0; the remainder maps that to sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = c.v * (1 - c.s), q = c.v * (1 - c.s * f), t = c.v * (1 - c.s * (1 - f));
    switch (sector) {
        case 0: return {c.v, t, p, alpha};
        case 1: return {q, c.v, p, alpha};
        case 2: return {p, c.v, t, alpha};
        case 3: return {p, q, c.v, alpha};
        case 4: return {t, p, c.v, alpha};
        default: return {c.v, p, q, alpha};
    }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::int32_t Crop(float width, std::int32_t span, std::int32_t filled) {
    const std::int32_t shown = std::clamp(filled, 0, span);
    // The span must not be 0, which Compute ensures by returning early. Width 200 with 25 of 100
    // filled gives a crop of 150.
    return static_cast<std::int32_t>(std::floor(width * static_cast<float>(span - shown) / static_cast<float>(span)));
}

}  // namespace

ExperienceBar ExperienceBar::Compute(std::int32_t level, std::int32_t xp, std::span<const GameData::LevelInfo> levels,
                                     std::int32_t gainedXp, float width) {
    ExperienceBar bar;
    const auto rows = static_cast<std::int32_t>(levels.size());
    // No next threshold to fill towards (the top level, or a level the table does not know): a full bar.
    if (level < 0 || level >= rows - 1) return bar;
    const std::int32_t start = level >= 1 ? levels[static_cast<std::size_t>(level - 1)].XP : 0;
    const std::int32_t next = levels[static_cast<std::size_t>(level)].XP;
    if (next <= start) return bar;
    bar.span = next - start;
    // Experience from before the current level clamps to 0, so the bar starts empty after a
    // level-up. With start 100, next 300, xp 150 and 80 gained, before is 0 and after is 50. The
    // 64-bit subtraction cannot overflow.
    const auto before =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{xp} - gainedXp - start, 0, bar.span));
    const auto after = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{xp} - start, 0, bar.span));
    bar.startCrop = Crop(width, bar.span, before);
    bar.endCrop = Crop(width, bar.span, after);
    return bar;
}

std::int32_t ExperienceBar::CropAt(float t) const {
    return std::max(endCrop, startCrop - static_cast<std::int32_t>(std::floor(Speed * t)));
}

float CountDuration(std::int32_t amount) { return std::min(static_cast<float>(amount) / 500.0f, 3.0f); }

std::vector<float> HealPositions(std::span<const std::int32_t> weights) {
    std::int64_t total = 0;
    for (std::int32_t w : weights) total += std::max(0, w);
    std::vector<float> out;
    std::int64_t sum = 0;
    for (std::int32_t w : weights) {
        sum += std::max(0, w);
        // Weights 100 and 300 give 0.25 and 1. Negative weights count as 0, so the positions never
        // go backwards.
        out.push_back(total > 0 ? static_cast<float>(sum) / static_cast<float>(total) : 1.0f);
    }
    return out;
}

engine::Color LerpHSV(engine::Color from, engine::Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Hsv a = ToHsv(from), b = ToHsv(to);
    float dh = b.h - a.h;
    // From hue 0.9 to 0.1 the difference of -0.8 becomes 0.2, so the blend crosses red instead of
    // running through the whole circle.
    if (dh > 0.5f) dh -= 1;
    if (dh < -0.5f) dh += 1;
    const Hsv mixed{a.h + dh * t, Lerp(a.s, b.s, t), Lerp(a.v, b.v, t)};
    return FromHsv(mixed, Lerp(from.a, to.a, t));
}

}  // namespace Kestrava
