// WorldMapScript: the base of a campaign's story script, one component per map scene (the map's story
// script, MapStoryScript). It holds the story's routines by their exact names, started by the map's node
// events, shop offers and start triggers with `Run(name, argument)`, and the reward operations every routine
// uses: creatures join the army, the hero learns a spell or finds an item, each shown in a reward window whose
// wait the routine goes on after.
//
// A routine takes no argument or one: the node event that fired it (a NodeEvent*), the shop offer that was
// bought (a ShopItem*), or a start trigger's variable name (a std::string). It is a routine (the map may wait
// on it; its first step runs at once, before the starter goes on) or a plain handler, run at once. A routine
// that takes no argument ignores one it is offered; one that takes an argument is refused, logged, when
// started with none or with another kind.
//
// The dialogue box and the reward windows are the map's.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "campaign/map/map_story_script.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

namespace GameData {
class Item;
}

class NodeEvent;
class ShopItem;
class StoryStage;
class WorldMap;

// What a routine takes.
enum class StoryArgument { None, Event, Offer, Trigger };

class WorldMapScript : public MapStoryScript {
public:
    // What a routine is started with, read from what the map hands over.
    using Argument = std::variant<std::monostate, NodeEvent*, ShopItem*, std::string>;
    static Argument ArgumentFrom(const std::any& argument);

    WorldMapScript();
    ~WorldMapScript() override;

    void Fields(engine::FieldSet& f) override;

    // What the routines play on: the map's stage (`map`, set by the map as it starts) unless another was given.
    StoryStage& stage();
    void SetStage(std::unique_ptr<StoryStage> stage);

    // The registry.
    bool Has(std::string_view name) const;
    std::optional<StoryArgument> ArgumentOf(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Reward operations, on the current save.
    // `num` creatures of `unit` join: the creature reward, then, when the stack found no slot, the army window
    // (the wait then ends as soon as that window is open).
    engine::WaitHandle JoinCommon(const std::string& unit, int num, const std::string& text);
    // The spell reward; a finished wait (and a warning) when the spell is unknown or no slot is free.
    engine::WaitHandle AddSpell(const std::string& spell, const std::string& text);
    // The item, marked new, with the hero button's marker; an unknown name is logged and adds nothing.
    engine::WaitHandle AddItem(const std::string& itemName, const std::string& text);
    engine::WaitHandle AddItem(const GameData::Item* item, const std::string& text);
    // Whether the hero's army holds a stack of that creature class with creatures in it.
    static bool HasCreature(std::string_view className);

    std::string attributeRewardsBundle;
    engine::Template armyPopupPrototype;

protected:
    void Add(std::string name, std::function<engine::Routine()> routine);
    void Add(std::string name, std::function<engine::Routine(NodeEvent*)> routine);
    void Add(std::string name, std::function<engine::Routine(ShopItem*)> routine);
    void AddTrigger(std::string name, std::function<engine::Routine(const std::string&)> routine);
    void AddHandler(std::string name, std::function<void(ShopItem*)> handler);

private:
    struct Entry {
        std::string name;
        StoryArgument argument = StoryArgument::None;
    };
    const Entry* Find(std::string_view name) const;
    // Registers the routine by its name; `start` gets an argument of the kind it takes.
    void Register(std::string name, StoryArgument kind, std::function<engine::Routine(const Argument&)> start);
    engine::Routine RewardThenArmyWindow(engine::WaitHandle reward);

    std::vector<Entry> entries_;
    std::unique_ptr<StoryStage> stage_;
    engine::Ref<WorldMap> stageMap_;  // the map the stage was made for
    bool ownStage_ = false;           // given by SetStage, not made for the map
};

}  // namespace Kestrava
