// Stack builders: the authored slots of a mission's armies. Each stands where its stack will stand and
// decides whether it yields a stack, and which creature and count the stack gets (BattlePlayer::LoadArmy asks
// every builder under its army). A plain builder carries its creature and count; a player slot takes a stack
// of the hero's army from the save (in the arena, the hero's stacks packed into the slots by the placement
// table); a dungeon slot takes a kind of the army the world map's dungeon event prepared, with a leadership
// budget drawn for the slot. DungeonSession is that hand-over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace Kestrava {

class Creature;
class CreatureStack;

namespace GameData {
class CreatureMetadata;
}

class CreatureStackBuilderBase : public engine::Component {
public:
    // Whether this builder yields a stack; one that yields none may remove its own object.
    virtual bool Configure() = 0;
    // Gives the new stack its count and returns the creature that becomes the stack's.
    virtual Creature* ConfigureStack(CreatureStack& stack) = 0;
};

// The creature authored on the builder's own object, with the authored count. A scene file names the
// creature's template instead ("creature", for example "Creatures/Orc"): a template copied as a child of a
// scene object cannot reach its own children by reference, so the builder copies it when the stack is made.
class CreatureStackBuilder final : public CreatureStackBuilderBase {
public:
    void Fields(engine::FieldSet& f) override { f("count", count)("creature", creature); }
    bool Configure() override;
    Creature* ConfigureStack(CreatureStack& stack) override;

    std::int32_t count = 1;
    std::string creature;
    // The most creatures one authored stack holds; a count of 0 or less makes no stack.
    static constexpr std::int32_t MaxCount = 1'000'000;
};

// A builder that copies a creature template of the catalogue into the new stack.
class CatalogueStackSlot : public CreatureStackBuilderBase {
public:
    void Fields(engine::FieldSet& f) override { f("slotNumber", slotNumber); }
    Creature* ConfigureStack(CreatureStack& stack) override;

    std::int32_t slotNumber = 0;

protected:
    // The stack of an army of n that the builder at field position `slotNumber` takes: the position's place in
    // the placement table's row for n (none when the row does not name it), or the position itself when the
    // table has no row for n; none outside the army.
    static std::optional<std::int32_t> ArmyIndexAt(std::int32_t slotNumber, std::int32_t n);
    // Declines: the slot's object goes away and no stack is made.
    bool Decline();
    bool Accept(const GameData::CreatureMetadata* kind, std::int32_t count);

    const GameData::CreatureMetadata* creatureData_ = nullptr;
    std::int32_t creatureCount_ = 0;
    std::optional<std::int32_t> index_;
};

// A stack of the hero's army: the army slot `slotNumber`, cut to as many creatures as the hero can lead.
class CreatureStackPlayerSlot final : public CatalogueStackSlot {
public:
    bool Configure() override;

private:
    // The arena packs the hero's filled slots into the placement table's row for their number; false when
    // the row does not exist (the slot then reads the army slot of its own number).
    bool ConfigureArena(std::int32_t& armySlot) const;
};

// A stack of the prepared dungeon army.
class DungeonEnemySlot final : public CatalogueStackSlot {
public:
    bool Configure() override;
};

// What the world map's dungeon event hands the battle: one kind per enemy stack in placement order, the
// range of every stack's leadership budget, and the dungeon.
// Kept for one engine run: a new run starts with none.
struct DungeonSession {
    static std::optional<std::vector<const GameData::CreatureMetadata*>>& enemyArmy();
    static std::int32_t& minLeadership();
    static std::int32_t& maxLeadership();
    static std::int32_t& dungeonIndex();
    // The set of the dungeon's level row that was drawn, for the dungeon to remember once it is won.
    static std::int32_t& setIndex();
    static void Clear();
};

// The indicator of the acting player in two-player battles; the battle shows none without one.
class DuelNextPlayerIndicatorBase : public engine::Component {
public:
    // `toEnemy`: the new player is the enemy side; `first`: the first turn shown.
    virtual void Play(bool toEnemy, bool first) = 0;
};

}  // namespace Kestrava
