// WorldMapScript: the base of a campaign's story script, one component per map scene. It holds the story's
// routines by their exact names, started by the map's node events, shop offers and start triggers, and the
// reward operations every routine uses: creatures join the army, the hero learns a spell or finds an item,
// each shown in a reward window whose wait the routine goes on after.
//
// A routine takes no argument or one: the node event that fired it, the shop offer that was bought, or a
// start trigger's variable name. It is a routine (the map may wait on it; its first step runs at once, before
// the starter goes on) or a plain handler, run at once. A routine that takes no argument ignores one it is
// offered; one that takes an argument is refused, logged, when started with none or with another kind.
//
// Scene fields: "attributeRewardsBundle" (the sprite bundle of the rewards that are no creature, spell or item),
// "chatPrototype" (the map's dialogue box), "armyPopupPrototype" (the army window that opens when a stack that
// joins finds no slot).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/component.h"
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

class WorldMapScript : public engine::Component {
public:
    // What a routine is started with.
    using Argument = std::variant<std::monostate, NodeEvent*, ShopItem*, std::string>;

    WorldMapScript();
    ~WorldMapScript() override;

    void Fields(engine::FieldSet& f) override;

    // The map this script belongs to; the map sets itself as it starts.
    WorldMap* map() const { return map_.get(); }
    void SetMap(WorldMap* map);
    // What the routines play on: the map's stage unless another was given.
    StoryStage& stage();
    void SetStage(std::unique_ptr<StoryStage> stage);

    // The registry.
    bool Has(std::string_view name) const;
    std::optional<StoryArgument> ArgumentOf(std::string_view name) const;
    std::vector<std::string> Names() const;
    // Starts the named routine (a handler runs at once and gives a finished wait); an unknown name or an
    // argument of the wrong kind is logged and gives a finished wait.
    engine::WaitHandle Run(std::string_view name, Argument argument = {});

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
    engine::Template chatPrototype;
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
        std::function<engine::Routine(const Argument&)> start;
        bool handler = false;
    };
    const Entry* Find(std::string_view name) const;
    engine::Routine RewardThenArmyWindow(engine::WaitHandle reward);

    std::vector<Entry> entries_;
    engine::Ref<WorldMap> map_;
    std::unique_ptr<StoryStage> stage_;
    bool ownStage_ = false;  // given by SetStage, not made for the map
};

}  // namespace Kestrava
