// The creature's playback: what it plays, which way it faces, how it fades and how its body lies. The
// creatures' looks draw it on the creature's picture.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/extensions.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/animation/animation_base.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_looks.h"

namespace Kestrava {

bool Creature::hasOpacity() const {
    const ICreatureLooks* looks = CreatureLooks::current();
    return looks && looks->hasOpacity(*this);
}

float Creature::opacity() const {
    const ICreatureLooks* looks = CreatureLooks::current();
    return looks ? looks->opacity(*this) : 0;
}

void Creature::SetPictureOpacity(float value) {
    if (ICreatureLooks* looks = CreatureLooks::current()) looks->SetOpacity(*this, value);
}

// Searched from the back, so the last of several entries with the same name wins: rates 10 and
// then 12 for one name give 12. The 0 for an unlisted name means that the bundle's rate stays.
float Creature::AnimationFps(std::string_view name) const {
    for (auto it = spriteAnimationProperties.rbegin(); it != spriteAnimationProperties.rend(); ++it)
        if (it->name == name) return it->fps;
    return 0;
}

void Creature::ReleaseCurrent(bool stop) {
    // The members are cleared before the animation is stopped, so nothing that the stop sets off
    // finds it still current. The finish callback is dropped without being run.
    IAnimation* current = currentAnimation_.get();
    const bool copy = currentIsCopy_;
    currentAnimation_.reset();
    currentIsCopy_ = false;
    currentAnimationFinished_ = nullptr;
    if (!current) return;
    // A replaced animation of the creature's own is stopped too, so that it does not play on unseen.
    if (stop || dynamic_cast<AnimationBase*>(current)) current->Stop();
    VoTech::Extensions::Release(current);
    // A copy made for this one play belongs to the creature, so its whole object goes with it.
    if (copy)
        if (auto* component = dynamic_cast<AnimationBase*>(current)) engine::Destroy(component->object());
}

IAnimation* Creature::SetAction(std::string_view actionName) {
    return SetAction(
        actionName, [this] { SetIdle(); }, 0);
}

IAnimation* Creature::SetAction(std::string_view actionName, std::function<void()> finished, float customFps) {
    isIdle_ = false;
    ReleaseCurrent(false);
    waitForRareTime_ = 0;
    IAnimation* animation = nullptr;
    bool copy = false;
    // A custom animation hides the picture's animation of the same name, even when no playable
    // instance of it can be had.
    if (auto custom = customAnimations_.find(actionName); custom != customAnimations_.end()) {
        if (AnimationBase* played = AnimationBase::GetAnimation(custom->second.get(), copy)) {
            CreatureStack* holder = stack_.get();
            played->SetOwner(holder);
            played->SetTarget(holder ? holder->tile() : nullptr);
            animation = played;
        }
    } else if (ICreatureLooks* looks = CreatureLooks::current(); looks && !actionName.empty()) {
        // A name the picture lacks plays nothing (the picture stays as it is).
        animation = looks->PlayAction(*this, actionName, customFps > 0 ? customFps : AnimationFps(actionName));
    }
    // On failure the previous action is already released and `finished` will not run, so a caller
    // that depends on it must handle null, as SetDead does.
    if (!animation) return nullptr;
    // The looks return an auto-released play, so the creature takes its own reference, which
    // ReleaseCurrent gives back.
    VoTech::Extensions::Retain(animation);
    currentAnimation_ = animation;
    currentIsCopy_ = copy;
    animation->Play();
    currentAnimationFinished_ = std::move(finished);
    return animation;
}

// There is no finish callback, so when the walk's play ends Update merely lets it go, and the
// creature idles only after a later SetIdle. A moveFps above 0 goes before the rate listed for the
// name.
IAnimation* Creature::SetMoving() { return SetAction(moveAnimation, nullptr, moveFps); }

IAnimation* Creature::SetDamaged() { return SetAction(damagedAnimation); }

IAnimation* Creature::SetDead() {
    if (deathSound_) VoTech::VoSoundManager::current()->PlaySound(deathSound_);
    IAnimation* death = SetAction(
        deathAnimation, [this] { ConfigureDeadVisual(); }, 0);
    // Without a death animation the body takes its dead look at once.
    if (!death) ConfigureDeadVisual();
    return death;
}

void Creature::SetAlive() {
    // Death may have lowered visibleOpacity_, so it is restored before SetVisible uses it. The
    // picture is also set directly, because SetVisible returns at once for a creature that is
    // already visible.
    visibleOpacity_ = startOpacity_;
    SetPictureOpacity(startOpacity_);
    SetVisible(true);
    SetIdle();
}

namespace {

// How often the rare idle plays come depends on the time that passes, not on the battle's turns, so their
// pauses draw from a stream of their own and leave the battle's draws alone however long the frames last.
engine::RandomStream& RareIdleStream() {
    static engine::RandomStream stream("creature rare idle");
    return stream;
}

}  // namespace

void Creature::SetIdle() {
    // Repeated calls do not restart the loop. Code that wants a restart clears isIdle_ first.
    if (isIdle_) return;
    isIdle_ = true;
    ReleaseCurrent(true);
    waitForRareTime_ = 0;
    const std::string& idle = currentIdleAnimation_.empty() ? idleAnimation : currentIdleAnimation_;
    if (ICreatureLooks* looks = CreatureLooks::current()) looks->PlayLoop(*this, idle, AnimationFps(idle));
    if (!rareAnimation.empty()) {
        const float interval = rareInterval > 0 ? rareInterval : DefaultRareInterval;
        // Spreads the pause evenly around the interval: with 10 seconds and a rareDelta of 0.3,
        // draws of 0, 0.5 and 1 give 7, 10 and 13 seconds. A result of 0 or less means no rare
        // play this time, since Update counts down only values above 0.
        waitForRareTime_ = interval * (1 + rareDelta * (2 * RareIdleStream().Value() - 1));
    }
}

void Creature::SetIdleAnimation(std::string animation) {
    const bool changed = animation != currentIdleAnimation_;
    currentIdleAnimation_ = std::move(animation);
    // During an action the new name is just stored, and the next SetIdle picks it up.
    if (changed && isIdle_) {
        isIdle_ = false;
        SetIdle();
    }
}

void Creature::PlayRare() {
    ICreatureLooks* looks = CreatureLooks::current();
    if (!looks || rareAnimation.empty()) return;
    // The listener goes with this play: an action or another idle play replaces it.
    looks->PlayOnce(*this, rareAnimation, [this] {
        // isIdle_ stays true during the rare play, so a SetIdle in the meantime does not cut it
        // off. Clearing it here lets SetIdle start the loop again and draw the next pause.
        if (!isIdle_) return;
        isIdle_ = false;
        SetIdle();
    });
}

void Creature::Update() {
    if (waitForRareTime_ > 0) {
        waitForRareTime_ -= engine::Engine::current().time().deltaTime;
        if (waitForRareTime_ <= 0) {
            waitForRareTime_ = 0;
            PlayRare();
        }
    }
    if (!currentAnimation_.assigned()) return;
    IAnimation* current = currentAnimation_.get();
    // An animation that was assigned but no longer exists counts as finished, so its callback
    // still runs.
    if (current && !current->isFinished()) return;
    // The callback is moved out first because ReleaseCurrent clears it, and run last because it
    // may start a new play, which must not be released here.
    std::function<void()> finished = std::move(currentAnimationFinished_);
    ReleaseCurrent(false);
    if (finished) finished();
}

void Creature::Look(bool left) {
    // A fixed creature ignores the requested direction and faces by its player's side.
    if (fixedOrientation) {
        CreatureStack* holder = stack_.get();
        IBattlePlayer* side = holder ? holder->player() : nullptr;
        left = side && side->onRightSide();
    }
    if (left == lookLeft_) return;
    lookLeft_ = left;
    if (ICreatureLooks* looks = CreatureLooks::current()) looks->Mirror(*this);
}

void Creature::LookDefault() {
    CreatureStack* holder = stack_.get();
    IBattlePlayer* side = holder ? holder->player() : nullptr;
    Look(side && side->onRightSide());
}

void Creature::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // A fade still running would go on lowering the opacity that is set below, so it is stopped
    // first.
    if (animatingInvisible_) {
        StopRoutine(fadeOut_);
        animatingInvisible_ = false;
    }
    SetPictureOpacity(visible ? visibleOpacity_ : 0);
}

void Creature::MakeInvisible(bool animate) {
    if (visible_) {
        // The creature counts as invisible from the start of the fade, not from its end.
        visible_ = false;
        if (animate) fadeOut_ = StartRoutine(AnimateInvisible());
        else SetPictureOpacity(0);
        return;
    }
    // A call without animation cuts a running fade short; one with animation lets it go on.
    if (!animate && animatingInvisible_) {
        StopRoutine(fadeOut_);
        animatingInvisible_ = false;
        SetPictureOpacity(0);
    }
}

engine::Routine Creature::AnimateInvisible() {
    animatingInvisible_ = true;
    while (hasOpacity()) {
        if (opacity() <= 0) break;
        co_yield engine::NextFrame{};
        // Opacity falls by 1 per second, so a body at 0.5 is gone after half a second. The picture
        // may have vanished during the wait, hence the new check.
        if (hasOpacity()) SetPictureOpacity(opacity() - engine::Engine::current().time().deltaTime);
    }
    animatingInvisible_ = false;
}

void Creature::ConfigureDeadVisual() {
    if (hasOpacity()) {
        // A body already fainter than DeadOpacity keeps its opacity. The value is remembered so
        // that hiding and showing the body brings back its dead look.
        visibleOpacity_ = std::min(opacity(), DeadOpacity);
        SetPictureOpacity(visibleOpacity_);
    }
    // The depth changes even for a body without opacity.
    SetZ(DeadZ);
}

void Creature::SetZ(float z) {
    engine::Transform& t = object()->transform();
    const engine::Vec3 p = t.position();
    t.SetPosition({p.x, p.y, z});
}

}  // namespace Kestrava
