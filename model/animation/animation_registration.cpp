// The names scene files use for the animation components.
#include "engine/core/component_registry.h"
#include "model/animation/animations.h"

namespace Kestrava {

void RegisterAnimationComponents() {
    engine::ComponentRegistry::Register<AnimationChain>("AnimationChain");
    engine::ComponentRegistry::Register<DelayAnimation>("DelayAnimation");
    engine::ComponentRegistry::Register<DelayAccumulatorAnimation>("DelayAccumulatorAnimation");
    engine::ComponentRegistry::Register<SignalAnimation>("SignalAnimation");
    engine::ComponentRegistry::Register<PreloadAnimation>("PreloadAnimation");
    engine::ComponentRegistry::Register<DestroyObjectAnimation>("DestroyObjectAnimation");
}

}  // namespace Kestrava
