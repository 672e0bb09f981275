// The names scene files use for the rendering components.
#include "engine/core/component_registry.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/clip_players.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/text_mesh.h"
#include "engine/graphics/trail_renderer.h"

namespace engine {

// Binds each rendering component type to the name that scene files give it, so renaming one here
// leaves scenes authored under the old name unmatched. RenderSystem's constructor calls this, so
// the same pairs are registered again whenever another render system is made.
void RegisterGraphicsComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace engine
