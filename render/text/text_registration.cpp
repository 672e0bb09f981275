// Registering the text components.
#include "render/text/text_registration.h"

#include "engine/core/component_registry.h"
#include "render/text/host_text_label.h"
#include "render/text/text_label.h"
#include "render/text/vo_text_mesh.h"

namespace VoTech {

// Ties three component types to string names in the engine's registry; the strings are separate
// literals, so renaming a class leaves its registered name unchanged.
void RegisterTextComponents() {
    engine::ComponentRegistry::Register<VoTextMesh>("VoTextMesh");
    engine::ComponentRegistry::Register<VoTextLabel>("VoTextLabel");
    engine::ComponentRegistry::Register<VoHostTextLabel>("VoHostTextLabel");
}

}  // namespace VoTech
