// The reward rules of a battle.
#include "battle/result/battle_result.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_context.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/player.h"
#include "model/data/quantity.h"
#include "model/data/tables.h"

namespace Kestrava {

namespace {

// Turns the losses of both armies into gold, experience and a healing charge. LostPower and
// LostPowerLight weigh the losses, CalculateGoldReward and CalculateXPReward round them, and
// ConfigureDefault writes the amounts into a BattleResult whose win flag must already be set.
// CapHealingCost works on those amounts, so it belongs after ConfigureDefault and before Pay. The
// rules work on the record they are given and do not fetch the shared one from
// BattleResult::current() themselves.
const GameData::CreatureMetadata* RewardStackKind(const CreatureStack& stack) {
    const Creature* creature = stack.creature();
    return creature ? creature->metadata() : nullptr;
}

}  // namespace

std::int32_t BattleResult::gold() const { return std::max(0, GameData::Quantity::Sub(goldPlus, goldMinus)); }

BattleResult& BattleResult::current() {
    static engine::RunScoped<BattleResult> record;
    return record.get();
}

namespace BattleRewards {

std::int32_t CalculateGoldReward(float power, float factor, std::int32_t step, std::int32_t minGold) {
    const float product = power * factor;
    // The minimum is compared with the unrounded product: 9.5 against a minGold of 10 pays 0.
    // Power has its own test because with minGold 0 an army without losses would otherwise be
    // lifted to one step below.
    if (power <= 0 || product < static_cast<float>(minGold)) return 0;
    // The step is a divisor and must be positive. With step 10, a product of 37 gives 3 steps and
    // so 30 gold.
    const float steps = std::floor(product / static_cast<float>(step));
    const std::int32_t gold = GameData::Quantity::FromFloat(static_cast<float>(step) * steps);
    // A product of 4 with step 10 rounds down to 0 steps and is raised to 10 here.
    return std::max(gold, step);
}

std::int32_t CalculateXPReward(float powerLight, float factor) {
    // A light power of 50 gives 35 after a victory (factor 1) and 10.5, floored to 10, after a
    // defeat (factor 0.3).
    const float xp = std::floor(powerLight * 0.7f * factor);
    return std::max(1, GameData::Quantity::FromFloat(xp));
}

std::int32_t Lost(const CreatureStack& stack) { return std::max(0, stack.startCount - stack.count); }

float LostPower(std::span<CreatureStack* const> army) {
    float power = 0;
    for (const CreatureStack* stack : army) {
        // Summoned stacks add no gold weight, so losing them also costs the hero no healing.
        // LostPowerLight has no such test.
        if (!stack || stack->isSummoned) continue;
        const GameData::CreatureMetadata* kind = RewardStackKind(*stack);
        const std::int32_t lost = Lost(*stack);
        if (!kind || lost <= 0) continue;
        // Four lost creatures of leadership 50 and coolness 1.5 weigh 300.
        power += kind->coolness * static_cast<float>(GameData::Quantity::Mul(lost, kind->leadership));
    }
    return power;
}

float LostPowerLight(std::span<CreatureStack* const> army) {
    float power = 0;
    for (const CreatureStack* stack : army) {
        if (!stack) continue;
        const GameData::CreatureMetadata* kind = RewardStackKind(*stack);
        const std::int32_t lost = Lost(*stack);
        if (!kind || lost <= 0) continue;
        power += static_cast<float>(GameData::Quantity::Mul(lost, kind->leadership));
    }
    return power;
}

std::int32_t CalculateKillCost(std::span<CreatureStack* const> army, float factor, std::int32_t step,
                               std::int32_t minGold) {
    return CalculateGoldReward(LostPower(army), factor, step, minGold);
}

std::int32_t CalculateXP(std::span<CreatureStack* const> enemyArmy, float factor) {
    return CalculateXPReward(LostPowerLight(enemyArmy), factor);
}

std::int32_t GetRewardGold(std::span<const BattleReward> rewards) {
    std::int32_t gold = 0;
    for (const BattleReward& reward : rewards)
        if (reward.gold > 0) gold = GameData::Quantity::Add(gold, reward.gold);
    return gold;
}

bool IsFlawless(std::span<CreatureStack* const> heroArmy) {
    return std::all_of(heroArmy.begin(), heroArmy.end(), [](const CreatureStack* stack) {
        // Only the final state counts: a stack that lost creatures and regained its starting count
        // still passes. An empty army passes too.
        return !stack || stack->isSummoned || (!stack->isDead && stack->count >= stack->startCount);
    });
}

std::int32_t Compensation(std::span<CreatureStack* const> enemyArmy, const GameData::DifficultyInfo& difficulty) {
    // The minimum is a threshold here, not a top-up: a product of 9 pays 0, while 10 up to just
    // under 20 pays 10.
    return CalculateKillCost(enemyArmy, difficulty.compensationFactor, BattleResult::GoldStep,
                             BattleResult::CompensationMinGold);
}

bool ConfigureDefault(BattleResult& result, const Armies& armies, const GameData::DifficultyInfo& difficulty) {
    result.isConfigured = true;
    if (!result.win) {
        // Both gold fields are overwritten on a defeat, so values already in the record cannot
        // reach Pay.
        result.goldPlus = 0;
        result.goldMinus = 0;
        result.xp = CalculateXP(armies.enemy, BattleResult::LoseXPFactor);
        return false;
    }
    result.goldPlus =
        GameData::Quantity::Add(CalculateKillCost(armies.enemy, difficulty.goldIncomeFactor, BattleResult::GoldStep, 0),
                                GetRewardGold(armies.rewards));
    result.goldMinus = CalculateKillCost(armies.hero, difficulty.healingCostFactor, BattleResult::HealingStep, 0);
    result.xp = CalculateXP(armies.enemy, BattleResult::WinXPFactor);
    return IsFlawless(armies.hero);
}

void CapHealingCost(BattleResult& result, std::int32_t minBattleGold) {
    // With goldPlus 100 and a minimum of 80, a charge of 50 is cut to 20 and 80 is paid. With
    // goldPlus 60 the allowance is 0, so the charge vanishes and 60 is paid.
    result.goldMinus = std::min(result.goldMinus, std::max(0, GameData::Quantity::Sub(result.goldPlus, minBattleGold)));
}

void Pay(const BattleResult& result, GameData::Player& hero) {
    // The record does not note that it was paid, so a second call pays the hero again.
    hero.AddGold(result.gold());
    hero.AddXP(result.xp);
}

}  // namespace BattleRewards

}  // namespace Kestrava
