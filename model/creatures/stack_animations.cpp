// Animations placed at a stack, played under a condition, and the colour pulse.
#include "model/creatures/stack_animations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "render/sprites/sprite.h"

namespace Kestrava {
namespace {

// Two wrappers and a colour effect for animation sequences. CreatureStackAnimation loads another
// animation, places it at the target and mirrors it for its owner; ConditionalAnimation forwards
// to another animation only if its condition holds. Both get their owner and target before Play,
// load the wrapped animation on demand and destroy it only if it is their own copy. When there is
// nothing to play they report themselves finished, so a sequence waiting on them can go on.
// ColorPulseAnimation runs a routine that blends a sprite's colour to another and back through
// HsbColor. This helper treats lengths under 0.00001 as zero.
bool IsZero(engine::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

// A tile whose stack is dead is handled like an empty one.
CreatureStack* LivingStackOn(FieldTile* tile) {
    CreatureStack* stack = tile ? tile->creature.get() : nullptr;
    return stack && !stack->isDead ? stack : nullptr;
}

}  // namespace

// CreatureStackAnimation.

void CreatureStackAnimation::Fields(engine::FieldSet& f) {
    f("location", location)("orientation", orientation)("preserveZ", preserveZ)("zOffset", zOffset)(
        "animation", animation)("scaleWithTarget", scaleWithTarget);
}

AnimationBase* CreatureStackAnimation::loadedAnimation() {
    // An animation that was not found is looked up again on the next call; a found one is reused.
    if (AnimationBase* loaded = loadedAnimation_.get()) return loaded;
    loadedAnimation_ = AnimationBase::GetAnimation(animation.get(), loadedIsCopy_);
    return loadedAnimation_.get();
}

void CreatureStackAnimation::OnDestroy() {
    // An animation that is not a copy belongs to someone else and is left alone.
    if (AnimationBase* instance = loadedAnimation_.get(); instance && loadedIsCopy_)
        engine::Destroy(instance->object());
}

bool CreatureStackAnimation::Missing() {
    if (loadedAnimation() && target) return false;
    engine::Log::Error("stack animation " + object()->name() +
                       (loadedAnimation() ? ": no target tile" : ": no animation to play"));
    return true;
}

void CreatureStackAnimation::CaptureScale(AnimationBase* instance) {
    // Captured once, while the recorded scale is still zero. SetOwner mirrors from this record, so
    // a second call for a left-looking creature turns x = 1 into -1 again instead of flipping -1
    // back to 1.
    if (IsZero(loadedAnimationScale_)) loadedAnimationScale_ = instance->transform().localScale();
}

bool CreatureStackAnimation::isFinished() {
    AnimationBase* instance = loadedAnimation_.get();
    // played_ is true when Play found something missing, which makes the failed animation count as
    // finished.
    return played_ || !instance || instance->isFinished();
}

const std::string* CreatureStackAnimation::currentEvent() {
    AnimationBase* instance = played_ ? nullptr : loadedAnimation_.get();
    return instance ? instance->currentEvent() : nullptr;
}

void CreatureStackAnimation::CollectEvents(std::vector<std::string>& events) {
    if (AnimationBase* instance = played_ ? nullptr : loadedAnimation_.get()) instance->CollectEvents(events);
}

void CreatureStackAnimation::SetAnimationSequence(AnimationSequence* sequence) {
    if (AnimationBase* instance = loadedAnimation()) instance->SetAnimationSequence(sequence);
}

void CreatureStackAnimation::ReleaseAnimationSequence(AnimationSequence* sequence) {
    // Uses the stored reference directly, so that releasing never loads an animation.
    if (AnimationBase* instance = loadedAnimation_.get()) instance->ReleaseAnimationSequence(sequence);
}

void CreatureStackAnimation::SetOwner(engine::Ref<CreatureStack> stack) {
    AnimationBase::SetOwner(stack);
    AnimationBase* instance = loadedAnimation();
    if (!instance) return;
    instance->SetOwner(stack);
    CreatureStack* acting = stack.get();
    if (orientation != CreatureStackAnimationOrientation::AsOwner || !acting) return;
    CaptureScale(instance);
    engine::Vec3 scale = loadedAnimationScale_;
    const Creature* creature = acting->creature();
    // The x scale is negated for a creature looking left, unless scaleWithTarget is set, in which
    // case the recorded scale is applied unmirrored.
    if (creature && creature->isLookingLeft() && !scaleWithTarget) scale.x = -scale.x;
    instance->transform().SetLocalScale(scale);
}

void CreatureStackAnimation::SetTarget(engine::Ref<FieldTile> tile) {
    AnimationBase::SetTarget(tile);
    AnimationBase* instance = loadedAnimation();
    if (!instance) return;
    instance->SetTarget(tile);
    FieldTile* at = tile.get();
    if (!at) return;
    CreatureStack* standing = LivingStackOn(at);
    const Creature* creature = standing ? standing->creature() : nullptr;
    // A living stack is followed at its creature's object, or at its own object when it has none;
    // otherwise the tile's object is the anchor.
    const engine::Object* anchor = standing ? standing->creatureObject() : at->object();
    if (!anchor) anchor = standing->object();
    const engine::Vec3 p = anchor->transform().position();
    float y = p.y;
    float z = p.z;
    if (!standing) {
        // An empty tile takes the depth of its row from the field, while a living stack keeps the
        // depth of its anchor.
        if (const Field* field = at->field.get()) z = field->GetZForY(y);
    }
    // Top adds the creature's height: an anchor at y = 2 with a visualHeight of 1.5 puts the
    // animation at 3.5. Without a living creature it stays at the anchor's height.
    if (location == CreatureStackAnimationLocation::Top && creature) y += creature->visualHeight;
    // preserveZ keeps the animation's present depth and ignores zOffset; otherwise a depth of 4
    // with an offset of -0.5 becomes 3.5.
    z = preserveZ ? instance->transform().position().z : z + zOffset;
    instance->transform().SetPosition({p.x, y, z});
    // A target-facing turn is not defined: the scale is recorded and the animation keeps it.
    if (orientation == CreatureStackAnimationOrientation::AsTarget && standing) CaptureScale(instance);
}

void CreatureStackAnimation::Play() {
    // Evaluated anew on each Play, so a failure is forgotten once the animation and the target are
    // there.
    played_ = Missing();
    if (!played_) loadedAnimation()->Play();
}

void CreatureStackAnimation::Stop() {
    if (AnimationBase* instance = loadedAnimation_.get()) instance->Stop();
}

// ConditionalAnimation.

void ConditionalAnimation::Fields(engine::FieldSet& f) { f("animationReference", animationReference); }

bool ConditionalAnimation::condition() {
    // The answer is worked out on the first request and then reused. Whatever ResolveCondition
    // reads, such as the target, must be in place before anything calls Active.
    if (!condition_) condition_ = ResolveCondition();
    return *condition_;
}

AnimationBase* ConditionalAnimation::loadedAnimation() {
    if (!animationLoaded_) {
        // Set before the attempt, so a missing animation is looked up and logged once, not on each
        // query.
        animationLoaded_ = true;
        animation_ = AnimationBase::GetAnimation(animationReference.get(), animationIsCopy_);
        if (!animation_) engine::Log::Error("conditional animation " + object()->name() + ": no animation to play");
    }
    return animation_.get();
}

void ConditionalAnimation::OnDestroy() {
    if (AnimationBase* instance = animation_.get(); instance && animationIsCopy_) engine::Destroy(instance->object());
}

AnimationBase* ConditionalAnimation::Active() { return condition() ? loadedAnimation() : nullptr; }

// Gives the wrapped animation what has arrived so far. It serves the case where only the owner or
// only the target was set, since the setters wait for both.
void ConditionalAnimation::HandOver(AnimationBase* instance) {
    if (flags_ == HandedOver) return;
    if (flags_ & OwnerSet) instance->SetOwner(owner);
    if (flags_ & TargetSet) instance->SetTarget(target);
    flags_ = HandedOver;
}

bool ConditionalAnimation::isFinished() {
    AnimationBase* instance = Active();
    return !instance || instance->isFinished();
}

const std::string* ConditionalAnimation::currentEvent() {
    AnimationBase* instance = Active();
    return instance ? instance->currentEvent() : nullptr;
}

void ConditionalAnimation::CollectEvents(std::vector<std::string>& events) {
    if (AnimationBase* instance = Active()) instance->CollectEvents(events);
}

void ConditionalAnimation::SetOwner(engine::Ref<CreatureStack> stack) {
    owner = stack;
    flags_ |= OwnerSet;
    // The owner or the target may come first; whichever comes second passes both on, owner before
    // target. Waiting also lets the condition see the target when it is first asked.
    if (flags_ != (OwnerSet | TargetSet)) return;
    flags_ = HandedOver;
    if (AnimationBase* instance = Active()) {
        instance->SetOwner(owner);
        instance->SetTarget(target);
    }
}

void ConditionalAnimation::SetTarget(engine::Ref<FieldTile> tile) {
    target = tile;
    flags_ |= TargetSet;
    if (flags_ != (OwnerSet | TargetSet)) return;
    flags_ = HandedOver;
    if (AnimationBase* instance = Active()) {
        instance->SetOwner(owner);
        instance->SetTarget(target);
    }
}

void ConditionalAnimation::SetAnimationSequence(AnimationSequence* sequence) {
    AnimationBase* instance = Active();
    if (!instance) return;
    HandOver(instance);
    instance->SetAnimationSequence(sequence);
}

void ConditionalAnimation::Play() {
    AnimationBase* instance = Active();
    if (!instance) return;
    // The owner and target must reach the wrapped animation before it starts, as its placement can
    // depend on them.
    HandOver(instance);
    instance->Play();
}

void ConditionalAnimation::ReleaseAnimationSequence(AnimationSequence* sequence) {
    if (AnimationBase* instance = Active()) instance->ReleaseAnimationSequence(sequence);
}

void ConditionalAnimation::Stop() {
    if (AnimationBase* instance = Active()) instance->Stop();
}

bool TargetIsShooterConditionalAnimation::ResolveCondition() {
    // No target, no stack on the tile or no creature all give false, so the animation is then
    // skipped.
    CreatureStack* stack = target ? target->creature.get() : nullptr;
    const Creature* creature = stack ? stack->creature() : nullptr;
    return creature && creature->isShooter;
}

// ColorPulseAnimation.

ColorPulseAnimation::ColorPulseAnimation() {
    // Registered under a name so that Play can start the routine and Stop can end it by that same
    // name.
    RegisterRoutine(AnimateRoutine, [this] { return Animate(); });
}

void ColorPulseAnimation::Fields(engine::FieldSet& f) {
    f("sprite", sprite)("pulseColor", pulseColor)("time", time)("finishEvent", finishEvent);
}

void ColorPulseAnimation::Finish() {
    // An empty finishEvent leaves no current event, rather than one with an empty name.
    if (finishEvent.empty()) {
        currentEvent_.reset();
    } else {
        currentEvent_ = finishEvent;
    }
    isFinished_ = true;
    isPlaying_ = false;
}

void ColorPulseAnimation::Play() {
    currentEvent_.reset();
    isFinished_ = false;
    // A running pulse is stopped first, which puts the original colour back. Otherwise Animate
    // would record the half-tinted colour as the original and the sprite would keep it.
    if (isPlaying_) Stop();
    if (!sprite) {
        engine::Log::Error("colour pulse " + object()->name() + ": no sprite to tint");
        // Finishing at once still raises the finish event, so whoever waits for it is not held up
        // by a missing sprite.
        Finish();
        return;
    }
    StartRoutine(AnimateRoutine);
}

void ColorPulseAnimation::Stop() {
    // The guard keeps a pulse that is not running from writing a stale colour over the sprite.
    // Stopping neither marks the pulse finished nor raises its event.
    if (!isPlaying_) return;
    StopRoutine(AnimateRoutine);
    isPlaying_ = false;
    if (VoTech::VoSprite* s = sprite.get()) s->SetColor(originalColor_);
}

engine::Routine ColorPulseAnimation::Animate() {
    isPlaying_ = true;
    originalColor_ = sprite->color();
    const HsbColor from = HsbColor::FromRgb(originalColor_);
    const HsbColor to = HsbColor::FromRgb(pulseColor);
    for (int half = 0; half < 2; ++half) {
        // With a time of zero or less both loops are skipped, so the division by time below is
        // never reached and the pulse finishes at once.
        float remaining = time * 0.5f;
        while (remaining > 0) {
            VoTech::VoSprite* s = sprite.get();
            // The sprite can vanish between frames, so it is fetched again in each one; without it
            // the loops end early and Finish still runs.
            if (!s) break;
            // t falls from 1 to 0 in each half. With time = 1, remaining = 0.25 gives t = 0.5,
            // midway. The first half therefore starts at the original colour and nears pulseColor,
            // and the second goes back.
            const float t = 2 * remaining / time;
            s->SetColor((half == 0 ? HsbColor::Lerp(to, from, t) : HsbColor::Lerp(from, to, t)).ToRgb());
            co_yield engine::NextFrame{};
            remaining -= engine::Engine::current().time().deltaTime;
        }
    }
    // The last step of the loop stops short of t = 0, and the trip through HSB can round, so the
    // exact colour is written back.
    if (VoTech::VoSprite* s = sprite.get()) s->SetColor(originalColor_);
    Finish();
}

// HsbColor.

HsbColor HsbColor::FromRgb(engine::Color c) {
    // Hue is scaled to 0..1 around the colour circle and brightness is the largest channel. For
    // (1, 0, 0.5) the range is 1 and h is -0.5, wrapped to 5.5, so the hue is 5.5 / 6, about
    // 0.917.
    const float maximum = std::max({c.r, c.g, c.b});
    const float minimum = std::min({c.r, c.g, c.b});
    const float range = maximum - minimum;
    HsbColor out;
    out.a = c.a;
    out.b = maximum;
    // Black would divide by zero, so its saturation is set to 0.
    out.s = maximum > 0 ? range / maximum : 0;
    // Greys have no hue; the field keeps its initial value, and Lerp does not rely on it.
    if (range > 0) {
        float h;
        if (maximum == c.r) {
            h = (c.g - c.b) / range;
            if (h < 0) h += 6;
        } else if (maximum == c.g) {
            h = 2 + (c.b - c.r) / range;
        } else {
            h = 4 + (c.r - c.g) / range;
        }
        out.h = h / 6;
    }
    return out;
}

engine::Color HsbColor::ToRgb() const {
    if (s <= 0) return {b, b, b, a};
    // The whole part of the hue is dropped, so hues outside 0..1 wrap around. With h = 0.5, s = 1
    // and b = 1 the sector is 3 and f is 0, which gives (0, 1, 1).
    const float sector = (h - std::floor(h)) * 6;
    // For a tiny negative hue the subtraction can round up to exactly 1, making the sector 6; the
    // remainder brings it back to 0.
    const int i = static_cast<int>(std::floor(sector)) % 6;
    const float f = sector - std::floor(sector);
    const float p = b * (1 - s);
    const float q = b * (1 - s * f);
    const float t = b * (1 - s * (1 - f));
    switch (i) {
        case 0: return {b, t, p, a};
        case 1: return {q, b, p, a};
        case 2: return {p, b, t, a};
        case 3: return {p, q, b, a};
        case 4: return {t, p, b, a};
        default: return {b, p, q, a};
    }
}

HsbColor HsbColor::Lerp(HsbColor x, HsbColor y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    HsbColor out;
    out.b = x.b + (y.b - x.b) * t;
    out.a = x.a + (y.a - x.a) * t;
    // Black carries no usable hue or saturation, so the other colour's are taken whole and only
    // brightness and alpha are blended. This keeps a fade from black from passing through
    // unrelated tints.
    if (x.b == 0) {
        out.h = y.h;
        out.s = y.s;
    } else if (y.b == 0) {
        out.h = x.h;
        out.s = x.s;
    } else {
        out.s = x.s + (y.s - x.s) * t;
        // A grey end has no hue of its own, so the hue of the coloured end holds for the whole
        // blend.
        if (x.s == 0) {
            out.h = y.h;
        } else if (y.s == 0) {
            out.h = x.h;
        } else {
            float delta = y.h - x.h;
            // Takes the shorter way round the circle. From 0.9 to 0.1 the delta of -0.8 becomes
            // 0.2; at t = 0.75 the hue is 1.05, which the floor below wraps to 0.05.
            if (delta > 0.5f) delta -= 1;
            if (delta < -0.5f) delta += 1;
            out.h = x.h + delta * t;
            out.h -= std::floor(out.h);
        }
    }
    return out;
}

}  // namespace Kestrava
