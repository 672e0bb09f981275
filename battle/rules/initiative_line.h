// The initiative line: the order in which the actors of a round take their turns. Stacks sort by
// initiative (highest first), then by their random order value (highest first), then by their extra order;
// a stack that waits moves into the waiting group behind every stack that does not, where the order is
// reversed (lowest initiative first). An instant actor (an extra, immediate turn of a stack) sorts where
// its donor stood.
//
// The line holds the battle's stacks without owning them (a stack destroyed while it is in the line reads
// as expired), and owns the extra actors appended to it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/instance.h"
#include "model/board/creature_stack.h"

namespace Kestrava {

// Negative when a acts before b, positive when after, 0 when they are equal.
std::int32_t CompareCreatureInitiative(IBattleSceneActor& a, IBattleSceneActor& b);

class InitiativeLine {
public:
    // Empties the line and puts in every stack of the armies, army by army in order, that is not dead,
    // each with its turn state reset; then sorts it.
    void Make(const std::vector<const std::vector<CreatureStack*>*>& armies);
    // Drops the expired actors (and the stacks that are gone) and restores the order after changes
    // (waiting, new actors, a changed initiative); actors that compare equal keep their order.
    void Update();
    // Puts an actor that appeared during the round into it: nothing when the line is empty (it acts from
    // the next round) or when the acting stack heads the line and would act after the new actor (it waits
    // for the next round); otherwise before the first actor that acts after it, else at the end.
    void PlaceInLine(IBattleSceneActor* actor, const CreatureStack* currentStack);
    void PlaceInLine(std::unique_ptr<IBattleSceneActor> actor, const CreatureStack* currentStack);

    // An actor at the end of the line, kept but not owned, or owned by the line.
    void Append(IBattleSceneActor* actor);
    void Append(std::unique_ptr<IBattleSceneActor> actor);
    // Takes the first entry of that actor out of the line; false when it is not in the line. An owned actor
    // taken out lives until the line is made for the next round or cleared, so the battle may still
    // look at the actor whose turn it ends.
    bool Remove(const IBattleSceneActor* actor);
    void Clear();

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The actor at a place; null for a stack that is gone.
    IBattleSceneActor* at(std::size_t index) const { return entries_[index].get(); }
    IBattleSceneActor* front() const { return entries_.empty() ? nullptr : at(0); }
    bool Contains(const IBattleSceneActor* actor) const;
    // The actors in order (stacks that are gone left out).
    std::vector<IBattleSceneActor*> actors() const;

private:
    struct Entry {
        IBattleSceneActor* actor = nullptr;
        // Set for actors that are engine instances: reads null once the instance is gone.
        engine::Ref<IBattleSceneActor> alive;
        std::shared_ptr<IBattleSceneActor> owned;
        IBattleSceneActor* get() const { return alive.assigned() ? alive.get() : actor; }
    };
    static Entry Kept(IBattleSceneActor* actor);
    static Entry Owned(std::unique_ptr<IBattleSceneActor> actor);
    void Place(Entry entry, const CreatureStack* currentStack);
    // Orders the line by bubble passes (stable; safe with any answers of the comparison).
    void Sort();

    std::vector<Entry> entries_;
    // Owned actors taken out of the line this round.
    std::vector<std::shared_ptr<IBattleSceneActor>> removed_;
};

}  // namespace Kestrava
