// The ranged variants: the ready glow, the charged shot and the miss chance with its hit sound.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/actions/action_melee.h"
#include "model/actions/action_ranged.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/action_effects.h"
#include "model/effects/creature_stack_effect.h"
#include "model/effects/effect_rules.h"

namespace Kestrava {

// Ready glow

void ActionRangedChargeAnimated::Fields(engine::FieldSet& f) {
    ActionRanged::Fields(f);
    f("chargedAnimation", chargedAnimation);
}

void ActionRangedChargeAnimated::OnDestroy() {
    // The glow is stopped before the base class tears down, while this action's own references are
    // still intact.
    StopGlow();
    ActionRanged::OnDestroy();
}

// The animation is stopped before its object is destroyed. Only a copy made by Animate is
// destroyed; an animation used directly is stopped and let go. Without a glow this does nothing.
void ActionRangedChargeAnimated::StopGlow() {
    if (IAnimation* running = glow_.get()) running->Stop();
    glow_ = nullptr;
    if (engine::Object* copy = glowCopy_.get()) engine::Destroy(copy);
    glowCopy_ = nullptr;
}

// Can be called repeatedly: a running glow is not started twice and a stopped one is not stopped
// again. With 3 turns left a running glow stops, at 2 nothing starts, and at 1 or 0 it begins.
void ActionRangedChargeAnimated::Animate() {
    if (cooldownTurnsLeft() < 2 && !glow_) {
        bool instantiated = false;
        AnimationBase* glow = AnimationBase::GetAnimation(chargedAnimation.get(), instantiated);
        if (!glow) return;
        // Remembered so that StopGlow destroys the copy; an animation that was not instantiated is
        // not ours to destroy.
        if (instantiated) glowCopy_ = glow->object();
        if (CreatureStack* self = owner()) {
            // Owner and target are set before Play so that the animation starts with them in
            // place.
            glow->SetOwner(self);
            glow->SetTarget(self->tile());
        }
        glow_ = glow;
        glow->Play();
    } else if (cooldownTurnsLeft() >= 2 && glow_) {
        StopGlow();
    }
}

void ActionRangedChargeAnimated::Initialize() {
    ActionRanged::Initialize();
    Animate();
}

void ActionRangedChargeAnimated::NewTurn() {
    // The base class runs first so that Animate sees the cooldown as the new turn leaves it.
    ActionRanged::NewTurn();
    Animate();
}

bool ActionRangedChargeAnimated::Consume() {
    // The result is kept across Animate, which must read the cooldown after the shot has been
    // consumed.
    const bool ends = ActionRanged::Consume();
    Animate();
    return ends;
}

// Charged shot

void ActionRangedCharged::Fields(engine::FieldSet& f) {
    ActionRanged::Fields(f);
    f("chargedAnimation", chargedAnimation)("chargedDamage", chargedDamage)("chargedEffects", chargedEffects);
    f("chargedApplyCount", chargedApplyCount);
}

namespace {

// Only the amounts grow; the critical chance stays per hit. For example, 10 to 20 taken 3 times
// becomes 30 to 60.
ActionDamage Scaled(const ActionDamage& damage, std::int32_t times) {
    return {damage.type, damage.minValue * times, damage.maxValue * times, damage.criticalPercent};
}

}  // namespace

void ActionRangedCharged::StartAction(FieldTile* target) {
    // Fixed before the base class starts the action, so animation, damage and the spending of the
    // charge agree for the whole shot. Next to an enemy the shot is plain and the charge is kept.
    charged_ = !inProximity() && hasCharge();
    ActionRanged::StartAction(target);
}

IAnimation* ActionRangedCharged::ResolveAnimation() {
    if (charged_)
        if (IAnimation* strong = PlayableAnimation(chargedAnimation.get())) return strong;
    return ActionRanged::ResolveAnimation();
}

void ActionRangedCharged::Apply(FieldTile* target) {
    // One call deals chargedDamage once, unscaled; chargedApplyCount enters only the forecasts
    // below.
    const ActionDamage& shot = charged_ ? chargedDamage : damage;
    const std::vector<ActionEffect>& attached = charged_ ? chargedEffects : effects;
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    if (struck && shot.maxValue > 0)
        struck->TakeActionDamage(owner(), this, shot, DamageFactorAt(target), animationSequence());
    // Roll, add, then the apply animation: after the damage, unlike the plain shot.
    for (const ActionEffect& effect : attached) {
        // Read again for each effect because the damage or an earlier effect may have emptied the
        // tile; the remaining effects are then dropped.
        struck = target ? target->creature.get() : nullptr;
        if (!struck) break;
        CreatureActionExtensions::TryApply(effect, player(), struck, ownerCount(), animationSequence());
    }
}

void ActionRangedCharged::FinishAction() {
    if (charged_) {
        // The charge is spent.
        if (const std::shared_ptr<CreatureStackEffect> spent = charge.lock()) {
            // The locked pointer keeps the marker alive during its removal. A running battle
            // removes it through its own call; without one the effect rules do so directly.
            if (IBattleScene* battle = BattleSeam::current()) {
                battle->RemoveEffect(spent.get());
            } else {
                EffectRules::Remove(spent.get());
            }
        }
        // Cleared explicitly, since the weak pointer would still count as a charge while anything
        // else holds the marker.
        charge.reset();
    }
    ActionRanged::FinishAction();
}

DamageInput ActionRangedCharged::GetDamageInput(FieldTile* target) {
    // Asks for the charge as it stands now rather than charged_, which is only decided when a shot
    // starts. With chargedDamage 10 to 20 and a count of 2, the forecast covers 20 to 40.
    const ActionDamage shot = !inProximity() && hasCharge() ? Scaled(chargedDamage, chargedApplyCount) : damage;
    const bool aimed = shot.maxValue > 0 && target && target->creature.get();
    return shot.CreateDamageInput(aimed ? DamageFactorAt(target) : 1);
}

float ActionRangedCharged::GetAverageDamage(CreatureStack* enemy) const {
    if (!hasCharge()) return ActionRanged::GetAverageDamage(enemy);
    // The charged shot's own critical chance.
    return AverageAttackDamage(*this, enemy, Scaled(chargedDamage, chargedApplyCount), chargedDamage.criticalPercent);
}

// Miss chance

void ActionRangedMiss::Fields(engine::FieldSet& f) {
    ActionRanged::Fields(f);
    f("missChance", missChance)("applySound", applySound);
}

void ActionRangedMiss::Awake() {
    // With no sound name or no sound manager applySound_ stays null, and the later steps skip it.
    VoTech::VoSoundManager* sounds = applySound.empty() ? nullptr : VoTech::VoSoundManager::current();
    if (sounds) applySound_ = sounds->RequestSound(applySound);
}

void ActionRangedMiss::OnDestroy() {
    if (applySound_)
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->ReleaseSound(applySound_);
    // The reference is dropped even when the manager is already gone and could not take the sound
    // back.
    applySound_.reset();
    ActionRanged::OnDestroy();
}

void ActionRangedMiss::BeforeAction(FieldTile* /*target*/, ActionState& state) {
    // A shot next to an enemy never misses and plays no sound.
    if (inProximity()) return;
    // A chance of 1 or more misses without a roll. Below that, a chance of 0.25 misses on a roll
    // of 0.1 and not on 0.4; zero or less never rolls.
    if (missChance >= 1) {
        state.result = ActionResult::Miss;
    } else if (missChance > 0 && engine::Random::Value() < missChance) {
        state.result = ActionResult::Miss;
    }
    // Checked after the roll, so a miss is silent, as is a shot whose result was something other
    // than Apply on entry.
    if (state.result == ActionResult::Apply && applySound_)
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->PlaySound(applySound_);
}

float ActionRangedMiss::GetAverageDamage(CreatureStack* enemy) const {
    // The average is weighted by the chance to hit: 40 with a miss chance of 0.25 gives 30. The
    // clamp keeps a chance of 1.5 from turning the result negative and a negative chance from
    // raising it.
    return ActionRanged::GetAverageDamage(enemy) * (1 - std::clamp(missChance, 0.0f, 1.0f));
}

}  // namespace Kestrava
