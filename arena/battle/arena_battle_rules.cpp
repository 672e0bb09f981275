/*
 * Works out the end of an arena battle by plain arithmetic and comparisons: the functions read
 * just their arguments and fixed constants, and keep no state between calls.
 */
#include "arena/battle/arena_battle_rules.h"

#include <algorithm>

#include "battle/result/battle_result.h"

namespace Kestrava::Arena {

std::int32_t Survivors(std::int32_t slot, std::string_view className, std::int32_t before,
                       std::span<const FoughtStack> heroSide) {
    std::int32_t survivors = 0;
    // There is no early exit, so a later match replaces an earlier one. A stack with an empty
    // `armySlot` compares unequal to every number and can't match.
    for (const FoughtStack& stack : heroSide)
        if (!stack.summoned && stack.armySlot == slot && stack.className == className && !stack.dead && stack.count > 0)
            survivors = stack.count;
    return std::clamp(survivors, 0, std::max(0, before));
}

std::int32_t BattleScore(float enemyLostPower, float heroLostPower) {
    // Each side is rounded before the subtraction: a power of 1010 lost on both sides gives 424 -
    // 272 = 152.
    const std::int32_t enemy = BattleRewards::CalculateGoldReward(enemyLostPower, EnemyLossScoreFactor, 1, 0);
    const std::int32_t hero = BattleRewards::CalculateGoldReward(heroLostPower, HeroLossScoreFactor, 1, 0);
    return std::max(0, enemy - hero);
}

std::int32_t XPToNextLevel(std::span<const std::int32_t> thresholds, std::int32_t level, std::int32_t xp) {
    if (level < 0 || level >= static_cast<std::int32_t>(thresholds.size())) return 0;
    // The 64-bit subtraction can't overflow, even with a negative `xp`.
    const std::int64_t lack = static_cast<std::int64_t>(thresholds[static_cast<std::size_t>(level)]) - xp;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(lack, 0, INT32_MAX));
}

std::string_view NextScene(bool win, bool finished, bool advanced) {
    if (win) return finished ? FinishScene : LobbyScene;
    return advanced ? FinishScene : MainMenuScene;
}

}  // namespace Kestrava::Arena
