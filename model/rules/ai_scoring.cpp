/*
 * Boils plain numbers down to the computer player's scores and draw weights. TurnsToAct gives the
 * waits that ThreatOf folds into one threat, which ScoreTarget takes as a factor among others.
 * TargetPriority and SaturatedWeight then turn a float into an integer the draw can use. Nothing
 * is kept between calls.
 */
#include "model/rules/ai_scoring.h"

#include <algorithm>
#include <cmath>

namespace Kestrava {

PriorityPair ScoreTarget(const TargetNumbers& target) {
    const float dmg = target.averageDamage;
    const std::int32_t hp = target.totalHitPoints;
    const float divisor =
        target.distance == TargetNumbers::Unreachable ? 4.0f : 1.0f + 0.3f * static_cast<float>(target.distance);
    // Damage beyond the target's hit points earns nothing: 40 damage on 25 hit points at distance
    // 5 gives 25 / 2.5 = 10.
    float value = std::min(dmg, static_cast<float>(hp)) / divisor;
    if (target.shooter) value *= 2;
    if (target.inInitiativeLine) value *= 1.5f;
    if (!target.retaliates) value *= 2;
    if (target.threat) value *= *target.threat;
    if (!target.shooter && target.effectiveSpeed == 0) value *= 0.3f;
    if (target.skipsTurn) value *= 0.1f;
    if (target.neutral) value *= 0.5f;
    float k = 1;
    if (dmg > 0) {
        const float share = std::min(static_cast<float>(hp) / dmg, 1.0f);
        k = share * share;
    }
    return {value, k};
}

std::optional<std::int32_t> TurnsToAct(std::int32_t distance, std::int32_t points, std::int32_t speed) {
    if (distance < 0 || speed < 1) return std::nullopt;
    // The tile itself costs a step more, so distance 4 needs 5 points; 64 bits keep the sum from
    // overflowing for Unreachable.
    if (static_cast<std::int64_t>(distance) + 1 <= points) return 0;
    return (distance - points) / speed + 1;
}

float ThreatOf(std::vector<std::int32_t> turns) {
    // Sorting puts the soonest first, where the divisor is smallest: turns 1 and 0 give 2 / 1 +
    // 1.5 / 2 = 2.75.
    std::sort(turns.begin(), turns.end());
    float sum = 0;
    for (std::size_t i = 0; i < turns.size(); ++i)
        sum += (1.0f / static_cast<float>(turns[i] + 1) + 1.0f) / static_cast<float>(i + 1);
    return sum;
}

std::int32_t SaturatedWeight(float weight, bool roundToNearest) {
    if (std::isnan(weight) || weight <= 0) return 0;
    const float rounded = roundToNearest ? std::nearbyint(weight) : std::floor(weight);
    // 2^31 no longer fits the result, and casting it would be undefined; infinity ends here too.
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::int32_t TargetPriority(float value) {
    if (std::isnan(value) || value <= 0) return 0;
    const float scaled = std::ceil(10 * value);
    if (scaled >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

}  // namespace Kestrava
