/*
 * Keeps the story's routines behind names and turns a start by name into a call with a typed
 * argument. The Add overloads, AddTrigger and AddHandler wrap their functions into one shape for
 * Register, which lists name and kind in entries_ and puts a check of the argument in front of the
 * call. The reward methods change the current save first, then show the gain through stage() and
 * return a wait, or an empty one when nothing was given.
 */
#include "campaign/story/world_map_script.h"

#include <algorithm>

#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/story/story_stage.h"
#include "engine/core/log.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/saves/save.h"

namespace Kestrava {

namespace {

std::string_view KindName(StoryArgument kind) {
    switch (kind) {
        case StoryArgument::None: return "nothing";
        case StoryArgument::Event: return "a node event";
        case StoryArgument::Offer: return "a shop offer";
        case StoryArgument::Trigger: return "a trigger's name";
    }
    return "nothing";
}

// Reads the kind from the position in the Argument variant: NodeEvent* is 1, ShopItem* 2,
// std::string 3, and the empty 0 falls to None. A new order of the alternatives must be matched
// here.
StoryArgument KindOf(const WorldMapScript::Argument& argument) {
    switch (argument.index()) {
        case 1: return StoryArgument::Event;
        case 2: return StoryArgument::Offer;
        case 3: return StoryArgument::Trigger;
        default: return StoryArgument::None;
    }
}

}  // namespace

// Defined here because the header only declares StoryStage, and the unique_ptr needs the whole
// type to destroy it.
WorldMapScript::WorldMapScript() = default;
WorldMapScript::~WorldMapScript() = default;

void WorldMapScript::Fields(engine::FieldSet& f) {
    f("attributeRewardsBundle", attributeRewardsBundle)("armyPopupPrototype", armyPopupPrototype);
}

// A stage given to SetStage stays whatever the map. Otherwise one is built on the first call and
// again once `map` has changed, which destroys the old one, so ask again instead of keeping the
// reference.
StoryStage& WorldMapScript::stage() {
    if (!ownStage_ && (!stage_ || stageMap_.get() != map.get())) {
        stage_ = std::make_unique<MapStage>(map.get(), armyPopupPrototype);
        stageMap_ = map;
    }
    return *stage_;
}

void WorldMapScript::SetStage(std::unique_ptr<StoryStage> stage) {
    // Read before the move below empties the pointer. A null stage clears the flag, and the next
    // stage() call builds one for the map.
    ownStage_ = static_cast<bool>(stage);
    stage_ = std::move(stage);
}

// The pointer form of any_cast gives null on a mismatch instead of throwing. Types must match
// exactly: a std::string is taken, a string literal ends as no argument, like an empty any.
WorldMapScript::Argument WorldMapScript::ArgumentFrom(const std::any& argument) {
    if (const auto* event = std::any_cast<NodeEvent*>(&argument)) return *event;
    if (const auto* offer = std::any_cast<ShopItem*>(&argument)) return *offer;
    if (const auto* name = std::any_cast<std::string>(&argument)) return *name;
    return {};
}

// The pointer goes into entries_ and holds only until the next Register, whose push_back may move
// the entries.
const WorldMapScript::Entry* WorldMapScript::Find(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

bool WorldMapScript::Has(std::string_view name) const { return Find(name) != nullptr; }

std::optional<StoryArgument> WorldMapScript::ArgumentOf(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e) return std::nullopt;
    return e->argument;
}

std::vector<std::string> WorldMapScript::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

void WorldMapScript::Register(std::string name, StoryArgument kind,
                              std::function<engine::Routine(const Argument&)> start) {
    entries_.push_back({name, kind});
    RegisterRoutine(name, [name, kind, start = std::move(start)](const std::any& given) -> engine::Routine {
        const Argument argument = ArgumentFrom(given);
        const StoryArgument passed = KindOf(argument);
        // An Offer routine started with a NodeEvent* or with nothing stops here; a None routine
        // passes whatever came. The wrappers below rely on this check when they call std::get,
        // which would throw on another kind.
        if (kind != StoryArgument::None && kind != passed) {
            engine::Log::Error("story: " + name + " takes " + std::string(KindName(kind)) + ", not " +
                               std::string(KindName(passed)) + "; it does not run");
            return {};
        }
        return start(argument);
    });
}

void WorldMapScript::Add(std::string name, std::function<engine::Routine()> routine) {
    Register(std::move(name), StoryArgument::None, [r = std::move(routine)](const Argument&) { return r(); });
}

void WorldMapScript::Add(std::string name, std::function<engine::Routine(NodeEvent*)> routine) {
    Register(std::move(name), StoryArgument::Event,
             [r = std::move(routine)](const Argument& a) { return r(std::get<NodeEvent*>(a)); });
}

void WorldMapScript::Add(std::string name, std::function<engine::Routine(ShopItem*)> routine) {
    Register(std::move(name), StoryArgument::Offer,
             [r = std::move(routine)](const Argument& a) { return r(std::get<ShopItem*>(a)); });
}

void WorldMapScript::AddTrigger(std::string name, std::function<engine::Routine(const std::string&)> routine) {
    Register(std::move(name), StoryArgument::Trigger,
             [r = std::move(routine)](const Argument& a) { return r(std::get<std::string>(a)); });
}

void WorldMapScript::AddHandler(std::string name, std::function<void(ShopItem*)> handler) {
    // A plain handler runs as it is started and leaves nothing to wait for.
    Register(std::move(name), StoryArgument::Offer, [h = std::move(handler)](const Argument& a) {
        h(std::get<ShopItem*>(a));
        return engine::Routine{};
    });
}

engine::WaitHandle WorldMapScript::JoinCommon(const std::string& unit, int num, const std::string& text) {
    GameData::Save* save = GameData::Save::Current();
    const GameData::CreatureMetadata* creature = GameData::CreatureMetadata::Find(unit);
    if (!save || !creature) {
        engine::Log::Error("story: no creature " + unit + " to join the army; nobody joins");
        return {};
    }
    const bool placed = save->Player().AddCreatures(creature, num);
    // Stored before a window shows, so the creatures are kept even if the game ends while the
    // reward is open.
    save->Store();
    engine::WaitHandle reward = stage().ShowCreatureReward(text, *creature, num);
    if (placed) return reward;
    return StartRoutine(RewardThenArmyWindow(std::move(reward)), "JoinCommon");
}

// Takes the handle by value, so that it lives in the coroutine's frame across the first wait. The
// army window opens only after the reward's wait has ended.
engine::Routine WorldMapScript::RewardThenArmyWindow(engine::WaitHandle reward) {
    co_yield reward;
    co_yield stage().OpenArmyWindow();
}

engine::WaitHandle WorldMapScript::AddSpell(const std::string& spell, const std::string& text) {
    GameData::Save* save = GameData::Save::Current();
    const GameData::SpellTemplate* learned = GameData::SpellTemplate::Find(spell);
    // The spell is learned inside this condition: the tests run left to right, so AddSpell is
    // reached only with a save and a known spell, and its refusal ends in the same warning.
    if (!save || !learned || !save->Player().AddSpell(learned)) {
        engine::Log::Warning("Unable to add spell " + (learned ? learned->className : std::string()));
        return {};
    }
    return stage().ShowSpellReward(text, spell);
}

engine::WaitHandle WorldMapScript::AddItem(const std::string& itemName, const std::string& text) {
    const GameData::Item* item = GameData::Item::Find(itemName);
    if (!item) {
        engine::Log::Error("story: no item named " + itemName + "; nothing is added");
        return {};
    }
    return AddItem(item, text);
}

// Each call appends its own PlayerItem, so an item given twice is held twice. Without an item or a
// save it returns an empty wait and logs nothing.
engine::WaitHandle WorldMapScript::AddItem(const GameData::Item* item, const std::string& text) {
    GameData::Save* save = GameData::Save::Current();
    if (!item || !save) return {};
    auto found = std::make_shared<GameData::PlayerItem>();
    found->Item = item;
    found->IsNew = true;
    save->Player().Items().push_back(std::move(found));
    save->Player().SetNotifyHero(true);
    return stage().ShowItemReward(text, *item);
}

bool WorldMapScript::HasCreature(std::string_view className) {
    GameData::Save* save = GameData::Save::Current();
    if (!save) return false;
    // These are the stacks the hero owns, in an army slot or not; a stack whose count is 0 does
    // not match.
    const auto& army = save->Player().AvailableArmy();
    return std::any_of(army.begin(), army.end(), [&](const auto& stack) {
        return stack && stack->Creature && stack->Creature->className == className && stack->Count > 0;
    });
}

}  // namespace Kestrava
