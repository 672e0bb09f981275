// The names scene files use for the effect references.
#include "render/particles/particles.h"

#include "engine/core/component_registry.h"
#include "render/particles/animation_utilities.h"
#include "render/particles/fx_reference.h"
#include "render/particles/particle_reference.h"

namespace VoTech {

void RegisterParticleComponents() {
    engine::ComponentRegistry::Register<ParticleReference>("ParticleReference");
    engine::ComponentRegistry::Register<FXReference>("FXReference");
    engine::ComponentRegistry::Register<VoAnimationUtilities>("VoAnimationUtilities");
}

}  // namespace VoTech
