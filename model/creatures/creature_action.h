// The battle's actions: everything a stack can do on its turn besides moving and waiting (its default attack
// and its special abilities), and the hero's spells. An action is a component on the creature's (or the
// spell's) object. The battle asks it what it may target, whether a tile is a target, how far its owner must
// walk to use it, whether it is available now, and then runs its step routine `Logic(target)`.
//
//   ActionBase            the questions, with do-nothing answers (action_base.h)
//   AnimatedActionBase    the step routine: plays the action's animation and applies at its named event
//                         (animated_action.h)
//   CreatureAction        charges, the initial and the regular cooldown, silence
//   LegacyCreatureAction  targeting by a target type and a ring of distances
//
// The attack kinds (melee, ranged) derive from LegacyCreatureAction in model/actions/; the effects an action
// hands out are in action_effects.h, the hero's spells in spell.h.
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/field_set.h"
#include "model/creatures/action_base.h"
#include "model/creatures/animated_action.h"

namespace Kestrava {

class CreatureStack;
class FieldTile;

// An action of a creature: uses per battle, an initial cooldown before the first use, a cooldown between
// uses, and silence (which blocks every action of a stack but its default one).
class CreatureAction : public AnimatedActionBase {
public:
    void Fields(engine::FieldSet& f) override;

    bool IsAvailable() override;
    bool HasAvailabilityDescription() override;
    std::string GetAvailabilityDescription() override;
    void Initialize() override;
    void NewTurn() override;
    std::int32_t GetChargesLeft() override;
    float GetCooldown() override;
    bool Consume() override;
    bool CanRetaliate() override { return true; }

    // Whether the action can be used on the owner's coming turn (the computer player plans with it): one
    // turn of cooldown still left is allowed, unless the owner is waiting in this round.
    bool WillBeAvailableOnCreatureTurn();
    // Availability without silence.
    bool IsAvailableInternal();
    // Whether the owner is silenced for this action (never for its creature's default action).
    bool isSilenced();

    std::int32_t cooldownTurnsLeft() const { return cooldownTurnsLeft_; }
    std::int32_t chargesUsed() const { return chargesUsed_; }
    // A cooldown tick happened since the button last showed one; the button clears it. With it, 1 / the
    // cooldown being counted, set at each tick: the share by which the button animates its fill.
    bool shouldNotify = false;
    float cooldownDelta = 0;

    bool consumeTurn = true;
    // Uses per battle; 0 or less: unlimited.
    std::int32_t charges = 0;
    // Turns of the owner before the first use.
    std::int32_t initialCooldown = 0;
    // Turns between uses.
    std::int32_t cooldown = 0;

private:
    // The length being counted: the initial cooldown until it has run out, then the regular one.
    std::int32_t CountedLength() const;

    bool initialCooldownCounts_ = true;
    bool calcSpecialCooldown_ = false;
    std::int32_t cooldownTurnsLeft_ = 0;
    std::int32_t chargesUsed_ = 0;
};

// A creature action that targets by three authored fields: what it may target and the ring of distances
// (`rangeMin` to `range` steps from the owner; a negative range is unlimited).
class LegacyCreatureAction : public CreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetType GetTargetType() override { return targetType; }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    // The check by fields for any owner (none: no ring, and only AnyCreature matches a stack): a tile
    // outside the ring is no target; an empty tile is one with the free-tile bit when nothing stands there,
    // else a hint inside a limited ring with a minimum; a stack is one when it matches the type for the
    // owner's side.
    static ActionTargetCheckInfo CheckTargetByFields(const CreatureStack* owner, FieldTile* tile, ActionTargetType type,
                                                     std::int32_t range, std::int32_t rangeMin);

    ActionTargetType targetType = ActionTargetType::None;
    std::int32_t range = -1;
    std::int32_t rangeMin = 0;

protected:
    // Whether a creature on a tile matches the target type (players compared only with an owner).
    bool CreatureMatches(const CreatureStack* stack) const;
    static bool CreatureMatches(const CreatureStack* owner, const CreatureStack* stack, ActionTargetType type);
};

}  // namespace Kestrava
