// Pulses: components that swing a value of an object back and forth along an easing curve, `period` seconds
// out and `period` seconds back.
// - PositionPulse moves its target from its origin by up to `offset` (a curve that overshoots moves past it);
// - RotationPulse turns its target between `angleFrom` and `angleTo` degrees, the short way round;
// - ScalePulse grows its target's scale from its origin to `targetScale`, never past it;
// - OpacityPulse swings the opacity of anything with one between `startValue` and `stopValue`.
// The position and rotation pulses animate only while their opacity controller (when they have one) shows
// them; hidden, they stop where they are and go on from there when shown again. The origin is the target's
// own value when the pulse starts, unless someone sets it first (the tutorial's arrow moves it).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/easings.h"
#include "render/opacity/opacity_controllable.h"

namespace VoTech {

class VoOpacityController;

// The pulses' triangle wave: 0 at the start of each cycle, 1 after `period` seconds, 0 again after twice that.
// A period of 0 or less (or not a number) has no swing: 0.
float PulsePhase(float elapsed, float period);
// The curve an authored easing names; a number outside the table is logged for `owner` and gives none (the
// phase is then used as it is).
EasingFunc PulseEasing(EasingType easing, std::string_view owner);
// The eased phase: easing(0, 1, u), or u without a curve.
inline float EasePhase(EasingFunc easing, float u) { return easing ? easing(0, 1, u) : u; }

// What the position and rotation pulses share: the routine that advances the phase while the pulse is shown,
// the origin, and the opacity controller that shows and hides it.
class VisiblePulse : public engine::Component, public IVoOpacityControllable {
public:
    void Start() override;
    // Switching the object off stops the routine; switched on again, a shown pulse goes on.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override;

    // Applies the current phase to the target at once.
    virtual void Refresh() = 0;

    float elapsed() const { return elapsed_; }
    bool visible() const { return visible_; }
    bool animating() const { return animating_; }
    bool originSet() const { return originSet_; }

    engine::Ref<engine::Object> target;
    float period = 1;
    EasingType easing = EasingType::linear;
    engine::Ref<VoOpacityController> opacityController;

protected:
    engine::Object* targetObject() const;
    // The eased phase now.
    float phase() const { return EasePhase(easing_, PulsePhase(elapsed_, period)); }
    virtual void TakeOrigin() = 0;
    virtual std::string_view pulseName() const = 0;
    // An origin was set, or taken from the target as the pulse started.
    bool hasOrigin() const { return originSet_ || originTaken_; }

    bool originSet_ = false;
    bool originTaken_ = false;

private:
    engine::Routine Animate();
    void StartAnimating();
    void StopAnimating();

    float elapsed_ = 0;
    EasingFunc easing_ = nullptr;
    bool started_ = false;
    bool visible_ = true;
    bool animating_ = false;
    engine::WaitHandle routine_;
    engine::Connection opacityConnection_;
};

class PositionPulse final : public VisiblePulse {
public:
    void Fields(engine::FieldSet& f) override;

    // The base point: the one set, or the target's local position as the pulse started (before that, the
    // target's local position now).
    engine::Vec3 origin() const;
    void SetOrigin(engine::Vec3 value);
    void Refresh() override;

    engine::Vec3 offset{0, 0, 0};

protected:
    void TakeOrigin() override;
    std::string_view pulseName() const override { return "PositionPulse"; }

private:
    engine::Vec3 origin_{0, 0, 0};
};

class RotationPulse final : public VisiblePulse {
public:
    void Fields(engine::FieldSet& f) override;

    // The base turn about z in degrees: the one set, or the target's local rotation as the pulse started.
    float origin() const;
    void SetOrigin(float degrees);
    void Refresh() override;
    // The turn from angleFrom towards angleTo at the phase k (held within 0..1), the short way round.
    static float AngleAt(float angleFrom, float angleTo, float k);

    float angleFrom = 0;
    float angleTo = 0;

protected:
    void TakeOrigin() override;
    std::string_view pulseName() const override { return "RotationPulse"; }

private:
    float origin_ = 0;
};

class ScalePulse final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    engine::Vec3 origin() const;
    void SetOrigin(engine::Vec3 value);
    float time() const { return elapsed_; }
    void SetTime(float value) { elapsed_ = value; }

    engine::Ref<engine::Object> target;
    engine::Vec3 targetScale{1, 1, 1};
    float period = 1;
    EasingType easing = EasingType::linear;

private:
    engine::Object* targetObject() const;

    float elapsed_ = 0;
    bool originSet_ = false;
    engine::Vec3 origin_{1, 1, 1};
    EasingFunc easing_ = nullptr;
};

class OpacityPulse final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    float elapsed() const { return elapsed_; }

    engine::Ref<engine::Component> opaque;
    float startValue = 0;
    float stopValue = 1;
    float period = 1;
    EasingType easing = EasingType::linear;

private:
    engine::Ref<IVoOpaque> opaque_;
    float elapsed_ = 0;
    EasingFunc easing_ = nullptr;
};

}  // namespace VoTech
