// The root of the battle's actions: what the battle asks every action (what it may target, whether a tile is
// a target, how far its owner must walk to use it, whether it is available now, its expected damage), each
// with a do-nothing answer, and the step routine `Logic(target)` it then runs; with the words those questions
// use: target types, the answer for a tile, a target in reach. The kinds that play an animation and those of a
// creature build on it (animated_action.h, creature_action.h).
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/effects/damage.h"

namespace Kestrava {

class CreatureStack;
class FieldTile;
class IBattlePlayer;
class WaitingForPlayerActionState;

// The outcome of an action about to apply, as the effects of both stacks bend it.
enum class ActionResult : std::int32_t { Apply = 0, Miss = 1, Evasion = 2 };
struct ActionState {
    ActionResult result = ActionResult::Apply;
};

// What an action may target: a set of bits.
enum class ActionTargetType : std::int32_t {
    None = 0,
    Enemy = 1,
    Ally = 2,
    AnyCreature = 3,
    FreeTile = 4,
    AnyTile = 7
};
constexpr bool HasTargetBit(ActionTargetType type, ActionTargetType bit) {
    return (static_cast<std::int32_t>(type) & static_cast<std::int32_t>(bit)) != 0;
}

// What an action can do with a tile: not a target; act from where the owner stands; walk first (to the
// tile GetDistanceToAct names), then act; act from here with reduced effect; only in the action's reach.
enum class ActionTargetCheckInfo : std::int32_t { None = 0, Action = 1, MoveAndAction = 2, ActionHalf = 3, Hint = 4 };

// A stack an action can be used on, the steps its owner walks first and the tile it acts from.
struct ActionTarget {
    CreatureStack* stack = nullptr;
    std::int32_t distanceToAct = 0;
    FieldTile* positionToAct = nullptr;
};

// Hands a stack to `visit` as a target of an action of `owner` when the owner can act on it this turn: at
// once without an owner; otherwise with the walk and the tile `distance` names, when it acts from where it
// stands or its walk is shorter than the points it has left. False when `visit` asked to stop.
bool VisitTargetInReach(CreatureStack* owner, CreatureStack* stack,
                        const std::function<std::int32_t(FieldTile*, FieldTile*&)>& distance,
                        const std::function<bool(const ActionTarget&)>& visit);

class ActionBase : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    // The acting stack (none for the hero's spells).
    CreatureStack* owner() const { return owner_.get(); }
    // The side that uses the action: the one set for it (spells), else its owner's current side.
    IBattlePlayer* player() const;
    virtual void SetOwner(CreatureStack* stack);
    virtual void SetPlayer(IBattlePlayer* player);

    // Refreshes what the action caches of the board; asked before every other question.
    virtual void UpdateState() {}
    // One-time set-up once the owner is known.
    virtual void Initialize() {}
    // The routine that performs the action on the tile; empty when there is nothing to do.
    virtual engine::Routine Logic(FieldTile* /*tile*/) { return {}; }
    virtual ActionTargetType GetTargetType() { return ActionTargetType::None; }
    virtual bool IsAvailable() { return true; }
    // Why an action is not available, for the button to explain; empty when it has nothing to say.
    virtual bool HasAvailabilityDescription() { return false; }
    virtual std::string GetAvailabilityDescription() { return {}; }
    virtual ActionTargetCheckInfo CheckTarget(FieldTile* /*tile*/) { return ActionTargetCheckInfo::None; }
    // Uses left, -1 for unlimited.
    virtual std::int32_t GetChargesLeft() { return -1; }
    // The remaining cooldown as a fraction 0..1.
    virtual float GetCooldown() { return 0; }
    // Books one use; true when that ends the owner's turn.
    virtual bool Consume() { return true; }
    // The owner's turn begins.
    virtual void NewTurn() {}
    // Whether this action, as a defender's default action, may strike back.
    virtual bool CanRetaliate() { return false; }
    // Whether using it against the stack lets that stack strike back.
    virtual bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) { return false; }
    // The expected damage of one use against the stack (the computer player's estimate).
    virtual float GetAverageDamage(CreatureStack* /*enemy*/) const { return 0; }
    virtual ActionBase* GetEffectiveAction() { return this; }
    // The steps the owner must walk to act on the tile (0: from where it stands; -1: it cannot), and the tile
    // it acts from.
    virtual std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from);
    // The damage shown on the creature card, and the damage hint over a target.
    virtual ActionDamage GetDamageDisplayInfo() { return {ActionDamageType::Physical, 0, 0, 0}; }
    virtual DamageInput GetDamageInput(FieldTile* /*target*/) {
        return ActionDamage{ActionDamageType::Physical, 0, 0, 0}.CreateDamageInput(1);
    }
    // Hands every stack the action can be used on to `visit`, computing each only when the one before was
    // taken; `visit` answers false to stop. By default: the living stacks of the battle that match an exact
    // creature target type (Enemy, Ally or AnyCreature), each with its walking distance when the owner can
    // walk it this turn.
    virtual void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit);
    std::vector<ActionTarget> CreatureTargets();
    // The person's choosing state starts and ends with this action selected.
    virtual void StartWaitingState(WaitingForPlayerActionState* /*state*/) {}
    virtual void FinishWaitingState(WaitingForPlayerActionState* /*state*/) {}
    // Whether that state outlines the action's reach, `outlineRange()` steps around its owner's tile (the
    // battle draws the outline; see battle/perimeter/range_perimeter.h). None by default.
    virtual bool NeedsRangeOutline() const { return false; }
    virtual std::int32_t outlineRange() const { return 0; }

    // CheckTarget gives Action or ActionHalf.
    bool CanTarget(FieldTile* tile);

    // What effects ask of an action: whether it is a melee or a ranged attack (their specialised kinds
    // included), whether a ranged attack is fired now at close range under the melee proximity rule, and
    // the type of the damage it deals.
    virtual bool isMeleeAttack() const { return false; }
    virtual bool isRangedAttack() const { return false; }
    virtual bool firedInMeleeProximity() const { return false; }
    virtual ActionDamageType damageType() const { return ActionDamageType::None; }

    // The key of its texts ("Actions.<className>.Title" and ".Text") and of the computer player's choices.
    std::string className;
    std::string iconSpriteBundle;
    std::string iconSprite;
    // A locked action is never available (the special-action unlock script sets it).
    bool isLocked = false;

protected:
    // Whether the stack matches an exact creature target type for this action's side.
    bool MatchesCreatureType(ActionTargetType type, const CreatureStack* stack) const;

private:
    engine::Ref<CreatureStack> owner_;
    engine::Ref<IBattlePlayer> player_;
};

}  // namespace Kestrava
