// BattleHandOver: the scenes a battle comes from and returns to, and the result it leaves on the map.
#include "battle/battle_hand_over.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/run_context.h"
#include "model/saves/save.h"
#include "shell/loader.h"

namespace Kestrava {
namespace {

// The five values live in one per-run state, and the accessors hand out references to them, so
// callers set a field by assigning to the call. StartBattle records the active scene before it
// asks for the mission, and Return later works its target out from that record. LeaveResultOnMap
// reads the node and event set beforehand.
struct HandOver {
    std::string previousScene;
    std::string missionNode;
    std::string missionEvent;
    std::string checkpoint;
    bool autoplay = false;
};

HandOver& handOver() {
    static engine::RunScoped<HandOver> state;
    return state.get();
}

}  // namespace

std::string& BattleHandOver::previousScene() { return handOver().previousScene; }
std::string& BattleHandOver::missionNode() { return handOver().missionNode; }
std::string& BattleHandOver::missionEvent() { return handOver().missionEvent; }
std::string& BattleHandOver::checkpoint() { return handOver().checkpoint; }
bool& BattleHandOver::autoplay() { return handOver().autoplay; }

bool BattleHandOver::StartBattle(std::string_view missionName) {
    // Read before the load, since afterwards the active scene may be the battle itself. The name
    // stays recorded even when the load returns null.
    previousScene() = engine::Engine::current().activeScene().name();
    return Loader::LoadLevel(missionName) != nullptr;
}

void BattleHandOver::LeaveResultOnMap(const GameData::Json& notification) {
    if (missionNode().empty() || missionEvent().empty()) return;
    if (GameData::Save* save = GameData::Save::Current())
        save->WorldMap().NotifyEvent(missionNode(), missionEvent(), notification);
}

std::string BattleHandOver::ReturnScene(const std::string& asked) {
    // The first name that is not empty wins: with nothing asked and no scene recorded, the answer
    // is "worldmap".
    return !asked.empty() ? asked : !previousScene().empty() ? previousScene() : std::string("worldmap");
}

void BattleHandOver::Return(const std::string& asked) {
    const std::string scene = ReturnScene(asked);
    engine::Log::Info("battle: returning to " + scene);
    if (!Loader::LoadLevel(scene)) engine::Log::Error("battle: cannot load " + scene);
}

}  // namespace Kestrava
