// The outcome of a battle and the rules that settle it, apart from any scene.
//
// BattleResult is the hand-over of a battle's outcome: the battle's end fills it (a scene script may fill it
// itself), the hero is paid from it, and the end-of-battle window and the arena read it afterwards. It lives
// across scenes in one process-wide record (BattleResult::current) and is cleared only when the next battle
// ends.
//
// The reward rules are plain functions over stacks so that the world map (a skipped battle), the arena and
// the tests use the same arithmetic as the battle: gold from the power of the creatures a side lost, rounded
// down to a step and never below one step; experience from the leadership the enemy lost, never below 1;
// the healing charge for the hero's own losses, capped so that a battle always pays at least its minimum.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/board/battle_seam.h"

namespace Kestrava {

class CreatureStack;

namespace GameData {
struct DifficultyInfo;
class Player;
}  // namespace GameData

struct BattleResult {
    // Experience factors of a victory and of a defeat.
    static constexpr float WinXPFactor = 1.0f;
    static constexpr float LoseXPFactor = 0.3f;
    // The step and minimum of the hero's kill gold, the healing charge and the compensation of a defeat.
    static constexpr std::int32_t GoldStep = 10;
    static constexpr std::int32_t HealingStep = 2;
    static constexpr std::int32_t CompensationMinGold = 10;
    static constexpr const char* FlawlessAchievement = "flawless";

    // A scene script (or the default rules) has filled the record.
    bool isConfigured = false;
    // The hero's side won.
    bool win = false;
    std::int32_t goldPlus = 0;
    // The charge for healing the hero's losses.
    std::int32_t goldMinus = 0;
    std::int32_t xp = 0;

    // The gold actually paid: goldPlus - goldMinus, never below 0.
    std::int32_t gold() const;

    // The record of the last battle.
    static BattleResult& current();
};

namespace BattleRewards {

// 0 when power <= 0 or power x factor < minGold; otherwise step x floor(power x factor / step), at least step.
// 32-bit float arithmetic in that order.
std::int32_t CalculateGoldReward(float power, float factor, std::int32_t step, std::int32_t minGold);
// max(1, floor(powerLight x 0.7 x factor)), in 32-bit floats in that order.
std::int32_t CalculateXPReward(float powerLight, float factor);

// The creatures a stack lost: its starting count minus its count, 0 when it lost none.
std::int32_t Lost(const CreatureStack& stack);
// The gold weight of an army's losses: coolness x lost x leadership over its stacks that were not summoned and
// whose kind is in the catalogue.
float LostPower(std::span<CreatureStack* const> army);
// The experience weight of an army's losses: lost x leadership over its stacks whose kind is in the
// catalogue, summoned ones included.
float LostPowerLight(std::span<CreatureStack* const> army);
// CalculateGoldReward of the army's LostPower.
std::int32_t CalculateKillCost(std::span<CreatureStack* const> army, float factor, std::int32_t step,
                               std::int32_t minGold);
// CalculateXPReward of the enemy army's LostPowerLight.
std::int32_t CalculateXP(std::span<CreatureStack* const> enemyArmy, float factor);
// The sum of the rewards' positive gold.
std::int32_t GetRewardGold(std::span<const BattleReward> rewards);
// Every stack of the hero's army that was not summoned lives and has at least its starting count.
bool IsFlawless(std::span<CreatureStack* const> heroArmy);
// The compensation a defeat or an early exit pays: the kill cost of the enemy's losses at the difficulty's
// compensation factor, step 10 and at least 10.
std::int32_t Compensation(std::span<CreatureStack* const> enemyArmy, const GameData::DifficultyInfo& difficulty);

// What a battle needs to settle its result by the default rules.
struct Armies {
    std::span<CreatureStack* const> hero;
    std::span<CreatureStack* const> enemy;
    std::span<const BattleReward> rewards;
};

// The default rules, with `result.win` already set: configured; a victory earns the enemy's kill gold at the
// difficulty's gold factor plus the rewards found, is charged the hero's losses at the healing factor (step
// 2) and earns full experience; a defeat earns 0.3 of the experience and no gold. True when the victory was
// flawless (the caller reports the achievement in story mode).
bool ConfigureDefault(BattleResult& result, const Armies& armies, const GameData::DifficultyInfo& difficulty);
// Caps the healing charge so that the gold paid is never below min(goldPlus, minimum battle gold).
void CapHealingCost(BattleResult& result, std::int32_t minBattleGold);
// Pays the result's gold and experience into the hero (nothing for amounts of 0 or less).
void Pay(const BattleResult& result, GameData::Player& hero);

}  // namespace BattleRewards

}  // namespace Kestrava
