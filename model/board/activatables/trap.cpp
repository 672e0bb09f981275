// Traps: a trap hurts the stack that steps on it and hands it an effect; a jungle trap is a covered tile that
// may hide one.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/activatables/activatable.h"
#include "model/board/board_looks.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

// Gives null for an empty alias or when no sound manager is there; Release and Play both accept
// that null, so callers need no checks.
std::shared_ptr<VoTech::VoSound> Request(const std::string& alias) {
    VoTech::VoSoundManager* sounds = alias.empty() ? nullptr : VoTech::VoSoundManager::current();
    return sounds ? sounds->RequestSound(alias) : nullptr;
}

// Takes the caller's own pointer and clears it even when the manager is already gone, so a second
// call does nothing.
void Release(std::shared_ptr<VoTech::VoSound>& sound) {
    if (!sound) return;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->ReleaseSound(sound);
    sound.reset();
}

void Play(const std::shared_ptr<VoTech::VoSound>& sound) {
    if (!sound) return;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->PlaySound(sound);
}

using engine::FrameTime;

}  // namespace

void Trap::Fields(engine::FieldSet& f) {
    Activatable::Fields(f);
    f("animation", animation)("animationEvent", animationEvent)("count", count)("damage", damage)("damageFactor",
                                                                                                  damageFactor);
    f("effect", effect)("friendlyFire", friendlyFire);
}

void Trap::ApplyTo(AnimationSequence* sequence, CreatureStack* activator) {
    if (!activator) return;
    // A damage range whose maximum is zero or less deals no hit at all, which leaves a trap that
    // only hands out its effect. `count` goes to both the damage and the effect.
    if (damage.maxValue > 0) activator->TakeActionDamage(nullptr, count, nullptr, damage, damageFactor, sequence);
    effect.Apply(activator, nullptr, count, sequence);
}

engine::Routine Trap::Activate(AnimationSequence* sequence, CreatureStack* activator) {
    // The owner's own stack leaves the trap untouched: this returns before the trap is detached,
    // so it stays in place for a later visitor. A trap without a player spares nobody.
    if (!friendlyFire && activator && player.get() && player.get() == activator->player()) co_return;
    const engine::Ref<Trap> self(this);
    const engine::Ref<CreatureStack> target(activator);
    DetachFromTiles();
    bool applied = false;
    AnimationBase* played = AnimationBase::GetAnimation(animation.get());
    if (played && sequence) {
        const engine::Ref<AnimationBase> playing(played);
        sequence->Play(played, target, activator ? activator->tile() : nullptr);
        // The Ref turns null if the animation is destroyed while the routine waits, which ends the
        // loop just as finishing does.
        while (playing && !playing->isFinished()) {
            // A named event times the hit to a moment within the animation; with no name the hit
            // waits until the animation is over.
            if (!animationEvent.empty()) {
                const std::string* event = playing->currentEvent();
                if (event && *event == animationEvent) {
                    applied = true;
                    ApplyTo(sequence, target.get());
                }
            }
            co_yield engine::NextFrame{};
            // A trap destroyed during its animation stops here, so the hit after the loop is not
            // made either.
            if (!self) co_return;
        }
    }
    // Covers every case where the event did not deliver the hit: no animation, no sequence, no
    // event name, or an animation that ended without the event being seen.
    if (!applied) ApplyTo(sequence, target.get());
    engine::Destroy(object());
}

void JungleTrap::Fields(engine::FieldSet& f) {
    Activatable::Fields(f);
    f("probability", probability)("damage", damage)("effect", effect)("_coverSprite", coverSprite)("_trapSprite",
                                                                                                   trapSprite);
    f("_trapSpriteClosed", trapSpriteClosed)("_particleEffect", particleEffect)("_wooshSound", wooshSound)(
        "_springSound", springSound);
}

void JungleTrap::Awake() {
    woosh_ = Request(wooshSound);
    spring_ = Request(springSound);
}

void JungleTrap::OnDestroy() {
    Release(woosh_);
    Release(spring_);
}

void JungleTrap::ApplyTo(AnimationSequence* sequence, CreatureStack* activator) {
    if (!activator) return;
    // The count and the damage factor are fixed at 1 here, where Trap takes both from its fields.
    if (damage.maxValue > 0) activator->TakeActionDamage(nullptr, 1, nullptr, damage, 1, sequence);
    // Like every other effect a trap hands out, only to a stack it can affect, with its chance to fail.
    effect.Apply(activator, nullptr, 1, nullptr);
}

engine::Routine JungleTrap::Activate(AnimationSequence* sequence, CreatureStack* activator) {
    const engine::Ref<JungleTrap> self(this);
    const engine::Ref<CreatureStack> target(activator);
    DetachFromTiles();
    // Decided once, before the cover fades, because the fade below already has to know whether to
    // reveal a trap. At 0 or less it is never a trap and at 1 or more it always is, with no draw;
    // at 0.3 it is one when the draw falls below 0.3.
    const bool isTrap = probability <= 0 ? false : probability >= 1 ? true : engine::Random::Value() < probability;
    Play(woosh_);
    IBoardLooks* looks = BoardLooks::current();
    if (looks) looks->StartDust(*this);

    // The cover fades out while the trap fades in: at t = 0.25 both stand at 0.5. The last frame
    // drawn has t below 0.5, so the trap's opacity is set to 1 separately afterwards.
    for (float t = 0; t < 0.5f; t += FrameTime()) {
        if (looks) {
            looks->SetCoverOpacity(*this, std::clamp(1 - 2 * t, 0.0f, 1.0f));
            if (isTrap) looks->SetTrapOpacity(*this, std::clamp(2 * t, 0.0f, 1.0f));
        }
        co_yield engine::NextFrame{};
        if (!self) co_return;
    }
    if (looks) looks->RemoveCover(*this);

    if (isTrap) {
        if (looks) looks->SetTrapOpacity(*this, 1);
        co_yield engine::WaitSeconds{0.5f};
        if (!self) co_return;
        Play(spring_);
        if (looks) looks->ShutTrap(*this);
        // The hit comes after the half-second fade and another half second of waiting. The stack
        // may have been destroyed by then; `target` gives null in that case and ApplyTo returns.
        ApplyTo(sequence, target.get());
        co_yield engine::WaitSeconds{0.5f};
        if (!self) co_return;
        // Opacity stays between 1 and 0 as `left` runs down from 0.5, and the loop stops before
        // drawing 0, which is set after it.
        for (float left = 0.5f; left > 0; left -= FrameTime()) {
            if (looks) looks->SetTrapOpacity(*this, std::clamp(2 * left, 0.0f, 1.0f));
            co_yield engine::NextFrame{};
            if (!self) co_return;
        }
        if (looks) looks->SetTrapOpacity(*this, 0);
    }
    while (self && looks && looks->dustAlive(*this)) co_yield engine::NextFrame{};
    // The object outlives its cover and trap until the dust has died, since the looks are asked
    // about the dust through this component. The loop also ends when the trap itself is gone,
    // hence the second test of `self`.
    if (self) engine::Destroy(object());
}

}  // namespace Kestrava
