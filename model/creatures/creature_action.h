// The battle's actions: everything a stack can do on its turn besides moving and waiting (its default attack
// and its special abilities), and the hero's spells. An action is a component on the creature's (or the
// spell's) object. The battle asks it what it may target, whether a tile is a target, how far its owner must
// walk to use it, whether it is available now, and then runs its step routine `Logic(target)`.
//
//   ActionBase            the questions, with do-nothing answers
//   AnimatedActionBase    the step routine: plays the action's animation and applies at its named event
//   CreatureAction        charges, the initial and the regular cooldown, silence
//   LegacyCreatureAction  targeting by a target type and a ring of distances
//
// The attack kinds (melee, ranged) derive from LegacyCreatureAction in model/actions/; the effects an action
// hands out are in action_effects.h, the hero's spells in spell.h.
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
#include "model/animation/animation.h"
#include "model/effects/damage.h"

namespace Kestrava {

class AnimationBase;
class AnimationSequence;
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

// An action that plays an animation and applies at one of its events. Its step routine:
// StartAction, then the animation plays in a pooled sequence; each frame in which the sequence raises
// `actionAnimationEvent` applies once (only the first such frame without `allowMultipleApply`); when the
// event never comes the action applies once the animation has ended; the routine ends when every animation
// of the sequence (numbers, deaths) has finished, with FinishAction.
class AnimatedActionBase : public ActionBase {
public:
    static constexpr const char* DefaultApplyEvent = "apply";

    AnimatedActionBase();
    ~AnimatedActionBase() override;
    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    engine::Routine Logic(FieldTile* target) override;

    // The sequence of the running use; null between uses.
    AnimationSequence* animationSequence() const { return animationSequence_; }
    FieldTile* targetTile() const;

    engine::Ref<AnimationBase> actionAnimation;
    std::string actionAnimationEvent = DefaultApplyEvent;
    bool allowMultipleApply = false;

protected:
    // The step of the actions that apply to several stacks at once (mass buffs, hero spells) drives a use
    // through the same parts.
    friend class MultiTargetStep;

    // The use begins: the target is kept, the owner faces it, the animation is resolved, a sequence taken and
    // the owner's effects told.
    virtual void StartAction(FieldTile* target);
    // The animation of this use: by default a playable copy of `actionAnimation`.
    virtual IAnimation* ResolveAnimation();
    // The use is over: the owner goes back to idle and the sequence and animation copies are given back.
    virtual void FinishAction();
    // The effects of both stacks bend the application; a miss or an evasion is shown instead of applying.
    // True when Apply ran.
    virtual bool TryApply(FieldTile* target);
    virtual void BeforeAction(FieldTile* /*target*/, ActionState& /*state*/) {}
    // The action's effect on one target.
    virtual void Apply(FieldTile* /*target*/) {}

    // A playable instance of an authored animation; a copy made of a stored template is destroyed when the
    // use ends.
    IAnimation* PlayableAnimation(AnimationBase* authored);

    IAnimation* startActionAnimation() const { return startActionAnimation_.get(); }

private:
    void DestroyCopies();

    engine::Ref<FieldTile> targetTile_;
    AnimationRef startActionAnimation_;
    AnimationSequence* animationSequence_ = nullptr;
    std::vector<engine::Ref<engine::Object>> copies_;
};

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
