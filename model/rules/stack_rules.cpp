/*
 * Carries a hit or a heal through plain numbers. For a hit, DamageRange scales the input by count
 * and factors, RollDamage picks one value, TakeHit caps it at the stack's total, and StackAfterHit
 * splits what remains into a count and a top creature. Heal makes the same split from a raised
 * total. The only state touched is the random source that RollDamage draws from.
 */
#include "model/rules/stack_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/core/random.h"
#include "model/data/quantity.h"

namespace Kestrava::StackRules {

using GameData::Quantity::Clamp;

std::int64_t DivisorHitPoints(const StackNumbers& stack) { return std::max(1, stack.maxHitPoints); }

std::int32_t TotalHitPoints(const StackNumbers& stack) {
    // Only the top creature can be wounded: 3 creatures with a maximum of 20 and 5 on top hold 5 +
    // 20 × 2 = 45.
    return Clamp(stack.hitPoints + DivisorHitPoints(stack) * (static_cast<std::int64_t>(stack.count) - 1));
}

DamageData DamageRange(const DamageInput& input, const Striker* striker, std::int32_t rawCount,
                       const GameData::CreatureAttributes* defender, std::ostream* log) {
    const bool raw = input.type == ActionDamageType::Raw;
    float attack = 1;
    std::int32_t count = rawCount;
    if (striker && !raw) {
        count = striker->count;
        attack = striker->damageFactor;
    }
    std::int32_t defense = 0;
    float defenseFactor = 1;
    if (defender && !raw) {
        // Types other than magical and physical keep a defence of 0, and a negative defence counts
        // as 0, so it cannot raise the damage.
        if (input.type == ActionDamageType::Magical) defense = std::max(0, defender->magicalDefense);
        if (input.type == ActionDamageType::Physical) defense = std::max(0, defender->physicalDefense);
        // At least a quarter of the damage passes. With a defender's factor of 1, a defence of 30
        // leaves 0.7, and 75 or more leaves 0.25.
        defenseFactor = std::max(0.25f, 1.0f - defender->defenseFactor * static_cast<float>(defense) / 100.0f);
    }
    // The integer product is the 32-bit one, stopping at the ends of its range instead of wrapping; the float
    // factors follow in this order.
    const auto product = [count](std::int32_t value) {
        return static_cast<float>(GameData::Quantity::Mul(value, count));
    };
    DamageData data;
    data.minValue = product(input.minValue) * defenseFactor * attack * input.damageFactor;
    data.maxValue = product(input.maxValue) * defenseFactor * attack * input.damageFactor;
    data.criticalPercent = input.criticalAllowed ? input.criticalPercent : 0;
    data.hasDamage = true;
    if (log) {
        *log << "\nAttack: " << attack << " vs Defense: " << 1 / defenseFactor << " (" << defense << ")";
        *log << "\nIntermediate: " << data.minValue << "-" << data.maxValue << ", Critical: " << data.criticalPercent
             << "%";
    }
    return data;
}

Roll RollDamage(const DamageData& range, std::ostream* log) {
    Roll roll;
    // Returns before any draw, so a range without damage leaves the random source where it was.
    if (!range.hasDamage) return roll;
    if (range.criticalPercent >= 100) {
        roll.critical = true;
    } else if (range.criticalPercent >= 1) {
        roll.critical = engine::Random::Value() * 100 < static_cast<float>(range.criticalPercent);
    }
    const float multiplier = roll.critical ? 1.5f : 1.0f;
    const float t = engine::Random::ValueInclusive();
    // The multiplier applies before the rounding: a critical on 10 to 20 with t at 0.5 gives 1.5 ×
    // 15 = 22.5, so 22.
    const float rolled = std::floor(multiplier * (range.minValue + (range.maxValue - range.minValue) * t));
    // The bound is the largest float below 2^31; from there up the result is the integer maximum,
    // so the cast stays in range.
    const std::int32_t value = rolled >= 2147483520.0f ? std::numeric_limits<std::int32_t>::max()
                                                       : static_cast<std::int32_t>(std::max(rolled, 0.0f));
    if (log) *log << "\nValue: " << value << (roll.critical ? ", <color=red>Critical</color>" : "");
    roll.value = std::max(1, value);
    return roll;
}

float AverageDamage(const DamageData& range, std::int32_t criticalPercent) {
    // A range of 10 to 20 with a 20 % chance averages 15 × 1.1 = 16.5.
    return (range.minValue + range.maxValue) / 2 * (1 + static_cast<float>(criticalPercent) * 0.01f * 0.5f);
}

Hit TakeHit(const StackNumbers& stack, std::int32_t value) {
    Hit hit;
    hit.total = TotalHitPoints(stack);
    hit.dealt = std::min(value, hit.total);
    return hit;
}

AfterHit StackAfterHit(const StackNumbers& stack, std::int32_t total, std::int32_t dealt, bool survives) {
    AfterHit after;
    const std::int64_t remaining = static_cast<std::int64_t>(total) - dealt;
    if (remaining <= 0 || !survives) {
        after.dies = true;
        after.lostCreatures = stack.count > 0;
        return after;
    }
    const std::int64_t maximum = DivisorHitPoints(stack);
    // Taking 1 off before dividing makes 40 left at a maximum of 20 two full creatures, not three
    // with an empty one on top. The cap at the old count matters when the top creature holds more
    // than the maximum: one creature left with 23 of 20 would otherwise become two.
    after.count = Clamp(std::min<std::int64_t>(stack.count, (remaining - 1) / maximum + 1));
    // With 35 left at a maximum of 20, two creatures remain and the top one has 35 - 20 = 15.
    after.hitPoints = Clamp(remaining - maximum * (after.count - 1));
    after.lostCreatures = after.count < stack.count;
    return after;
}

Healing Heal(const StackNumbers& stack, std::int64_t amount, CreatureStackHealing mode) {
    Healing healing;
    const std::int64_t maximum = DivisorHitPoints(stack);
    // Hit points above the maximum are set aside here and added back at the end, so they neither
    // count as healing nor turn into another creature.
    const std::int64_t excess = std::max<std::int64_t>(0, stack.hitPoints - maximum);
    const std::int64_t total = stack.hitPoints - excess + std::max(0, stack.count - 1) * maximum;
    std::int64_t newTotal = total + amount;
    if (mode == CreatureStackHealing::HitPointsOnly) newTotal = std::min(newTotal, maximum * stack.count);
    // A stack already larger than its start count gets a ceiling below its total; the negative
    // difference then makes the heal not apply.
    if (mode == CreatureStackHealing::Resurrect) newTotal = std::min(newTotal, maximum * stack.startCount);
    const std::int64_t healed = newTotal - total;
    if (healed < 0 || newTotal < 1) return healing;
    // Same split as in StackAfterHit. With a maximum of 20, 2 creatures, 5 on top and a start
    // count of 5, resurrecting 50 raises 25 to 75: q is 3, so 4 creatures with 15 on top.
    const std::int64_t q = (newTotal - 1) / maximum;
    healing.applies = true;
    healing.count = Clamp(q + 1);
    healing.hitPoints = Clamp(newTotal + excess - maximum * q);
    healing.healed = Clamp(healed);
    return healing;
}

bool MayRetaliate(const RetaliationCheck& check) {
    if (check.sameSide || check.retaliatorDead || check.strikerDead) return false;
    // alwaysRetaliates lifts only the limit of one strike back a turn; the other refusals still
    // hold.
    if (check.retaliated > 0 && !check.alwaysRetaliates) return false;
    if (check.skipsTurn || check.toldNotTo) return false;
    return !check.adjacencyRequired || check.adjacent;
}

}  // namespace Kestrava::StackRules
