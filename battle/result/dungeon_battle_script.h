// DungeonBattleScript: the scene script of a dungeon battle. Before the other scripts (priority -1) it
// settles the result by the default rules, unless a script already has, and scales its experience and gold
// reward by the difficulty's dungeon factors (a factor of exactly 1 leaves an amount alone); after a victory
// it reports the dungeon won to the analytics hook. The scripts of priority 0 see the scaled result.
#pragma once

#include "battle/scene_scripts.h"

namespace Kestrava {

struct BattleResult;

namespace GameData {
struct DifficultyInfo;
}

class DungeonBattleScript final : public BattleSceneScript {
public:
    int priority() const override { return -1; }

    // The experience becomes floor(dungeonXPFactor x xp) and the gold reward floor(dungeonGoldFactor x
    // goldPlus), neither below 0, each only when its factor is not exactly 1.
    static void ScaleResult(BattleResult& result, const GameData::DifficultyInfo& difficulty);

protected:
    engine::Routine OnConfigureBattleResult() override;
    engine::Routine OnWin() override;
};

}  // namespace Kestrava
