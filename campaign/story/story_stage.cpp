/*
 * Carries out what a story routine asks of the world map and of the game around it. Windows, the
 * dialogue box and the switches go through the map handle, which is tested on each use: with the
 * map gone, a window request gives an empty wait, the dialogue box is null and a switch answers
 * false. Achievements, the arena, the rating prompt and the edition go straight to game-wide
 * services, so they do not depend on the map.
 */
#include "campaign/story/story_stage.h"

#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/world_map.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/platform/service_facades.h"
#include "model/achievements/achievement_manager.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"
#include "shell/chat/chat_base.h"

namespace Kestrava {

namespace {

constexpr float PopupZ = MapWindows::PopupZ;

// An empty template is logged under the name `what` and gives null, so a caller tests the result
// before using it. `z` sets the depth of the new object, with x and y at 0.
engine::Object* Copy(const engine::Template& source, float z, const char* what) {
    if (source.empty()) {
        engine::Log::Error(std::string("story: the map has no ") + what + " template; nothing is shown");
        return nullptr;
    }
    return engine::Engine::current().Instantiate(source, engine::Vec3{0, 0, z});
}

}  // namespace

MapStage::MapStage(WorldMap* map, engine::Template army) : map_(map), army_(std::move(army)) {}

ChatBase* MapStage::OpenChat() { return map_ ? map_->windows().OpenChat() : nullptr; }

engine::WaitHandle MapStage::ShowCreatureReward(const std::string& text, const GameData::CreatureMetadata& creature,
                                                std::int32_t count) {
    return map_ ? map_->windows().ShowCreatureReward(text, &creature, count) : engine::WaitHandle{};
}

engine::WaitHandle MapStage::ShowSpellReward(const std::string& text, const std::string& spell) {
    return map_ ? map_->windows().ShowSpellReward(text, spell) : engine::WaitHandle{};
}

engine::WaitHandle MapStage::ShowItemReward(const std::string& text, const GameData::Item& item) {
    return map_ ? map_->windows().ShowItemReward(text, &item, {}, {}) : engine::WaitHandle{};
}

engine::WaitHandle MapStage::ShowReward(const std::string& text, const std::string& spriteBundle,
                                        const std::string& sprite, const std::string& comment) {
    if (!map_) return {};
    return map_->windows().ShowReward(text, spriteBundle, sprite, comment);
}

engine::WaitHandle MapStage::ShowMessage(const std::string& text) {
    if (!map_) return {};
    return map_->windows().ShowMessage(text);
}

// The wait returned is empty on every path, so the routine goes on without waiting for the player
// to close this window. The window is made here from the stage's own template, not by the map's
// windows, and has to be switched on by hand.
engine::WaitHandle MapStage::OpenArmyWindow() {
    if (!map_) return {};
    if (engine::Object* window = Copy(army_, PopupZ, "army window")) window->SetActive(true);
    return {};
}

// False means there was nothing to switch, and the caller decides whether to log it. Refresh comes
// after the switch so that it works from the node's new state.
bool MapStage::SetNodeEnabled(const std::string& node, bool enabled) {
    Node* n = map_ ? map_->FindNode(node) : nullptr;
    if (!n) return false;
    n->SetEnabled(enabled);
    map_->Refresh();
    return true;
}

bool MapStage::SetEventEnabled(const std::string& node, const std::string& event, bool enabled) {
    NodeEvent* e = map_ ? map_->FindEvent(node, event) : nullptr;
    if (!e) return false;
    e->SetEnabled(enabled);
    map_->Refresh();
    return true;
}

// The script is looked up through its node, so a missing map, node or script gives the same false.
// Only the script's own switch changes here; the map is not refreshed.
bool MapStage::SetScriptEnabled(const std::string& node, const std::string& script, bool enabled) {
    const Node* n = map_ ? map_->FindNode(node) : nullptr;
    NodeScript* s = n ? n->FindScript(script) : nullptr;
    if (!s) return false;
    s->SetScriptEnabled(enabled);
    return true;
}

void MapStage::ReportAchievement(const std::string& id) { AchievementManager::ReportAchievement(id); }

bool MapStage::ArenaAvailable() { return GameData::ArenaSession::IsAvailable(); }

void MapStage::SetArenaAvailable() { GameData::ArenaSession::SetAvailable(true); }

// The rating manager may be absent, in which case no prompt is shown.
void MapStage::AskForRating() {
    if (auto* rate = VoTech::IRate::IRateManager::current()) rate->TryShow();
}

bool MapStage::OmnibusEdition() { return GameData::ProductsManager::isOmnibus; }

}  // namespace Kestrava
