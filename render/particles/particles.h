// Registering the effect references for scene files.
#pragma once

namespace VoTech {

// Registers ParticleReference, FXReference and VoAnimationUtilities under their names.
void RegisterParticleComponents();

}  // namespace VoTech
