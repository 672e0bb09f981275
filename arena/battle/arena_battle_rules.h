// The rules of an arena battle's end, over plain values: what the hero's army keeps of a won battle (losses
// are for good), the battle's score, the experience that takes the hero to his next level, and the scene the
// run goes to next. The arena battle script (arena_battle_script.h) gathers the values from the battle and
// the run and applies what these rules answer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Kestrava::Arena {

// What the end reads of one of the hero side's stacks.
struct FoughtStack {
    std::optional<std::int32_t> armySlot;  // the army slot it came from; none for a stack made in battle
    std::string className;
    bool summoned = false;
    bool dead = false;
    std::int32_t count = 0;
};

// The creatures army slot `slot` keeps after a won battle: the count of the last living, not summoned stack
// of the hero's side that came from that slot with its kind, capped at the slot's count before the battle;
// 0 when none stands.
std::int32_t Survivors(std::int32_t slot, std::string_view className, std::int32_t before,
                       std::span<const FoughtStack> heroSide);

// The score factors of the enemy's and of the hero's losses.
inline constexpr float EnemyLossScoreFactor = 0.42f;
inline constexpr float HeroLossScoreFactor = 0.27f;
// The battle's score from the power each side lost (coolness x creatures lost x leadership, summoned stacks
// left out): max(0, K(enemy, 0.42) - K(hero, 0.27)), K the power times the factor rounded down, at least 1
// when anything was lost.
std::int32_t BattleScore(float enemyLostPower, float heroLostPower);

// The experience that takes the hero to his next level: the threshold of his level's row less what he has,
// never below 0; 0 when his table has no row for his level.
std::int32_t XPToNextLevel(std::span<const std::int32_t> thresholds, std::int32_t level, std::int32_t xp);

inline constexpr std::string_view LobbyScene = "arena";
inline constexpr std::string_view FinishScene = "arena_finish";
inline constexpr std::string_view MainMenuScene = "mainmenu";

// Where the run goes after a battle: a won wave to the lobby, the won tenth wave (or a run already over) to
// the finish screen; a lost battle of a run that has advanced to the finish screen, one of the first wave to
// the main menu (the wave can be fought again).
std::string_view NextScene(bool win, bool finished, bool advanced);

}  // namespace Kestrava::Arena
