// StoryStage: what a story routine asks of the map it plays on and of the game around it: a dialogue box, the
// reward, message and army windows (each with a wait that finishes once the window is gone, or, for the army
// window, once it is open), the switches of the map's nodes, events and node scripts by name, the
// achievements, the arena's opening, the rating prompt and the edition. MapStage is the world map's; tests give
// a stage of their own to see what a routine does, in order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class ChatBase;
class WorldMap;
namespace GameData {
class CreatureMetadata;
class Item;
}  // namespace GameData

class StoryStage {
public:
    virtual ~StoryStage() = default;

    // A new dialogue box in front of the map; null (logged) when the map has none to give.
    virtual ChatBase* OpenChat() = 0;
    virtual engine::WaitHandle ShowReward(const std::string& text, const std::string& spriteBundle,
                                          const std::string& sprite, const std::string& comment) = 0;
    // The kind's icon with the count under it; the spell's icon; the item's icon.
    virtual engine::WaitHandle ShowCreatureReward(const std::string& text, const GameData::CreatureMetadata& creature,
                                                  std::int32_t count) = 0;
    virtual engine::WaitHandle ShowSpellReward(const std::string& text, const std::string& spell) = 0;
    virtual engine::WaitHandle ShowItemReward(const std::string& text, const GameData::Item& item) = 0;
    virtual engine::WaitHandle ShowMessage(const std::string& text) = 0;
    // The army window, for the player to place a stack that found no slot; finishes once it is open.
    virtual engine::WaitHandle OpenArmyWindow() = 0;

    // Each answers whether the node (its event, its script) was there to be switched.
    virtual bool SetNodeEnabled(const std::string& node, bool enabled) = 0;
    virtual bool SetEventEnabled(const std::string& node, const std::string& event, bool enabled) = 0;
    virtual bool SetScriptEnabled(const std::string& node, const std::string& script, bool enabled) = 0;

    virtual void ReportAchievement(const std::string& id) = 0;
    virtual bool ArenaAvailable() = 0;
    virtual void SetArenaAvailable() = 0;
    virtual void AskForRating() = 0;
    // The edition that holds every campaign in one: its arena opens from its own menu.
    virtual bool OmnibusEdition() = 0;
};

// The stage of a world map: its dialogue box, windows and graph, and the army window made from the story
// script's template. Holds the map by a checked handle: once the map is gone it opens nothing.
class MapStage final : public StoryStage {
public:
    MapStage(WorldMap* map, engine::Template army);

    ChatBase* OpenChat() override;
    engine::WaitHandle ShowReward(const std::string& text, const std::string& spriteBundle, const std::string& sprite,
                                  const std::string& comment) override;
    engine::WaitHandle ShowCreatureReward(const std::string& text, const GameData::CreatureMetadata& creature,
                                          std::int32_t count) override;
    engine::WaitHandle ShowSpellReward(const std::string& text, const std::string& spell) override;
    engine::WaitHandle ShowItemReward(const std::string& text, const GameData::Item& item) override;
    engine::WaitHandle ShowMessage(const std::string& text) override;
    engine::WaitHandle OpenArmyWindow() override;
    bool SetNodeEnabled(const std::string& node, bool enabled) override;
    bool SetEventEnabled(const std::string& node, const std::string& event, bool enabled) override;
    bool SetScriptEnabled(const std::string& node, const std::string& script, bool enabled) override;
    void ReportAchievement(const std::string& id) override;
    bool ArenaAvailable() override;
    void SetArenaAvailable() override;
    void AskForRating() override;
    bool OmnibusEdition() override;

private:
    engine::Ref<WorldMap> map_;
    engine::Template army_;
};

}  // namespace Kestrava
