// The names scene files use for the quad visuals.
#include "render/quads/quads.h"

#include "engine/core/registry.h"
#include "render/quads/background.h"
#include "render/quads/background_area.h"
#include "render/quads/black_screen.h"

namespace VoTech {

void RegisterQuadComponents() {
    engine::ComponentRegistry::Register<VoBackground>("VoBackground");
    engine::ComponentRegistry::Register<VoBackgroundArea>("VoBackgroundArea");
    engine::ComponentRegistry::Register<VoBlackScreen>("VoBlackScreen");
}

}  // namespace VoTech
