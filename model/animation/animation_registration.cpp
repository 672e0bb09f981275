// The names scene files use for the animation components.
#include "engine/core/component_registry.h"
#include "model/actions/action_looks_drawn.h"
#include "model/animation/animations.h"

namespace Kestrava {

// Each registration ties a class to the string by which stored data asks for it, so renaming a
// class must leave its string as it is. A class left out is also not copied with its object, so
// AnimationBase::GetAnimation could not make a playable copy of a template of that class.
// AnimationBase itself is not listed, as its constructor is protected, nor is AnimationSequence,
// which is a pooled object and not a component.
void RegisterAnimationComponents() {
    // Not a component name: the action looks are installed in the same call, so whoever calls this
    // for the registry gets them too.
    ActionLooks::Install(&DrawnActionLooks::instance());
    // The pins of a chain refer to other animation components, so a chain read from stored data
    // needs their classes registered as well.
    engine::ComponentRegistry::Register<AnimationChain>("AnimationChain");
    engine::ComponentRegistry::Register<DelayAnimation>("DelayAnimation");
    engine::ComponentRegistry::Register<DelayAccumulatorAnimation>("DelayAccumulatorAnimation");
    engine::ComponentRegistry::Register<SignalAnimation>("SignalAnimation");
    engine::ComponentRegistry::Register<PreloadAnimation>("PreloadAnimation");
    engine::ComponentRegistry::Register<DestroyObjectAnimation>("DestroyObjectAnimation");
    engine::ComponentRegistry::Register<OpacityAnimation>("OpacityAnimation");
    engine::ComponentRegistry::Register<ScalePulseAnimation>("ScalePulseAnimation");
    engine::ComponentRegistry::Register<ShakeAnimation>("ShakeAnimation");
    engine::ComponentRegistry::Register<FlyOutAnimation>("FlyOutAnimation");
    engine::ComponentRegistry::Register<FieldTileIndicatorAnimation>("FieldTileIndicatorAnimation");
    engine::ComponentRegistry::Register<EffectFieldTileIndicatorAnimation>("EffectFieldTileIndicatorAnimation");
    engine::ComponentRegistry::Register<SoundAnimation>("SoundAnimation");
    engine::ComponentRegistry::Register<SimpleSpriteAnimation>("SimpleSpriteAnimation");
    engine::ComponentRegistry::Register<ParticleAnimation>("ParticleAnimation");
    engine::ComponentRegistry::Register<ParticleAnimationToOwner>("ParticleAnimationToOwner");
    engine::ComponentRegistry::Register<ParticleEmissionAnimation>("ParticleEmissionAnimation");
    engine::ComponentRegistry::Register<ParticleStopAnimation>("ParticleStopAnimation");
    engine::ComponentRegistry::Register<TargetParticleAnimation>("TargetParticleAnimation");
    engine::ComponentRegistry::Register<HostBuiltinAnimation>("HostBuiltinAnimation");
    engine::ComponentRegistry::Register<HostBuiltinAnimationHelper>("HostBuiltinAnimationHelper");
    engine::ComponentRegistry::Register<SpriteProjectile>("SpriteProjectile");
    engine::ComponentRegistry::Register<ProjectileAnimation>("ProjectileAnimation");
    engine::ComponentRegistry::Register<ProjectileOutOfScreenAnimation>("ProjectileOutOfScreenAnimation");
    engine::ComponentRegistry::Register<ProjectileParabolaAnimation>("ProjectileParabolaAnimation");
    // A class of its own beside the one above; data that names one does not get the other.
    engine::ComponentRegistry::Register<ProjectileParabolaAnimation2>("ProjectileParabolaAnimation2");
    engine::ComponentRegistry::Register<ProjectileUpDownAnimation>("ProjectileUpDownAnimation");
}

}  // namespace Kestrava
