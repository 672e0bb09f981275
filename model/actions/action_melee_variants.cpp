// The melee variants: the burst, the effect-dependent animation, fear, the half blow and the selective
// retaliation.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/actions/action_melee.h"
#include "model/actions/board_search.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/action_effects.h"
#include "model/creatures/creature.h"

namespace Kestrava {

// The battle's fear rule, unless the battle has one of its own.
bool IBattleRules::ApplyFear(CreatureStack* target, CreatureStack* source) {
    return ActionMeleeFear::ApplyFear(target, source);
}

// Burst

void ActionMeleeBurst::Fields(engine::FieldSet& f) {
    ActionMelee::Fields(f);
    f("hitsTilBurst", hitsTilBurst)("burstAnimation", burstAnimation)("burstDamage", burstDamage);
}

void ActionMeleeBurst::StartAction(FieldTile* target) {
    // The kind of blow is settled before the inherited start runs, because ResolveAnimation and
    // Apply both read this flag during the use. Clearing it first keeps the last burst from
    // carrying over.
    burst_ = false;
    if (hitsTilBurst >= 1) {
        ++hits_;
        // With `hitsTilBurst` 3 the count goes 1, 2, then 3, which bursts and drops back to 0, so
        // the third, sixth and ninth uses burst. A value of 1 bursts on every use, and 0 or less
        // never does.
        if (hits_ >= hitsTilBurst) {
            hits_ -= hitsTilBurst;
            burst_ = true;
        }
    }
    ActionMelee::StartAction(target);
}

IAnimation* ActionMeleeBurst::ResolveAnimation() {
    return burst_ ? PlayableAnimation(burstAnimation.get()) : ActionMelee::ResolveAnimation();
}

void ActionMeleeBurst::Apply(FieldTile* target) {
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    // The running use goes by the flag set in StartAction. By now the counter has moved on, so
    // nextIsBurst() would describe the use after this one.
    const ActionDamage& blow = burst_ ? burstDamage : damage;
    if (struck && blow.maxValue > 0) struck->TakeActionDamage(owner(), this, blow, 1, animationSequence());
    // The burst adds its effects directly: the battle tests the builder, and no apply animation plays.
    for (const ActionEffect& effect : effects) {
        // Read again for each effect, since the blow may have emptied the tile.
        struck = target ? target->creature.get() : nullptr;
        if (!struck) break;
        // Each effect makes its own roll, so one failing does not stop those after it.
        if (CreatureActionExtensions::RollPercent(effect.successPercent()))
            CreatureActionExtensions::AddThroughBattle(effect.effect.get(), player(), struck, ownerCount());
    }
}

DamageInput ActionMeleeBurst::GetDamageInput(FieldTile* /*target*/) {
    // Figures are for the coming use, before StartAction counts it. With `hitsTilBurst` 3 and two
    // plain blows done, 2 + 1 reaches 3 and the burst's damage is shown.
    return (nextIsBurst() ? burstDamage : damage).CreateDamageInput(1);
}

float ActionMeleeBurst::GetAverageDamage(CreatureStack* enemy) const {
    const ActionDamage& blow = nextIsBurst() ? burstDamage : damage;
    // The critical percent comes from the same blow as the damage, so a burst is weighed with its
    // own chance.
    return AverageAttackDamage(*this, enemy, blow, blow.criticalPercent);
}

// Effected

void ActionMeleeEffected::Fields(engine::FieldSet& f) {
    ActionMelee::Fields(f);
    f("effectId", effectId)("effectedAnimation", effectedAnimation);
}

void ActionMeleeEffected::StartAction(FieldTile* target) {
    // The owner's effects are looked at once, when the use starts, so gaining or losing the effect
    // midway does not switch the animation. Empty entries in the list are skipped, and without an
    // owner the plain animation is used.
    effected_ = false;
    if (const CreatureStack* self = owner())
        effected_ = std::any_of(self->effects.begin(), self->effects.end(),
                                [this](const auto& effect) { return effect && effect->id() == effectId; });
    ActionMelee::StartAction(target);
}

IAnimation* ActionMeleeEffected::ResolveAnimation() {
    return effected_ ? PlayableAnimation(effectedAnimation.get()) : ActionMelee::ResolveAnimation();
}

// Fear

void ActionMeleeFear::Fields(engine::FieldSet& f) {
    ActionMelee::Fields(f);
    f("fearAnimation", fearAnimation)("fearIndicator", fearIndicator)("fearProbability", fearProbability);
}

bool ActionMeleeFear::ApplyFear(CreatureStack* target, CreatureStack* source) {
    if (!target || target->isDead) return false;
    auto& marks = target->perActionData();
    // The mark limits fear to once per action for a stack, so a second attempt neither queues
    // another step nor shows the fear again.
    if (marks.count(FearedKey)) return false;
    marks[FearedKey] = Utilities::DummyValue;
    // Both marks are set before the movement tests below. A stack that is too slow, has no tile or
    // is hemmed in still counts as frightened and does not strike back; it merely stays where it
    // is.
    marks[CreatureStack::DontRetaliateKey] = Utilities::DummyValue;
    if (target->GetEffectiveAttributes().effectiveSpeed() <= 0) return true;
    const FieldTile* at = target->tile();
    const FieldTile* sourceTile = source ? source->tile() : nullptr;
    if (!at) return true;
    // The first suitable neighbour in the tile's own order is taken, not the best one. The tile
    // must be passable and free, and a tile next to the source is passed over so that the step
    // leads out of its reach.
    for (FieldTile* next : at->neighbours()) {
        if (!next->isPassableThrough() || !next->IsFreeForCreature(nullptr)) continue;
        if (source && BoardSearch::Adjacent(next, sourceTile)) continue;
        // The step is queued with the battle rather than made here, so the target still stands on
        // its old tile when this returns. Without a battle nothing moves.
        if (IBattleScene* battle = BattleSeam::current()) battle->AddMoveStackAction(target, next, false);
        break;
    }
    return true;
}

void ActionMeleeFear::Apply(FieldTile* target) {
    // The ordinary blow comes first, and the tile is read afterwards, so a stack killed by it is
    // not frightened.
    ActionMelee::Apply(target);
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    // Stacks of level 3 and above are immune. For the rest, a `fearProbability` of 0.8 lets a draw
    // of 0.85 try fear and stops one of 0.75, so a higher value means less fear.
    if (!struck || struck->isDead || CreatureLevel(struck) > 2) return;
    // A draw below the value means no fear.
    if (engine::Random::Value() < fearProbability) return;
    // Shown only when fear really took hold. The target's step is merely queued, so its old tile
    // is still the right place for the picture.
    if (!ApplyFear(struck, owner())) return;
    ShowFear(fearAnimation.get(), fearIndicator, animationSequence(), owner(), target);
}

void ActionMeleeFear::ShowFear(AnimationBase* animation, const engine::Template& indicator, AnimationSequence* sequence,
                               CreatureStack* source, FieldTile* tile) {
    if (!tile) return;
    // Played before the indicator is considered, so fear without an indicator template still has
    // its animation.
    CreatureActionExtensions::PlayInSequence(animation, sequence, source, tile);
    if (indicator.empty()) return;
    engine::Object* copy = engine::Engine::current().Instantiate(indicator, tile->transform().position());
    ITileIndicator* mark = copy ? copy->GetComponent<ITileIndicator>() : nullptr;
    const CreatureStack* struck = tile->creature.get();
    const Creature* c = struck ? struck->creature() : nullptr;
    // The height comes from the creature on the tile at this moment, or 0 when there is none. Only
    // a copy that carries an indicator component is attached to the tile.
    if (mark) tile->AddIndicator(mark, c ? c->visualHeight : 0);
}

// Half

void ActionMeleeHalf::Fields(engine::FieldSet& f) {
    ActionMelee::Fields(f);
    f("customIndicator", customIndicator);
}

namespace {

// Rounds down but takes at least 1: 101 hit points give 50, and a stack with a single hit point
// gives 1 rather than 0. No stack gives 0.
std::int32_t HalfOf(CreatureStack* stack) { return stack ? std::max(1, stack->totalHitPoints() / 2) : 0; }

}  // namespace

void ActionMeleeHalf::Apply(FieldTile* target) {
    // The half is measured before the ordinary blow: a stack with 100 hit points is charged 50 raw
    // damage, and only then do the plain damage and effects follow. The inherited Apply reads the
    // tile again, so it copes with a stack that did not survive.
    if (CreatureStack* struck = target ? target->creature.get() : nullptr)
        struck->TakeRawDamage(owner(), this, HalfOf(struck), true, true, animationSequence(), customIndicator.get());
    ActionMelee::Apply(target);
}

float ActionMeleeHalf::GetAverageDamage(CreatureStack* enemy) const {
    // The estimate keeps the fraction that the real blow drops: 101 hit points give 50.5 here and
    // 50 in GetDamageInput.
    return enemy ? static_cast<float>(enemy->totalHitPoints()) * 0.5f : 0.0f;
}

DamageInput ActionMeleeHalf::GetDamageInput(FieldTile* target) {
    // Minimum and maximum are the same, as the half does not vary by chance; an empty tile gives 0
    // to 0.
    const std::int32_t value = HalfOf(target ? target->creature.get() : nullptr);
    return {ActionDamageType::Raw, value, value, 0, false, 1};
}

// Selective retaliation

void ActionMeleeRetaliation::Fields(engine::FieldSet& f) {
    ActionMelee::Fields(f);
    f("minRetaliationLevel", minRetaliationLevel);
}

bool ActionMeleeRetaliation::CanProvokeRetaliation(CreatureStack* retaliator) {
    // The inherited switch comes first: when it is off, nobody strikes back. With a minimum of 3,
    // a level 2 defender stays quiet and a level 3 one answers.
    return canProvokeRetaliation && CreatureLevel(retaliator) >= minRetaliationLevel;
}

}  // namespace Kestrava
