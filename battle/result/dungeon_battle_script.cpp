// The dungeon battle's result.
#include "battle/result/dungeon_battle_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/battle_scene.h"
#include "battle/result/battle_result.h"
#include "battle/stack_builders.h"
#include "model/data/quantity.h"
#include "model/data/tables.h"
#include "model/saves/save.h"
#include "shell/analytics.h"

namespace Kestrava {

namespace {

// Settles a dungeon battle in two steps, default amounts first and the difficulty's factors on
// top. OnConfigureBattleResult edits the shared BattleResult in place, so scaling the same record
// twice would apply the factors twice. Scale rounds down: 30 at factor 0.25 becomes 7.
std::int32_t Scale(float factor, std::int32_t amount) {
    return std::max(0, GameData::Quantity::FromFloat(std::floor(factor * static_cast<float>(amount))));
}

}  // namespace

void DungeonBattleScript::ScaleResult(BattleResult& result, const GameData::DifficultyInfo& difficulty) {
    if (difficulty.dungeonXPFactor != 1.0f) result.xp = Scale(difficulty.dungeonXPFactor, result.xp);
    // The healing charge in goldMinus is left unscaled: 100 gold at factor 0.5 with a charge of 20
    // pays 30.
    if (difficulty.dungeonGoldFactor != 1.0f) result.goldPlus = Scale(difficulty.dungeonGoldFactor, result.goldPlus);
}

engine::Routine DungeonBattleScript::OnConfigureBattleResult() {
    BattleResult& result = BattleResult::current();
    if (!result.isConfigured) {
        if (BattleScene* battle = BattleScene::current()) battle->outcome().ConfigureBattleResultDefault();
        // Set here as well, so the record counts as configured even when there is no current
        // battle scene.
        result.isConfigured = true;
    }
    GameData::Save* save = GameData::Save::Current();
    if (!save) return {};
    const auto table = save->Player().DifficultyTable();
    const auto row = static_cast<std::size_t>(save->Progress().difficulty());
    // A difficulty without a table row leaves the amounts unscaled. A negative one turns into a
    // huge unsigned index and fails the same test.
    if (row < table.size()) ScaleResult(result, table[row]);
    return {};
}

engine::Routine DungeonBattleScript::OnWin() {
    GameData::Save* save = GameData::Save::Current();
    if (StatisticsManager* statistics = StatisticsManager::current(); statistics && save)
        statistics->LogDungeonWin(save->Progress().difficulty(), DungeonSession::dungeonIndex());
    return {};
}

}  // namespace Kestrava
