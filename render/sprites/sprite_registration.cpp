// The names scene files use for the sprite components.
#include "engine/core/component_registry.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_animator.h"
#include "render/sprites/sprites.h"

namespace VoTech {

void RegisterSpriteComponents() {
    engine::ComponentRegistry::Register<VoSprite>("VoSprite");
    engine::ComponentRegistry::Register<VoSpriteAnimator>("VoSpriteAnimator");
}

}  // namespace VoTech
