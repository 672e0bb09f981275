#include "battle/battle_scene.h"

#include <string>

#include "battle/battle_player.h"
#include "battle/scene_scripts.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"

namespace Kestrava {

void BattleScene::Start() {
    binding_ = BattleSeam::Bind(*this);
    StartRoutine(StartBattle(), "StartBattle");
}

engine::Routine BattleScene::RunScripts(engine::WaitHandle (BattleSceneScriptBase::*hook)()) {
    // A copy: a script may end while another runs.
    const std::vector<engine::Ref<BattleSceneScriptBase>> scripts = scripts_;
    for (const auto& script : scripts) {
        if (!script) continue;
        engine::WaitHandle wait = (script.get()->*hook)();
        if (!wait.finished()) co_yield wait;
    }
}

void BattleScene::LoadArmies() {
    Field* board = field_.get();
    if (!board) {
        engine::Log::Error("battle: the scene has no board, so no army is placed");
        return;
    }
    if (engine::Object* objects = placeables_.get()) board->AssignPlaceables(objects);
    totalCreatures_.clear();
    for (const auto& player : players_) {
        if (!player) continue;
        player->Initialize(nullptr);
        player->LoadArmy();
        totalCreatures_.insert(totalCreatures_.end(), player->totalArmy().begin(), player->totalArmy().end());
    }
    board->AssignStacks();
    armiesPlaced_ = true;
    std::string sides;
    for (const auto& player : players_)
        if (player) sides += " " + std::to_string(player->totalArmy().size());
    engine::Log::Info("battle: armies placed, stacks per side:" + sides);
}

engine::Routine BattleScene::StartBattle() {
    co_yield RunScripts(&BattleSceneScriptBase::DoConfigure);
    LoadArmies();
    co_yield RunScripts(&BattleSceneScriptBase::DoStart);
    co_yield RunScripts(&BattleSceneScriptBase::DoShow);
    co_yield engine::WaitSeconds{ZoomInDelay};
    zoomIn = true;
}

}  // namespace Kestrava
