// The arithmetic of the end-of-battle window, apart from the window: the experience bar's crops over the
// hero's level table, the length of the gold count-up and count-down, where along the healing each of the
// hero's loss slots gets its heart, and the colour blend of the level-up text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace Kestrava {

namespace GameData {
struct LevelInfo;
}

// The experience bar of the hero's current level, as crops from the right of a bar `width` units wide:
// 0 shows it full, `width` empty.
struct ExperienceBar {
    // The experience between the level's start and the next level's threshold; 0 when there is no next
    // level (the top of the table) or the two thresholds are equal.
    std::int32_t span = 0;
    // Before the battle's experience was added, and after.
    std::int32_t startCrop = 0;
    std::int32_t endCrop = 0;

    // With row level - 1 of `levels` as the level's start and row `level` as the next threshold. At the
    // table's top level (no row beyond the hero's level), and when the span is 0, the bar is full before and
    // after.
    static ExperienceBar Compute(std::int32_t level, std::int32_t xp, std::span<const GameData::LevelInfo> levels,
                                 std::int32_t gainedXp, float width);
    // The crop t seconds into the fill at `Speed` units a second, never below the end crop.
    std::int32_t CropAt(float t) const;

    static constexpr float Speed = 100;
};

// Seconds the gold counter takes to count `amount`: amount / 500, at most 3.
float CountDuration(std::int32_t amount);

// The share of the healing at which each slot is healed: the running sum of leadership x count up to and
// including the slot, over the sum of all (each 1 when every weight is 0).
std::vector<float> HealPositions(std::span<const std::int32_t> weights);

// The interpolation from `from` to `to` at t (0..1) in hue, saturation and brightness, the hue the short way
// round; alpha linearly.
engine::Color LerpHSV(engine::Color from, engine::Color to, float t);

}  // namespace Kestrava
