// The two components that make a battle scene an arena battle.
//
// ArenaBattleScript: the scene script whose routines the scene's script reference starts by name at the
// battle's hooks ("OnConfigureBattleResult", "OnWin", "OnExit"). At the result it settles the battle for the
// run: no healing charge and none shown; after a victory the hero's army keeps only its survivors (a slot
// whose stack fell is emptied and the kind leaves the owned stacks), the gold is the enemy's losses at the
// wave's gold factor (a multiple of 10) plus the battle's rewards, the run wins the wave with the battle's
// score, and the experience is what takes the hero to his next level (none when the run is over); after a
// defeat nothing is paid and a run that has advanced is lost with the score. The scene to return to is the
// lobby, the finish screen or the main menu (arena_battle_rules.h). Leaving in the first round loses an
// advanced run the same way; one at its first wave goes back to the main menu as it was.
//
// CreatureStackArenaEnemySlot: a builder of the enemy's side standing at field position `slotNumber`. An army
// of N stacks uses the placement table's row for N (its k-th entry takes stack k); builders at positions the
// row does not name remove themselves, as do all of them without a run. A stack is placed with no more
// creatures than the hero could lead of its kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "battle/scene_scripts.h"
#include "battle/stack_builders.h"

namespace Kestrava::Arena {

class ArenaBattleScript final : public Script {
public:
    static constexpr std::string_view ConfigureBattleResultRoutine = "OnConfigureBattleResult";
    static constexpr std::string_view WinRoutine = "OnWin";
    static constexpr std::string_view ExitRoutine = "OnExit";

    ArenaBattleScript();

    // What the routines do, at once.
    static void OnConfigureBattleResult();
    static void OnWin();
    static void OnExit();
    // The running battle's score.
    static std::int32_t CalculateScore();
};

class CreatureStackArenaEnemySlot final : public CatalogueStackSlot {
public:
    bool Configure() override;
};

void RegisterArenaBattleComponents();

}  // namespace Kestrava::Arena
