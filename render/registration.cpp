// The names scene files use for the rendering framework's components.
#include "engine/core/component_registry.h"
#include "engine/graphics/render_system.h"
#include "render/buttons/buttons.h"
#include "render/core/graphics_core.h"
#include "render/core/vo_camera.h"
#include "render/debug/resources_debugger.h"
#include "render/layout/anchor.h"
#include "render/layout/horizontal_layout.h"
#include "render/opacity/opacity_animator.h"
#include "render/opacity/opacity_controller.h"
#include "render/opacity/opaque_controllable.h"
#include "render/particles/particles.h"
#include "render/quads/quads.h"
#include "render/render.h"
#include "render/sprites/sprites.h"
#include "render/text/text_registration.h"

namespace VoTech {

// Fills the component registry with the names scene files use for rendering. The engine's graphics
// components come first, then the framework's core, layout and opacity components by direct calls,
// and last the quads, particles, text, sprites and buttons through a function of each family. It
// has to run before a scene that uses these names is loaded.
void RegisterRenderComponents() {
    engine::RegisterGraphicsComponents();
    engine::ComponentRegistry::Register<VoGraphicsCore>("VoGraphicsCore");
    engine::ComponentRegistry::Register<VoCamera>("VoCamera");
    engine::ComponentRegistry::Register<ResourcesDebugger>("ResourcesDebugger");
    engine::ComponentRegistry::Register<VoAnchor>("VoAnchor");
    engine::ComponentRegistry::Register<VoHorizontalLayout>("VoHorizontalLayout");
    engine::ComponentRegistry::Register<VoAutoHorizontalLayout>("VoAutoHorizontalLayout");
    engine::ComponentRegistry::Register<VoOpacityController>("VoOpacityController");
    engine::ComponentRegistry::Register<VoOpacityAnimator>("VoOpacityAnimator");
    engine::ComponentRegistry::Register<OpaqueControllable>("OpaqueControllable");
    // From here each family keeps its own list of names, so a new quad, particle, text, sprite or
    // button component is added in that family's function.
    RegisterQuadComponents();
    RegisterParticleComponents();
    RegisterTextComponents();
    RegisterSpriteComponents();
    RegisterButtonComponents();
}

}  // namespace VoTech
