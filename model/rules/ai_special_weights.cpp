/*
 * Weighs the computer player's special abilities from numbers the caller has gathered. Some
 * functions give a fraction for one candidate, which the caller sums or compares before another
 * function turns the outcome into an integer weight, as with NeophyteCandidateWeight and
 * NeophyteBuffWeight or HealNeed and HealWeight. No state is shared.
 */
#include "model/rules/ai_special_weights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/rules/ai_scoring.h"

namespace Kestrava::SpecialWeights {
namespace {

// A value above it counts as positive.
constexpr float SmallestPositive = std::numeric_limits<float>::denorm_min();

}  // namespace

std::int32_t BestScoreWeight(float k) { return SaturatedWeight(1000 * k); }

bool ChargeShotWorth(std::int32_t totalHitPoints, float chargedAverage) {
    return static_cast<float>(totalHitPoints) >= 6 * std::floor(chargedAverage);
}

float NeophyteCandidateWeight(bool self, std::int32_t count, std::int32_t startCount) {
    if (self) return 0.25f;
    // Peaks at 1 for 30 of 40 creatures; a full stack of 40 weighs 1 / 1.25 = 0.8.
    return 1.0f / (std::abs(static_cast<float>(count) / static_cast<float>(startCount) - 0.75f) + 1.0f);
}

std::int32_t NeophyteBuffWeight(std::int32_t candidates, float sum) {
    // Two candidates weighing 1 and 0.8 give 600 / 1.8, rounded down to 333.
    return SaturatedWeight(static_cast<float>(static_cast<std::int64_t>(candidates) * 300) / sum);
}

std::int32_t WaveWeight(float sum, float reference) {
    return reference > SmallestPositive ? SaturatedWeight(sum * 300 / reference, true) : Move;
}

bool JarlCallWorth(float best, float sofar, float reference) {
    // The first reference test keeps the division away from zero. Against a reference of 100, a
    // best of 50 passes and one of 40 does not.
    return best > sofar && (reference <= SmallestPositive || reference < best || best / reference > 0.4f);
}

float MeteorPart(float averageDamage, std::int32_t totalHitPoints, float share) {
    return share * std::min(averageDamage, static_cast<float>(totalHitPoints));
}

std::int32_t MeteorWeight(bool splashed) { return splashed ? Sure : Lone; }

std::int64_t SummonReachWeight(bool shooter, std::int64_t distance, std::int64_t speed) {
    if (speed <= 0 || distance < 0) return 0;
    // Both divisions drop the fraction. At speed 5 a shooter counts 2 up to distance 4, 1 up to 9
    // and 0 from 10; another stack counts 1 up to 4, then 0.
    return (shooter ? 2 : 1) / (distance / speed + 1);
}

float HealNeed(const HealTarget& target, std::int64_t amount, CreatureStackHealing mode) {
    if (amount <= 0) return 0;
    switch (mode) {
        case CreatureStackHealing::HitPointsOnly:
            return static_cast<float>(std::min(target.maxHitPoints - target.hitPoints, amount)) /
                   static_cast<float>(amount);
        case CreatureStackHealing::Resurrect: {
            // The hit points short of a full starting stack: with a maximum of 20, 8 of 10
            // creatures and 5 on the top one, 20 × 3 - 5 = 55.
            const std::int64_t missing =
                target.maxHitPoints * (static_cast<std::int64_t>(target.startCount) - target.count + 1) -
                target.hitPoints;
            return static_cast<float>(std::min(missing, amount)) / static_cast<float>(amount);
        }
        default: return 1;
    }
}

std::int32_t HealWeight(float need) { return need > 0.95f ? 300 : SaturatedWeight(need * 50); }

std::int32_t CryWeight(std::int32_t allies) { return allies == 1 ? 10 : Sure; }

std::int32_t FreezeNeighbourCount(bool candidateShoots, bool neighbourShoots) {
    if (candidateShoots && !neighbourShoots) return 1;
    if (!candidateShoots && neighbourShoots) return 2;
    return 0;
}

std::int32_t FreezeWeight(std::int32_t count) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(100 * static_cast<std::int64_t>(count), std::numeric_limits<std::int32_t>::max()));
}

float SlashShare(float averageDamage, std::int32_t totalHitPoints) {
    // The result is not capped at 1: 300 hit points against 100 damage give 3.
    return averageDamage <= SmallestPositive ? 1.0f : static_cast<float>(totalHitPoints) / averageDamage;
}

float SlashDefence(float defenseFactor, std::int32_t physicalDefense, std::int32_t magicalDefense) {
    return defenseFactor * static_cast<float>(physicalDefense + magicalDefense);
}

}  // namespace Kestrava::SpecialWeights
