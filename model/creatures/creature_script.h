// Creature scripts: components on a creature template (or a child of it) that hook into the battle life of
// every stack of the kind. CreatureScript is the base; the kinds below are the authored scripts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class ActionBase;
class Creature;
class CreatureAction;
class CreatureStack;
class IBattlePlayer;

class CreatureScript : public engine::Component {
public:
    CreatureStack* stack() const { return stack_.get(); }
    Creature* creature() const { return creature_.get(); }

    // Once per stack, when it is set up, before its actions get their owner.
    virtual void Configure(CreatureStack* stack);
    // Right after the actions have their owner and are initialized.
    virtual void OnInitialize() {}
    // The start of each of the stack's own turns, after its actions counted the turn.
    virtual void OnNewTurn() {}
    // Damage about to be applied: the script may change the amount or make the stack die. A routine it
    // returns is waited for.
    virtual engine::Routine OnTakeDamage(ActionBase* /*dealerAction*/, CreatureStack* /*dealer*/,
                                         IBattlePlayer* /*dealerPlayer*/, int& /*damage*/, bool& /*isAlive*/) {
        return {};
    }
    // The stack has died and its death animation has ended. A routine it returns is waited for.
    virtual engine::Routine OnDeath(CreatureStack* /*killer*/, IBattlePlayer* /*killerPlayer*/) { return {}; }
    // Just before `stack` (any living stack, this one included) starts its turn.
    virtual void OnNextCreatureTurn(CreatureStack* /*stack*/) {}

protected:
    engine::Ref<CreatureStack> stack_;
    engine::Ref<Creature> creature_;
};

// Whether a story variable of the current save is set: the condition of the scripts below holds when the
// variable is set and flagNotSet is false, or it is not set and flagNotSet is true.
bool StoryConditionHolds(const std::string& conditionFlag, bool flagNotSet);

enum class ActionOnCreatureDeathTarget : std::int32_t { Self = 0, Killer = 1 };

// Uses an action when the stack dies, on its own tile or on its killer's.
class ActionOnCreatureDeath final : public CreatureScript {
public:
    void Fields(engine::FieldSet& f) override;
    void Configure(CreatureStack* stack) override;
    engine::Routine OnDeath(CreatureStack* killer, IBattlePlayer* killerPlayer) override;

    engine::Ref<ActionBase> action;
    ActionOnCreatureDeathTarget target = ActionOnCreatureDeathTarget::Self;
    bool removeBody = false;
};

// The computer player waits this many rounds before it uses the stack's special actions.
class ConfigureAI final : public CreatureScript {
public:
    void Fields(engine::FieldSet& f) override;
    // Draws the delay, both ends included; the base set-up is not run.
    void Configure(CreatureStack* stack) override;

    std::int32_t minSpecialDelay = 0;
    std::int32_t maxSpecialDelay = 1;
};

// Gives the creature a special action only while a story variable says so.
class EnableCreatureSpecialAction final : public CreatureScript {
public:
    void Fields(engine::FieldSet& f) override;
    // When the condition holds, the action is added (it gets its owner and is initialized like the others,
    // so its initial cooldown holds); otherwise its entry, if any, is emptied in place.
    void OnInitialize() override;

    engine::Ref<CreatureAction> action;
    std::string conditionFlag;
    bool flagNotSet = false;
};

// The body leaves the board when the stack dies.
class RemoveBodyOnCreatureDeath final : public CreatureScript {
public:
    engine::Routine OnDeath(CreatureStack* killer, IBattlePlayer* killerPlayer) override;
};

// Raises a flag of the creature's base attributes for the whole battle, optionally only under a condition.
class SetCreatureFlag final : public CreatureScript {
public:
    void Fields(engine::FieldSet& f) override;
    void OnInitialize() override;

    std::string flag;
    std::string conditionFlag;
    bool flagNotSet = false;
};

// Locks a special action of the player's stacks unless a story variable says otherwise (optionally only in
// the arena). Enemy stacks keep the action's own lock.
class UnlockCreatureSpecialAction final : public CreatureScript {
public:
    void Fields(engine::FieldSet& f) override;
    void OnInitialize() override;
    // The lock the action has in battle for this stack; the creature card shows the same.
    bool GetIsLocked() const;

    engine::Ref<ActionBase> action;
    std::string conditionFlag;
    bool flagNotSet = false;
    bool arenaOnly = false;

private:
    bool OwnedByEnemy() const;
};

}  // namespace Kestrava
