// The names scene files use for the quad visuals.
#include "render/quads/quads.h"

#include "engine/core/component_registry.h"
#include "render/quads/background.h"
#include "render/quads/background_area.h"
#include "render/quads/black_screen.h"
#include "render/quads/cropped_sprite.h"
#include "render/quads/grid_cropped_sprite.h"

namespace VoTech {

// Ties the quad component types to the strings by which scene files name them, so changing a
// string breaks the scenes that use it. The namespace prefix in one name keeps CroppedSprite apart
// from VoCroppedSprite.
void RegisterQuadComponents() {
    engine::ComponentRegistry::Register<VoBackground>("VoBackground");
    engine::ComponentRegistry::Register<VoBackgroundArea>("VoBackgroundArea");
    engine::ComponentRegistry::Register<VoBlackScreen>("VoBlackScreen");
    engine::ComponentRegistry::Register<VoCroppedSprite>("VoCroppedSprite");
    engine::ComponentRegistry::Register<CroppedSprite>("VoTech.CroppedSprite");
}

}  // namespace VoTech
