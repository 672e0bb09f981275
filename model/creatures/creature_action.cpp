// The action framework: the questions every action answers, the animated step routine, charges and
// cooldowns, and targeting by fields.
#include "model/creatures/creature_action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/creatures/creature.h"

namespace Kestrava {
namespace {

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    // Raises the flag for the length of a scope. The end sets it to false rather than to its
    // earlier value, so scopes on the same flag must not be nested. The flag is held by reference
    // and has to outlive the scope.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// ActionBase

void ActionBase::Fields(engine::FieldSet& f) {
    f("className", className)("iconSpriteBundle", iconSpriteBundle)("iconSprite", iconSprite)("isLocked", isLocked);
}

// A side set through SetPlayer wins over the side of the owning stack, which lets an action
// without a stack still belong to someone. Null when there is neither.
IBattlePlayer* ActionBase::player() const {
    if (IBattlePlayer* own = player_.get()) return own;
    const CreatureStack* stack = owner_.get();
    return stack ? stack->player() : nullptr;
}

void ActionBase::SetOwner(CreatureStack* stack) { owner_ = stack; }

void ActionBase::SetPlayer(IBattlePlayer* side) { player_ = side; }

// By default an action needs no walk: zero steps, acting from the owner's own tile, or from null
// without an owner. Actions that must come closer override this, and a negative answer means the
// tile cannot be reached.
std::int32_t ActionBase::GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) {
    const CreatureStack* stack = owner();
    from = stack ? stack->tile() : nullptr;
    return 0;
}

// Compares the type as a whole, so a combination of bits matches nothing here, unlike
// LegacyCreatureAction::CreatureMatches, which tests the bits. Sides are compared and not stacks,
// so the owner itself passes as an ally when the action has no side of its own.
bool ActionBase::MatchesCreatureType(ActionTargetType type, const CreatureStack* stack) const {
    if (!stack) return false;
    switch (type) {
        case ActionTargetType::AnyCreature: return true;
        case ActionTargetType::Ally: return stack->player() == player();
        case ActionTargetType::Enemy: return stack->player() != player();
        default: return false;
    }
}

void ActionBase::EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    const ActionTargetType type = GetTargetType();
    // Only the three plain creature types list stacks; a free tile or any other value gives no
    // targets at all.
    if (type != ActionTargetType::Enemy && type != ActionTargetType::Ally && type != ActionTargetType::AnyCreature)
        return;
    const IBattleScene* battle = BattleSeam::current();
    if (!battle) return;
    const auto distance = [this](FieldTile* tile, FieldTile*& from) { return GetDistanceToAct(tile, from); };
    // A stack that does not match is skipped; the walk ends early only when VisitTargetInReach
    // passes on a false from the visitor.
    for (CreatureStack* stack : battle->AliveStacks())
        if (MatchesCreatureType(type, stack) && !VisitTargetInReach(owner(), stack, distance, visit)) return;
}

bool VisitTargetInReach(CreatureStack* owner, CreatureStack* stack,
                        const std::function<std::int32_t(FieldTile*, FieldTile*&)>& distance,
                        const std::function<bool(const ActionTarget&)>& visit) {
    // Without an owner there is nobody to walk, so every stack counts as in reach, with zero steps
    // and no tile to act from.
    if (!owner) return visit({stack, 0, nullptr});
    const std::int32_t points = owner->GetActionPoints();
    FieldTile* from = nullptr;
    const std::int32_t steps = distance(stack->tile(), from);
    // A walk must be shorter than the action points: with 5 points a target 4 steps away is
    // visited and one 5 steps away is not. Zero steps pass even with no points left. Answering
    // true skips this target and lets the caller's walk go on.
    if (steps < 0 || (steps > 0 && steps >= points)) return true;
    return visit({stack, steps, from});
}

std::vector<ActionTarget> ActionBase::CreatureTargets() {
    std::vector<ActionTarget> targets;
    EnumerateCreatureTargets([&](const ActionTarget& target) {
        targets.push_back(target);
        return true;
    });
    return targets;
}

// Hint is deliberately not enough: it marks a tile worth showing, not one the action can be used
// on.
bool ActionBase::CanTarget(FieldTile* tile) {
    const ActionTargetCheckInfo check = CheckTarget(tile);
    return check == ActionTargetCheckInfo::Action || check == ActionTargetCheckInfo::ActionHalf;
}

// AnimatedActionBase

AnimatedActionBase::AnimatedActionBase() = default;

// OnDestroy sets the pointer to null after its own release, so the sequence is not released twice
// when both run.
AnimatedActionBase::~AnimatedActionBase() {
    if (animationSequence_) animationSequence_->Release();
}

void AnimatedActionBase::Fields(engine::FieldSet& f) {
    ActionBase::Fields(f);
    f("actionAnimation", actionAnimation)("actionAnimationEvent", actionAnimationEvent)("allowMultipleApply",
                                                                                        allowMultipleApply);
}

void AnimatedActionBase::OnDestroy() {
    // A use cut short by the action's end gives its sequence and copies back.
    if (animationSequence_) animationSequence_->Release();
    animationSequence_ = nullptr;
    DestroyCopies();
}

FieldTile* AnimatedActionBase::targetTile() const { return targetTile_.get(); }

IAnimation* AnimatedActionBase::PlayableAnimation(AnimationBase* authored) {
    bool instantiated = false;
    AnimationBase* playable = AnimationBase::GetAnimation(authored, instantiated);
    // Only copies made for this call are remembered. An animation that was already playable
    // belongs to someone else and must survive the end of the use.
    if (playable && instantiated) copies_.emplace_back(playable->object());
    return playable;
}

void AnimatedActionBase::DestroyCopies() {
    // A copy may already have been destroyed elsewhere; its reference then reads null and is
    // passed over.
    for (const engine::Ref<engine::Object>& copy : copies_)
        if (engine::Object* o = copy.get()) engine::Destroy(o);
    copies_.clear();
}

IAnimation* AnimatedActionBase::ResolveAnimation() { return PlayableAnimation(actionAnimation.get()); }

void AnimatedActionBase::StartAction(FieldTile* target) {
    targetTile_ = target;
    CreatureStack* self = owner();
    if (self && !self->isDead && target) {
        const FieldTile* at = self->tile();
        const float ownX = at ? at->transform().position().x : self->transform().position().x;
        const float dx = ownX - target->transform().position().x;
        // Standing at 300 with the target at 200 gives dx = 100, so the owner looks left. A target
        // straight above or below gives dx near 0 and leaves the facing as it was. A dead owner is
        // not turned.
        if (std::fabs(dx) > std::numeric_limits<float>::epsilon())
            if (Creature* c = self->creature()) c->Look(dx > 0);
    }
    startActionAnimation_ = ResolveAnimation();
    // A sequence left from a use that never reached FinishAction is given back before a new one is
    // taken, or its hold would be lost.
    if (animationSequence_) animationSequence_->Release();
    animationSequence_ = AnimationSequence::Acquire();
    if (!self) return;
    // Hooks may change the list: it is read again at every step.
    for (std::size_t i = 0; i < self->effects.size(); ++i) {
        // The copied pointer keeps the effect alive through its own hook, even if the hook takes
        // it off the stack. The hooks run last because they are handed the new sequence.
        const std::shared_ptr<CreatureStackEffect> effect = self->effects[i];
        effect->OnActionAnimationStart(this, animationSequence_);
    }
}

void AnimatedActionBase::FinishAction() {
    startActionAnimation_ = nullptr;
    targetTile_ = nullptr;
    // A dead owner is left as it is, since going idle would replace its dead look.
    if (CreatureStack* self = owner(); self && !self->isDead)
        if (Creature* c = self->creature()) c->SetIdle();
    if (animationSequence_) animationSequence_->Release();
    animationSequence_ = nullptr;
    // The copies go after the sequence that was playing them has been released.
    DestroyCopies();
}

// One state object passes through the owner's effects, then the target's, then BeforeAction, and
// only then is its result read, so the later ones act on what the earlier ones left. With no stack
// on the tile the effects are not asked, and a miss or evasion set by BeforeAction ends the
// attempt without showing anything.
bool AnimatedActionBase::TryApply(FieldTile* target) {
    ActionState state;
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    if (struck) {
        if (CreatureStack* self = owner())
            for (std::size_t i = 0; i < self->effects.size(); ++i) {
                // Hooks may add or remove effects, so the size is read afresh each time and the
                // pointer is copied to keep the effect alive during its call.
                const std::shared_ptr<CreatureStackEffect> effect = self->effects[i];
                effect->BeforeSendAction(this, struck, state);
            }
        for (std::size_t i = 0; i < struck->effects.size(); ++i) {
            const std::shared_ptr<CreatureStackEffect> effect = struck->effects[i];
            effect->BeforeReceiveAction(owner(), this, state);
        }
    }
    BeforeAction(target, state);
    IBattleScene* battle = BattleSeam::current();
    switch (state.result) {
        case ActionResult::Evasion:
            if (struck && battle) battle->ShowEvasion(struck, animationSequence_);
            return false;
        case ActionResult::Miss:
            if (struck && battle) battle->ShowMiss(struck, animationSequence_);
            return false;
        default: Apply(target); return true;
    }
}

engine::Routine AnimatedActionBase::Logic(FieldTile* target) {
    // These references turn null when the action or the tile is destroyed. The routine can outlive
    // both across a yield, so self is tested before any member is touched again, and the tile is
    // fetched anew for each application.
    const engine::Ref<AnimatedActionBase> self(this);
    const engine::Ref<FieldTile> tile(target);
    StartAction(target);
    AnimationSequence* sequence = animationSequence_;
    IAnimation* animation = startActionAnimation();
    bool applied = false;
    if (!animation) {
        // Without an animation the action applies at once; the wait at the end still lets anything
        // that was added to the sequence play out.
        TryApply(tile.get());
    } else {
        sequence->Play(animation, owner(), tile);
        for (;;) {
            // Events are scanned before the finish test below, so an event raised in the last
            // frame still counts. After a single application the scan is skipped, unless several
            // are allowed.
            if ((!applied || allowMultipleApply) && sequence->ScanEvents())
                if (const std::vector<std::string>* events = sequence->currentEvents())
                    for (auto it = events->rbegin(); it != events->rend(); ++it)
                        if (*it == actionAnimationEvent) {
                            TryApply(tile.get());
                            // Set even when TryApply reported a miss or evasion; otherwise the
                            // fallback after the loop would give the action a second try.
                            applied = true;
                            // One application per frame, even if the event is listed several times
                            // in it.
                            break;
                        }
            // Applying may destroy the action itself, for instance along with its owner, and
            // OnDestroy has then already released the sequence.
            if (!self) co_return;
            if (sequence->CheckFinished()) break;
            co_yield engine::NextFrame{};
            if (!self) co_return;
        }
        // The event never came: the action applies once its animation has ended.
        if (!applied) TryApply(tile.get());
    }
    while (self && !sequence->CheckFinished()) co_yield engine::NextFrame{};
    // Reached with a live action only; a destroyed one has cleaned up in OnDestroy.
    if (self) FinishAction();
}

// CreatureAction

void CreatureAction::Fields(engine::FieldSet& f) {
    AnimatedActionBase::Fields(f);
    f("consumeTurn", consumeTurn)("charges", charges)("initialCooldown", initialCooldown)("cooldown", cooldown);
}

// Which wait the counter is measuring: the opening one until it has run out, the regular one from
// then on.
std::int32_t CreatureAction::CountedLength() const { return initialCooldownCounts_ ? initialCooldown : cooldown; }

bool CreatureAction::isSilenced() {
    CreatureStack* self = owner();
    if (!self) return false;
    const Creature* c = self->creature();
    // The default action is exempt, so a silenced creature can still use it. An action without an
    // owner is never silenced either.
    if (c && c->GetDefaultAction() == this) return false;
    return self->GetEffectiveAttributes().IsSet(GameData::CreatureAttributes::Silence);
}

bool CreatureAction::IsAvailableInternal() {
    if (isLocked) return false;
    // Zero charges means no limit, so the count matters only for a positive number.
    if (charges > 0 && chargesUsed_ >= charges) return false;
    const std::int32_t slack = calcSpecialCooldown_ ? 1 : 0;
    // When the wait now in force has no length, the counter is not consulted at all. That is why
    // NewTurn must drop initialCooldownCounts_: with no opening wait and a cooldown of 3, a flag
    // left standing would make the action available again straight after use.
    if (initialCooldownCounts_ && initialCooldown <= 0) return true;
    if (!initialCooldownCounts_ && cooldown <= 0) return true;
    // The slack of 1 stands for the tick that the next turn start will make: a counter of 1 is not
    // ready now but will be then.
    return cooldownTurnsLeft_ <= slack;
}

bool CreatureAction::IsAvailable() { return IsAvailableInternal() && !isSilenced(); }

// True only when silence is the sole obstacle; a locked, spent or cooling action gets no such
// explanation.
bool CreatureAction::HasAvailabilityDescription() { return isSilenced() && IsAvailableInternal(); }

std::string CreatureAction::GetAvailabilityDescription() {
    return isSilenced() ? VoTech::Localization::GetMessage("Actions.SilenceNotAvailable") : std::string();
}

bool CreatureAction::WillBeAvailableOnCreatureTurn() {
    const CreatureStack* self = owner();
    // A waiting stack gets no slack: its action is judged by the counter as it stands.
    if (!self || self->isWaiting) return IsAvailable();
    const FlagScope slack(calcSpecialCooldown_);
    return IsAvailable();
}

void CreatureAction::Initialize() {
    shouldNotify = false;
    // The owner's first `initialCooldown` turns are spent waiting: the counter ticks at the start of each of
    // them and reaches 0 at the start of the turn after them.
    cooldownTurnsLeft_ = initialCooldown > 0 ? initialCooldown + 1 : 0;
}

// Call once at the start of each of the owner's turns. Silence freezes the counter, so a silenced
// turn does not shorten the wait, but a wait that is already over still hands over to the regular
// cooldown.
void CreatureAction::NewTurn() {
    if (isSilenced()) {
        if (cooldownTurnsLeft_ == 0) initialCooldownCounts_ = false;
        return;
    }
    if (cooldownTurnsLeft_ >= 1) {
        --cooldownTurnsLeft_;
        shouldNotify = true;
        // The length is read before the flag below is dropped, so the last tick of the opening
        // wait is still measured against it: an opening wait of 4 gives a step of 0.25 on every
        // tick, whatever the regular cooldown.
        const std::int32_t length = CountedLength();
        cooldownDelta = length >= 1 ? 1.0f / static_cast<float>(length) : 0.0f;
        if (cooldownTurnsLeft_ == 0) initialCooldownCounts_ = false;
    } else if (cooldownTurnsLeft_ == 0) {
        initialCooldownCounts_ = false;
    }
}

// The answer -1 means unlimited, which keeps it apart from 0, meaning all spent.
std::int32_t CreatureAction::GetChargesLeft() { return charges <= 0 ? -1 : std::max(0, charges - chargesUsed_); }

float CreatureAction::GetCooldown() {
    const std::int32_t length = CountedLength();
    if (length == 0 || cooldownTurnsLeft_ == 0) return 0;
    const float fraction = static_cast<float>(cooldownTurnsLeft_) / static_cast<float>(length);
    // Initialize sets the counter one above the opening wait, so a wait of 2 starts at 3 / 2 = 1.5
    // and is cut to 1. The following turns give 1, 0.5 and 0.
    return std::clamp(fraction, 0.0f, 1.0f);
}

bool CreatureAction::Consume() {
    // Counted before the test below, so with 2 charges the second use finds 0 left and sets no
    // cooldown. Unlimited actions report -1 and pass the test. With a cooldown of 3 the next turns
    // count 2, 1, 0, and the action is ready on the third.
    ++chargesUsed_;
    // The last charge starts no cooldown.
    if (GetChargesLeft() != 0 && cooldown > 0) cooldownTurnsLeft_ = cooldown;
    return consumeTurn;
}

// LegacyCreatureAction

void LegacyCreatureAction::Fields(engine::FieldSet& f) {
    CreatureAction::Fields(f);
    f("targetType", targetType)("range", range)("rangeMin", rangeMin);
}

bool LegacyCreatureAction::CreatureMatches(const CreatureStack* stack) const {
    return CreatureMatches(owner(), stack, targetType);
}

bool LegacyCreatureAction::CreatureMatches(const CreatureStack* self, const CreatureStack* stack,
                                           ActionTargetType type) {
    if (!stack) return false;
    // Any creature matches before the owner is looked at, so this type works without one; the
    // others need the owner's side to compare with.
    if (type == ActionTargetType::AnyCreature) return true;
    if (!self) return false;
    // The type is tested bit by bit, so one that carries both the ally and the enemy bit accepts
    // either side.
    if (stack->player() == self->player()) return HasTargetBit(type, ActionTargetType::Ally);
    return HasTargetBit(type, ActionTargetType::Enemy);
}

ActionTargetCheckInfo LegacyCreatureAction::CheckTarget(FieldTile* tile) {
    return CheckTargetByFields(owner(), tile, targetType, range, rangeMin);
}

ActionTargetCheckInfo LegacyCreatureAction::CheckTargetByFields(const CreatureStack* self, FieldTile* tile,
                                                                ActionTargetType type, std::int32_t range,
                                                                std::int32_t rangeMin) {
    if (!tile) return ActionTargetCheckInfo::None;
    // The distance is skipped when there is no acting stack to measure from or when neither limit
    // is set. A negative range means no upper limit. With rangeMin 2 and range 5, distances 2 to 5
    // pass, while 1 and 6 give None.
    if (self && (range >= 0 || rangeMin > 0)) {
        const std::int32_t d = BattleSeam::TileDistance(tile, self->tile());
        if (d < rangeMin) return ActionTargetCheckInfo::None;
        if (range >= 0 && d > range) return ActionTargetCheckInfo::None;
    }
    const CreatureStack* standing = tile->creature.get();
    if (!standing) {
        const bool free = tile->IsFreeFor(nullptr);
        if (HasTargetBit(type, ActionTargetType::FreeTile) && free) return ActionTargetCheckInfo::Action;
        // A free tile inside a ring with both limits is reported as a hint, so the reach can be
        // shown although there is nothing to strike there.
        if (rangeMin > 0 && range != -1 && free) return ActionTargetCheckInfo::Hint;
        return ActionTargetCheckInfo::None;
    }
    return CreatureMatches(self, standing, type) ? ActionTargetCheckInfo::Action : ActionTargetCheckInfo::None;
}

}  // namespace Kestrava
