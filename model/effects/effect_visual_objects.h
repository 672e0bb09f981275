// The persistent visuals a status effect shows on a stack while it is the stack's shown effect: a particle
// effect, a group faded in and out through an opacity controller, or a sprite that plays an appearing
// animation and then loops a persistent one. The effect visual factory puts a copy of the template on the
// creature, starts it and later stops it; a stopped visual removes itself once its fade or its particles
// have ended.
#pragma once

#include <string>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/effects/creature_stack_effect.h"

namespace VoTech {
class ParticleReference;
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class ParticleEffectVisualObject final : public EffectVisualObject {
public:
    void Fields(engine::FieldSet& f) override;
    void StartVisualization(CreatureStack* stack) override;
    // Stops the emission; the object goes once no particle is left.
    void StopVisualization(CreatureStack* stack) override;

    engine::Ref<VoTech::ParticleReference> particles;

private:
    engine::Routine MonitorDestroy();
};

class SimpleEffectVisualObject final : public EffectVisualObject {
public:
    void Fields(engine::FieldSet& f) override;
    void StartVisualization(CreatureStack* stack) override;
    void StopVisualization(CreatureStack* stack) override;

    engine::Ref<VoTech::VoOpacityController> opacityController;
    // Seconds, for fading in and out alike.
    float appearTime = 0;
};

class SpriteEffectVisualObject final : public EffectVisualObject {
public:
    void Fields(engine::FieldSet& f) override;
    void StartVisualization(CreatureStack* stack) override;
    void StopVisualization(CreatureStack* stack) override;

    engine::Ref<VoTech::VoSprite> sprite;
    std::string appearAnimation;
    std::string persistentAnimation;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    float disappearTime = 0;

private:
    engine::Routine Appear();
};

// The fades the visuals share: up to 1 at 1/seconds a second (at once for no positive time), and down to 0
// the same way, destroying the visual's object at the end.
engine::Routine FadeVisualIn(engine::Ref<VoTech::VoOpacityController> controller, float seconds);
engine::Routine FadeVisualOut(engine::Ref<VoTech::VoOpacityController> controller, float seconds,
                              engine::Ref<engine::Object> visual);

}  // namespace Kestrava
