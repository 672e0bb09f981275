// The names scene files use for touch areas, buttons and state modifiers.
#include "engine/core/component_registry.h"
#include "render/buttons/buttons.h"

namespace VoTech {

// The string is what a scene file has to match, so a class can be renamed freely while its string
// stays. The shared modifier bases are left out because they cannot be created on their own; only
// their final subclasses get a name.
void RegisterButtonComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<TouchLayerArea>("TouchLayerArea");
    ComponentRegistry::Register<VoButton>("VoButton");
    ComponentRegistry::Register<VoSpriteButton>("VoSpriteButton");
    ComponentRegistry::Register<VoStateButton>("VoStateButton");
    ComponentRegistry::Register<VoSpriteButtonDisabledColor>("VoSpriteButtonDisabledColor");
    ComponentRegistry::Register<VoSpriteButtonHoverColor>("VoSpriteButtonHoverColor");
    ComponentRegistry::Register<VoSpriteButtonTapColor>("VoSpriteButtonTapColor");
    ComponentRegistry::Register<VoSpriteButtonDisabledOpacity>("VoSpriteButtonDisabledOpacity");
    ComponentRegistry::Register<VoSpriteButtonHoverOpacity>("VoSpriteButtonHoverOpacity");
    ComponentRegistry::Register<VoSpriteButtonDisabledShift>("VoSpriteButtonDisabledShift");
    ComponentRegistry::Register<VoSpriteButtonTapShift>("VoSpriteButtonTapShift");
    // The next two differ in what they scale: VoSpriteButtonTapScale changes the target object's
    // local scale, while VoSpriteButtonTapSpriteScale changes the scale of the sprite itself.
    ComponentRegistry::Register<VoSpriteButtonTapScale>("VoSpriteButtonTapScale");
    ComponentRegistry::Register<VoSpriteButtonTapSpriteScale>("VoSpriteButtonTapSpriteScale");
    ComponentRegistry::Register<VoSpriteButtonDisabledSprite>("VoSpriteButtonDisabledSprite");
    ComponentRegistry::Register<VoSpriteButtonDisabledMaterial>("VoSpriteButtonDisabledMaterial");
}

}  // namespace VoTech
