// BattleHandOver: the scenes a battle comes from and returns to, and the result it leaves on the map.
#include "battle/battle_hand_over.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "model/saves/save.h"
#include "shell/loader.h"

namespace Kestrava {

bool BattleHandOver::StartBattle(std::string_view missionName) {
    previousScene = engine::Engine::current().activeScene().name();
    return Loader::LoadLevel(missionName) != nullptr;
}

void BattleHandOver::LeaveResultOnMap(const GameData::Json& notification) {
    if (missionNode.empty() || missionEvent.empty()) return;
    if (GameData::Save* save = GameData::Save::Current())
        save->WorldMap().NotifyEvent(missionNode, missionEvent, notification);
}

std::string BattleHandOver::ReturnScene(const std::string& asked) {
    return !asked.empty() ? asked : !previousScene.empty() ? previousScene : std::string("worldmap");
}

void BattleHandOver::Return(const std::string& asked) {
    const std::string scene = ReturnScene(asked);
    engine::Log::Info("battle: returning to " + scene);
    if (!Loader::LoadLevel(scene)) engine::Log::Error("battle: cannot load " + scene);
}

}  // namespace Kestrava
