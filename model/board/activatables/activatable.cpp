// The activatable base, the animated activatable with its applicators, and how an action effect is handed out.
#include "model/board/activatables/activatable.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/effects/creature_stack_effect.h"
#include "model/effects/effect_rules.h"

namespace Kestrava {

// Carries out what placeables do to a stack: it hands out an effect after a failure roll, and runs
// an animated activation as a routine that spans frames. That routine asks BeforeActivate, frees
// the tiles if the object is to be destroyed, plays the animation through the sequence and runs
// the applicators once, at the named event or after the animation. Stacks and the activatable
// itself can vanish between frames, so the routine holds them as references and looks them up
// again.
void ActionEffect::Fields(engine::FieldSet& f) {
    f("effect", effect)("failurePercent", failurePercent)("applyAnimation", applyAnimation);
}

bool ActionEffect::Apply(CreatureStack* target, IBattlePlayer* player, std::int32_t count,
                         AnimationSequence* sequence) const {
    CreatureStackEffectBuilder* builder = effect.get();
    if (!builder || !target || target->isDead || !builder->CanAffect(target)) return false;
    const std::int32_t success = successPercent();
    if (success <= 0) return false;
    // Drawn only when the outcome is open. With failurePercent 30 success is 70, so a roll of 69
    // applies the effect and 70 fails; a failurePercent of 0 skips the roll.
    if (success < 100 && engine::Random::Range(0, 100) >= success) return false;
    IBattleScene* battle = BattleSeam::current();
    // Without a current battle the effect is applied directly through the rules.
    CreatureStackEffect* added =
        battle ? battle->AddEffect(builder, player, target, count) : EffectRules::Apply(builder, player, target, count);
    if (!added) return false;
    if (sequence) sequence->Play(AnimationBase::GetAnimation(applyAnimation.get()), target, target->tile());
    return true;
}

void Activatable::DetachFromTiles() {
    // Detaching edits the list being walked: walk a copy.
    const std::vector<engine::Ref<FieldTile>> covered = tiles();
    for (const engine::Ref<FieldTile>& tile : covered)
        if (FieldTile* t = tile.get()) t->DetachPlaceable(this);
    // Also drops references whose tile no longer exists, which the loop passed over.
    tiles().clear();
}

void HealingApplicator::Fields(engine::FieldSet& f) { f("healingMode", healingMode)("value", value); }

void HealingApplicator::Apply(AnimatedActivatable* /*activatable*/, AnimationSequence* sequence,
                              CreatureStack* activator) {
    if (activator) activator->TakeHealing(nullptr, nullptr, value, healingMode, sequence);
}

void AnimatedActivatable::Fields(engine::FieldSet& f) {
    Activatable::Fields(f);
    f("passability", passability)("showTarget", showTarget)("destroyOnActivate", destroyOnActivate)(
        "animation", animation)("animationEvent", animationEvent);
}

void AnimatedActivatable::RunApplicators(AnimationSequence* sequence, CreatureStack* activator) {
    // The components are looked up once and kept, so an applicator added to the object after the
    // first run is not picked up while the list is held.
    if (!applicatorsFound_) {
        applicatorsFound_ = true;
        for (ActivatableApplicator* applicator : object()->GetComponents<ActivatableApplicator>())
            applicators_.emplace_back(applicator);
    }
    // Walking a copy keeps the loop valid if an Apply leads to a change of applicators_. An
    // applicator that is gone by its turn is skipped.
    const auto held = applicators_;
    for (const auto& applicator : held)
        if (ActivatableApplicator* a = applicator.get()) a->Apply(this, sequence, activator);
}

engine::Routine AnimatedActivatable::Activate(AnimationSequence* sequence, CreatureStack* activator) {
    // Asked before anything changes, so a cancelled activation leaves the tiles covered and the
    // object in place.
    if (!BeforeActivate(activator)) co_return;
    const engine::Ref<AnimatedActivatable> self(this);
    const engine::Ref<CreatureStack> target(activator);
    if (destroyOnActivate) DetachFromTiles();
    bool applied = false;
    AnimationBase* played = AnimationBase::GetAnimation(animation.get());
    if (played && sequence) {
        const engine::Ref<AnimationBase> playing(played);
        sequence->Play(played, target, activator ? activator->tile() : nullptr);
        while (playing && !playing->isFinished()) {
            // An event can stay current for several frames; applied keeps the applicators from
            // running again in each of them.
            if (!applied && !animationEvent.empty()) {
                const std::string* event = playing->currentEvent();
                if (event && *event == animationEvent) {
                    applied = true;
                    RunApplicators(sequence, target.get());
                }
            }
            co_yield engine::NextFrame{};
            // Must come first after the wait: the loop reads animationEvent, a member of an object
            // that may have been destroyed meanwhile.
            if (!self) co_return;
        }
    }
    // Catches the cases the loop did not: no animation or sequence, an empty event name, an event
    // that never came, or one raised only in the step that finished the animation.
    if (!applied) RunApplicators(sequence, target.get());
    if (destroyOnActivate) {
        applicators_.clear();
        applicatorsFound_ = false;
        engine::Destroy(object());
    }
    // Still runs on this object after Destroy, which takes effect at the end of the frame. The
    // target is null if the stack has gone.
    AfterActivate(target.get());
}

// ActivatableApplicator has a pure virtual Apply and cannot be created itself, so only its
// concrete kind HealingApplicator is registered.
void RegisterActivatableComponents() {
    engine::ComponentRegistry::Register<Activatable>("Activatable");
    engine::ComponentRegistry::Register<AnimatedActivatable>("AnimatedActivatable");
    engine::ComponentRegistry::Register<HealingApplicator>("HealingApplicator");
    engine::ComponentRegistry::Register<Chest>("Chest");
    engine::ComponentRegistry::Register<Loot>("Loot");
    engine::ComponentRegistry::Register<LootRandomEffect>("LootRandomEffect");
    engine::ComponentRegistry::Register<Trap>("Trap");
    engine::ComponentRegistry::Register<JungleTrap>("JungleTrap");
}

}  // namespace Kestrava
