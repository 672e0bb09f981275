// The rendering framework's entry point: registering its components for scene files.
#pragma once

namespace VoTech {

// Registers VoGraphicsCore, VoCamera, VoAnchor, VoHorizontalLayout, VoAutoHorizontalLayout,
// VoOpacityController, VoOpacityAnimator and OpaqueControllable, the sprites, the quad visuals, the effect
// references and the text components (and the engine's rendering components) under their names. Safe to call
// more than once.
void RegisterRenderComponents();

}  // namespace VoTech
