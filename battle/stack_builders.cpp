/*
 * Settles for each authored slot whether it becomes a stack, and then produces the creature for
 * that stack. Configure has to come first: a catalogue slot either stores its kind and count
 * through Accept or removes its own object through Decline. ConfigureStack relies on what was
 * stored, copies the template to the slot's place and parent, and writes the count into the new
 * stack. Dungeon slots read their army and leadership range from one shared record, which must be
 * filled before they are configured.
 */
#include "battle/stack_builders.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/tables.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"

namespace Kestrava {
namespace {

// An unset enemyArmy means that no army was prepared. An army that is set but empty leads to the
// same result, since no slot finds an index in it.
struct DungeonHandOver {
    std::optional<std::vector<const GameData::CreatureMetadata*>> enemyArmy;
    std::int32_t minLeadership = 0;
    std::int32_t maxLeadership = 0;
    std::int32_t dungeonIndex = 0;
    std::int32_t setIndex = 0;
};

// The DungeonSession accessors all go through this one record, so a value written through one
// reference is what the slots read later.
DungeonHandOver& dungeonHandOver() {
    static engine::RunScoped<DungeonHandOver> state;
    return state.get();
}

}  // namespace

std::optional<std::vector<const GameData::CreatureMetadata*>>& DungeonSession::enemyArmy() {
    return dungeonHandOver().enemyArmy;
}
std::int32_t& DungeonSession::minLeadership() { return dungeonHandOver().minLeadership; }
std::int32_t& DungeonSession::maxLeadership() { return dungeonHandOver().maxLeadership; }
std::int32_t& DungeonSession::dungeonIndex() { return dungeonHandOver().dungeonIndex; }
std::int32_t& DungeonSession::setIndex() { return dungeonHandOver().setIndex; }
// Assigning a fresh record unsets the army and returns the four numbers to 0 in one step.
void DungeonSession::Clear() { dungeonHandOver() = DungeonHandOver{}; }

// May correct count in place, so ConfigureStack sees the cut value: 1,500,000 becomes 1,000,000. A
// creature on the builder's own object takes precedence over the template name. Unlike a declining
// catalogue slot, a builder that answers false leaves its object standing.
bool CreatureStackBuilder::Configure() {
    // A stack of no creatures (or fewer) would stand and walk on the board: it is left out.
    if (count <= 0) {
        engine::Log::Error("stack builder " + object()->name() + ": a stack of " + std::to_string(count) +
                           " creatures is none; it is left out");
        return false;
    }
    if (count > MaxCount) {
        engine::Log::Error("stack builder " + object()->name() + ": a stack of " + std::to_string(count) +
                           " creatures is cut to " + std::to_string(MaxCount));
        count = MaxCount;
    }
    if (object()->GetComponent<Creature>()) return true;
    if (creature.empty()) return false;
    if (engine::Resources::Exists(creature)) return true;
    engine::Log::Error("stack builder " + object()->name() + ": no creature template " + creature);
    return false;
}

Creature* CreatureStackBuilder::ConfigureStack(CreatureStack& stack) {
    stack.count = count;
    if (Creature* own = object()->GetComponent<Creature>()) {
        // The object carries the creature and has to stay, so only the builder component is
        // removed. In the template case below, the copy replaces the whole object.
        engine::Destroy(this);
        return own;
    }
    engine::Object* copy = engine::Engine::current().Instantiate(creature, transform().position(), object()->parent());
    engine::Destroy(object());
    Creature* made = copy ? copy->GetComponent<Creature>() : nullptr;
    if (!made) engine::Log::Error("stack builder: the template " + creature + " holds no creature");
    return made;
}

// For illustration, with a row of {1, 3, 5} for an army of 3, slot 3 is found at place 1 and takes
// stack 1, while slot 2 takes none. Where the table has no row for an army of 10, slot 4 simply
// takes stack 4.
std::optional<std::int32_t> CatalogueStackSlot::ArmyIndexAt(std::int32_t slotNumber, std::int32_t n) {
    std::int32_t at = slotNumber;
    if (n > 0 && n <= static_cast<std::int32_t>(GameData::Tables::UnitPlacement().size())) {
        const auto row = GameData::Tables::UnitPlacementFor(n);
        const auto found = std::find(row.begin(), row.end(), slotNumber);
        if (found == row.end()) return std::nullopt;
        at = static_cast<std::int32_t>(found - row.begin());
    }
    // Catches a slot number outside the army when there is no row, and also a row that is longer
    // than the army.
    if (at < 0 || at >= n) return std::nullopt;
    return at;
}

// Clearing the kind makes a later ConfigureStack return null. The result is false so that
// Configure can return this call directly.
bool CatalogueStackSlot::Decline() {
    creatureData_ = nullptr;
    engine::Destroy(object());
    return false;
}

bool CatalogueStackSlot::Accept(const GameData::CreatureMetadata* kind, std::int32_t count) {
    // The hero's leadership may lead none of them (a negative bonus from a damaged save): no stack, and the
    // army itself stays as it is.
    if (!kind || count <= 0) {
        engine::Log::Warning("stack slot " + object()->name() + ": " + std::to_string(count) + " creatures of " +
                             (kind ? kind->className : std::string("no kind")) + " can be led; the slot stays empty");
        return Decline();
    }
    creatureData_ = kind;
    creatureCount_ = count;
    return true;
}

Creature* CatalogueStackSlot::ConfigureStack(CreatureStack& stack) {
    if (!creatureData_) return nullptr;
    engine::Object* copy =
        engine::Engine::current().Instantiate(creatureData_->templatePath, transform().position(), object()->parent());
    engine::Destroy(object());
    if (!copy) {
        engine::Log::Error("stack slot: the creature template " + creatureData_->templatePath + " cannot be made");
        return nullptr;
    }
    copy->SetName(creatureData_->className);
    // The copy stands under the slot's own parent, where BattlePlayer::LoadArmy looks for
    // builders. One left in the template could be taken for another slot, so it is removed at
    // once.
    for (CreatureStackBuilderBase* builder : copy->GetComponents<CreatureStackBuilderBase>())
        engine::DestroyAtOnce(builder);
    stack.count = creatureCount_;
    // Of the two catalogue slots, the player slot alone sets index_; a dungeon stack keeps its
    // originalIndex as it was.
    if (index_) stack.originalIndex = index_;
    return copy->GetComponent<Creature>();
}

// For illustration, with army slots 0, 2 and 5 filled and a row of {1, 3, 4}, field slot 3 is at
// place 1 and gets army slot 2. A field slot the row does not name gets -1 and true, meaning it
// stays empty. On false, armySlot is left untouched.
bool CreatureStackPlayerSlot::ConfigureArena(std::int32_t& armySlot) const {
    const GameData::Player& hero = GameData::Save::Current()->Player();
    std::vector<std::int32_t> filled;
    for (std::int32_t i = 0; i < hero.SlotCount(); ++i) {
        const auto army = hero.GetEquippedArmy(i);
        if (army && army->Creature && army->Count > 0) filled.push_back(i);
    }
    const auto row = GameData::Tables::UnitPlacementFor(static_cast<std::int32_t>(filled.size()));
    if (row.empty()) return false;
    const auto at = std::find(row.begin(), row.end(), slotNumber);
    armySlot = at == row.end() ? -1 : filled[static_cast<std::size_t>(at - row.begin())];
    return true;
}

bool CreatureStackPlayerSlot::Configure() {
    // Without the reset, an index from an earlier call would survive a decline.
    index_.reset();
    GameData::Save* save = GameData::Save::Current();
    if (!save) return Decline();
    const GameData::Player& hero = save->Player();
    std::int32_t armySlot = slotNumber;
    if (GameData::ArenaSession::Current() && ConfigureArena(armySlot)) {
        if (armySlot < 0) return Decline();
    } else if (slotNumber < 0 || slotNumber >= hero.SlotCount()) {
        return Decline();
    }
    const auto army = hero.GetEquippedArmy(armySlot);
    if (!army || !army->Creature || army->Count <= 0) return Decline();
    // Stores the army slot and not the field position; in the arena the two can differ.
    index_ = armySlot;
    // With 50 creatures in the army and a limit of 30 for this hero, the stack gets 30.
    return Accept(army->Creature, std::min(army->Creature->MaxCreaturesFor(hero), army->Count));
}

bool DungeonEnemySlot::Configure() {
    if (!DungeonSession::enemyArmy()) return Decline();
    const auto& army = *DungeonSession::enemyArmy();
    const auto at = ArmyIndexAt(slotNumber, static_cast<std::int32_t>(army.size()));
    if (!at || !army[static_cast<std::size_t>(*at)]) return Decline();
    const GameData::CreatureMetadata* kind = army[static_cast<std::size_t>(*at)];
    // The + 1 is there so that maxLeadership itself can be drawn.
    const std::int32_t budget =
        engine::Random::Range(DungeonSession::minLeadership(), DungeonSession::maxLeadership() + 1);
    // Also keeps a zero divisor out of the division below.
    if (kind->leadership <= 0) {
        engine::Log::Warning("dungeon slot: " + kind->className + " has a leadership of " +
                             std::to_string(kind->leadership) + " and makes no stack");
        return Decline();
    }
    // A budget of 25 for a kind of leadership 10 makes 2 creatures and the remaining 5 go unused;
    // a budget of 9 makes no stack.
    if (budget < kind->leadership) return Decline();
    return Accept(kind, budget / kind->leadership);
}

}  // namespace Kestrava
