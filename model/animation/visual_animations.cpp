// Fades, pulses and shakes.
#include "model/animation/visual_animations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controllable.h"

namespace Kestrava {
namespace {

using engine::FrameTime;

// x wrapped into 0..m.
float Repeat(float x, float m) { return std::clamp(x - std::floor(x / m) * m, 0.0f, m); }
// x bounced between 0 and l.
float PingPong(float x, float l) { return l - std::abs(Repeat(x, 2 * l) - l); }

}  // namespace

void OpacityAnimation::Fields(engine::FieldSet& f) {
    TimedAnimation::Fields(f);
    f("opaque", opaque)("targetOpacity", targetOpacity)("time", time);
}

// Yields null both when the component is gone and when it has no opacity interface, so callers
// need one check for either case.
VoTech::IVoOpaque* OpacityAnimation::Opaque() const { return dynamic_cast<VoTech::IVoOpaque*>(opaque.get()); }

engine::Routine OpacityAnimation::Animate() {
    VoTech::IVoOpaque* target = Opaque();
    if (!target) {
        // With nothing to fade the play still ends with its event, so a sequence waiting for it is
        // not held up.
        Finish();
        co_return;
    }
    SetPlaying();
    const float start = target->opacity();
    // t counts down, so t / time is the share of the start value still left: fading from 1 to 0
    // over 2 seconds, t = 0.5 gives 0.25. A time of 0 skips the loop, and with it the division,
    // and the target is set at once.
    for (float t = time; t > 0; t -= FrameTime()) {
        // Looked up again in each step because the component may go away while the routine waits
        // for the next frame.
        if (VoTech::IVoOpaque* o = Opaque())
            o->SetOpacity(targetOpacity + (start - targetOpacity) * std::clamp(t / time, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    // The last step in the loop still has t above 0, so the exact target is set here.
    if (VoTech::IVoOpaque* o = Opaque()) o->SetOpacity(targetOpacity);
    Finish();
}

void ScalePulseAnimation::Fields(engine::FieldSet& f) {
    TimedAnimation::Fields(f);
    f("targetTransform", targetTransform)("scale", scale)("time", time);
}

void ScalePulseAnimation::SetScale(engine::Vec3 value) const {
    if (engine::Object* o = targetTransform.get()) o->transform().SetLocalScale(value);
}

engine::Routine ScalePulseAnimation::Animate() {
    SetPlaying();
    // Must be read before the first SetScale, since both the way back and Restore rely on it.
    if (engine::Object* o = targetTransform.get()) originalScale_ = o->transform().localScale();
    const float half = time * 0.5f;
    for (float t = half; t > 0; t -= FrameTime()) {
        // The weight falls from 1 to 0 over half the time: from scale 1 to 2 with time 1, t starts
        // at 0.5 and gives 1, and t = 0.25 gives 1.5. The second loop swaps the two ends.
        SetScale(scale + (originalScale_ - scale) * std::clamp(2 * t / time, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    for (float t = half; t > 0; t -= FrameTime()) {
        SetScale(originalScale_ + (scale - originalScale_) * std::clamp(2 * t / time, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    SetScale(originalScale_);
    Finish();
}

void ScalePulseAnimation::Restore() { SetScale(originalScale_); }

void ShakeAnimation::Fields(engine::FieldSet& f) {
    TimedAnimation::Fields(f);
    f("targetTransform", targetTransform)("angle", angle)("times", times)("timePerShake", timePerShake);
}

float ShakeAnimation::Swing(float t, float period) {
    const float quarter = period * 0.25f;
    // The quarter shift makes the swing start at its middle. With period 4 the quarter is 1: t = 0
    // bounces to 1 and gives 0, t = 1 to 2 and gives 1, t = 3 to 0 and gives -1. The period must
    // be above 0.
    return PingPong(t + quarter, period * 0.5f) / quarter - 1;
}

void ShakeAnimation::SetRotation(float degrees) const {
    engine::Object* o = targetTransform.get();
    if (!o) return;
    engine::Transform& t = o->transform();
    // The wanted angle is in world terms, so the parents' share is taken off: with rotation 40 and
    // local 10 the parent adds 30, and asking for 45 sets local 15.
    const float parent = t.rotation() - t.localRotation();
    t.SetLocalRotation(degrees - parent);
}

engine::Routine ShakeAnimation::Animate() {
    SetPlaying();
    if (engine::Object* o = targetTransform.get()) originalRotation_ = o->transform().rotation();
    for (std::int32_t shake = 0; shake < times; ++shake) {
        // Each shake starts again at 0, so time overshot by the last frame is not carried over.
        // With timePerShake 0 the body never runs, which keeps Swing from dividing by zero.
        for (float t = 0; t < timePerShake; t += FrameTime()) {
            SetRotation(originalRotation_ + angle * Swing(t, timePerShake));
            co_yield engine::NextFrame{};
        }
    }
    SetRotation(originalRotation_);
    Finish();
}

void ShakeAnimation::Restore() { SetRotation(originalRotation_); }

}  // namespace Kestrava
