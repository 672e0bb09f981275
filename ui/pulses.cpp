/*
 * Turns elapsed time into a triangle wave, bends it with an easing curve and writes the result to
 * a transform or an opacity. The position and rotation pulses share a base whose routine adds the
 * frame time and calls Refresh; it runs only after Start, while the pulse is shown and its object
 * is on. The scale and opacity pulses advance in Update instead and know no controller. Start has
 * to come first, as it fetches the curve and settles the origin or the opacity target.
 */
#include "ui/pulses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

namespace {

using engine::FrameTime;

engine::Vec3 Lerp(engine::Vec3 from, engine::Vec3 to, float k) { return from + (to - from) * k; }

}  // namespace

float PulsePhase(float elapsed, float period) {
    // Without a period the wave would divide 0 by 0; the pulse stands on its origin instead.
    if (!(period > 0) || !std::isfinite(elapsed)) return 0;
    const float cycle = 2 * period;
    // With period 2 the cycle is 4: elapsed 5 gives m = 1 and a phase of 0.5 on the way out,
    // elapsed 7 gives m = 3 and 0.5 on the way back. Because floor rounds down, elapsed -1 also
    // lands at m = 3.
    const float m = elapsed - cycle * std::floor(elapsed / cycle);
    // The clamp catches rounding that leaves m just outside the cycle, which would make the phase
    // negative.
    return (period - std::fabs(std::clamp(m, 0.0f, cycle) - period)) / period;
}

// The number may come from authored data, so its range is checked before the table is read. The
// null returned for a bad one is what EasePhase takes as "use the phase unchanged".
EasingFunc PulseEasing(EasingType easing, std::string_view owner) {
    const auto index = static_cast<std::int64_t>(easing);
    if (index >= 0 && index < static_cast<std::int64_t>(Easings::Count)) return Easings::Get(easing);
    engine::Log::Error(std::string(owner) + ": no easing numbered " + std::to_string(index) + "; the pulse is linear");
    return nullptr;
}

// The position and rotation pulses.

engine::Object* VisiblePulse::targetObject() const {
    engine::Object* t = target.get();
    return t ? t : object();
}

void VisiblePulse::Start() {
    easing_ = PulseEasing(easing, pulseName());
    if (!originSet_) {
        TakeOrigin();
        originTaken_ = true;
    }
    // Set before connecting, because the controller may call ControllerOpacityChanged from inside
    // Connect. If that call starts the routine, the animating_ test below keeps a second one from
    // starting.
    started_ = true;
    // The controller tells its opacity at once, which may hide the pulse before it ever moves.
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    if (visible_ && !animating_) StartAnimating();
}

void VisiblePulse::OnEnable() {
    // Switched on before Start, the pulse has neither curve nor origin yet; Start then sets it
    // going.
    if (started_ && visible_ && !animating_) StartAnimating();
}

void VisiblePulse::OnDisable() {
    // The engine ends the routine with the object; the pulse must know it to start again.
    StopAnimating();
}

void VisiblePulse::OnDestroy() {
    // Taken out without being told: a pulse going away starts nothing.
    opacityConnection_ = {};
}

void VisiblePulse::ControllerOpacityChanged(float value) {
    // Only crossing zero matters: 0.3 to 0.8 changes nothing, 0.3 to 0 stops the pulse. On an
    // inactive object just the flag changes, and OnEnable acts on it later.
    const bool shown = value > 0;
    if (shown == visible_) return;
    visible_ = shown;
    if (shown) {
        if (started_ && object()->activeInHierarchy() && !animating_) StartAnimating();
    } else {
        StopAnimating();
    }
}

// Callers test animating_ first; two routines at once would add each frame's time twice and double
// the speed.
void VisiblePulse::StartAnimating() {
    animating_ = true;
    routine_ = StartRoutine(Animate());
}

// Leaves elapsed_ alone, which is why the swing goes on from the same phase.
void VisiblePulse::StopAnimating() {
    if (!animating_) return;
    animating_ = false;
    StopRoutine(routine_);
    routine_ = {};
}

engine::Routine VisiblePulse::Animate() {
    // The frame in which the pulse starts adds no time.
    co_yield engine::NextFrame{};
    for (;;) {
        elapsed_ += FrameTime();
        Refresh();
        co_yield engine::NextFrame{};
    }
}

void PositionPulse::Fields(engine::FieldSet& f) {
    f("target", target)("offset", offset)("period", period)("easing", easing)("opacityController", opacityController);
}

engine::Vec3 PositionPulse::origin() const {
    return hasOrigin() ? origin_ : targetObject()->transform().localPosition();
}

// Before Start this keeps the target's own position from being taken; afterwards it replaces the
// base from the next Refresh on.
void PositionPulse::SetOrigin(engine::Vec3 value) {
    origin_ = value;
    originSet_ = true;
}

void PositionPulse::TakeOrigin() { origin_ = targetObject()->transform().localPosition(); }

void PositionPulse::Refresh() {
    // Not held within 0..1: a curve that overshoots carries the target past the offset.
    targetObject()->transform().SetLocalPosition(origin() + offset * phase());
}

void RotationPulse::Fields(engine::FieldSet& f) {
    f("target", target)("angleFrom", angleFrom)("angleTo", angleTo)("period", period)("easing", easing)(
        "opacityController", opacityController);
}

float RotationPulse::origin() const { return hasOrigin() ? origin_ : targetObject()->transform().localRotation(); }

void RotationPulse::SetOrigin(float degrees) {
    origin_ = degrees;
    originSet_ = true;
}

void RotationPulse::TakeOrigin() { origin_ = targetObject()->transform().localRotation(); }

float RotationPulse::AngleAt(float angleFrom, float angleTo, float k) {
    float d = angleTo - angleFrom;
    // Brings the difference into 0..360, and the next line turns more than 180 into a negative
    // turn. From 350 to 10, -340 becomes 20, so k = 0.5 gives 360; from 10 to 350, 340 becomes
    // -20, so k = 1 gives -10. Exactly 180 stays positive.
    d = std::clamp(d - 360 * std::floor(d / 360), 0.0f, 360.0f);
    if (d > 180) d -= 360;
    return angleFrom + d * std::clamp(k, 0.0f, 1.0f);
}

void RotationPulse::Refresh() {
    // Both angles are relative to the origin: with origin 90 and angles 0 to 20, the target swings
    // between 90 and 110.
    targetObject()->transform().SetLocalRotation(origin() + AngleAt(angleFrom, angleTo, phase()));
}

// The scale pulse.

void ScalePulse::Fields(engine::FieldSet& f) {
    f("target", target)("targetScale", targetScale)("period", period)("easing", easing);
}

engine::Object* ScalePulse::targetObject() const {
    engine::Object* t = target.get();
    return t ? t : object();
}

engine::Vec3 ScalePulse::origin() const { return originSet_ ? origin_ : targetObject()->transform().localScale(); }

void ScalePulse::SetOrigin(engine::Vec3 value) {
    origin_ = value;
    originSet_ = true;
}

void ScalePulse::Start() {
    easing_ = PulseEasing(easing, "ScalePulse");
    if (!originSet_) origin_ = targetObject()->transform().localScale();
    // Marked as set even when taken from the target; otherwise origin() would report the scale as
    // the pulse changes it.
    originSet_ = true;
}

void ScalePulse::Update() {
    elapsed_ += FrameTime();
    // Held within 0..1, so an overshooting curve stops at the target scale. From 1 to 1.5, k = 0.5
    // gives 1.25.
    const float k = std::clamp(EasePhase(easing_, PulsePhase(elapsed_, period)), 0.0f, 1.0f);
    targetObject()->transform().SetLocalScale(Lerp(origin_, targetScale, k));
}

// The opacity pulse.

void OpacityPulse::Fields(engine::FieldSet& f) {
    f("opaque", opaque)("startValue", startValue)("stopValue", stopValue)("period", period)("easing", easing);
}

void OpacityPulse::Start() {
    // The field holds a plain component, so its opacity interface is looked up once here. An empty
    // field is not logged; the pulse then keeps time without writing anything.
    auto* found = dynamic_cast<IVoOpaque*>(opaque.get());
    if (opaque && !found) engine::Log::Error("OpacityPulse on " + object()->name() + ": its opaque has no opacity");
    opaque_ = engine::Ref<IVoOpaque>(found);
    easing_ = PulseEasing(easing, "OpacityPulse");
}

void OpacityPulse::Update() {
    elapsed_ += FrameTime();
    const float u = PulsePhase(elapsed_, period);
    // The curve gets the two end values themselves and its result is not clamped, so it may
    // overshoot them. Without a curve, 0.2 to 0.8 at u = 0.5 gives 0.5.
    const float value = easing_ ? easing_(startValue, stopValue, u) : startValue + (stopValue - startValue) * u;
    if (IVoOpaque* target = opaque_.get()) target->SetOpacity(value);
}

}  // namespace VoTech
