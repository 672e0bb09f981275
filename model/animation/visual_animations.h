// The timed visual kinds: OpacityAnimation fades a group (anything with an opacity) to a target,
// ScalePulseAnimation swells an object to a scale and back, ShakeAnimation swings it about the view axis a
// number of times. Each ends with its finish event ("apply" by default); a stopped pulse or shake puts the
// scale or rotation back at once, a stopped fade leaves the opacity where it is.
#pragma once

#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "model/animation/timed_animation.h"

namespace VoTech {
class IVoOpaque;
}

namespace Kestrava {

class OpacityAnimation final : public TimedAnimation {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Ref<engine::Component> opaque;
    float targetOpacity = 1;
    float time = 0;

private:
    engine::Routine Animate() override;
    VoTech::IVoOpaque* Opaque() const;
};

class ScalePulseAnimation final : public TimedAnimation {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Ref<engine::Object> targetTransform;
    engine::Vec3 scale{1, 1, 1};
    float time = 0;

private:
    engine::Routine Animate() override;
    void Restore() override;
    void SetScale(engine::Vec3 value) const;

    engine::Vec3 originalScale_{1, 1, 1};
};

class ShakeAnimation final : public TimedAnimation {
public:
    void Fields(engine::FieldSet& f) override;

    // The swing at time t of one shake of length `period`: 0, up to +1 at a quarter, 0 at half, −1 at three
    // quarters and back to 0.
    static float Swing(float t, float period);

    engine::Ref<engine::Object> targetTransform;
    float angle = 0;
    std::int32_t times = 0;
    float timePerShake = 0;

private:
    engine::Routine Animate() override;
    void Restore() override;
    void SetRotation(float degrees) const;

    float originalRotation_ = 0;
};

}  // namespace Kestrava
