// The actions' looks drawn with the framework's texture manager, sprite bundles and sprites.
#include "model/actions/action_looks_drawn.h"

#include "engine/core/object.h"
#include "model/animation/projectile.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/textures/texture_manager.h"

namespace Kestrava {

// Needs a current texture manager, since its answer is used directly.
bool DrawnActionLooks::picturesLoading() const { return VoTech::VoTextureManager::current()->isLoading(); }

std::shared_ptr<VoTech::VoSpriteBundle> DrawnActionLooks::PreloadBundle(std::string_view path) {
    auto bundle = VoTech::VoSpriteBundle::LoadPath(path);
    // A path without a bundle skips the preload and hands the null on to the caller.
    if (bundle) bundle->Preload();
    return bundle;
}

void DrawnActionLooks::SetProjectileAnimation(AnimationBase& projectile, const std::string& name) {
    // The cast picks out sprite projectiles by their runtime type, so callers may pass whatever
    // animation they have.
    if (auto* sprite = dynamic_cast<SpriteProjectile*>(&projectile)) sprite->spriteAnimation = name;
}

void DrawnActionLooks::PlayPicture(engine::Object& object, const std::string& name) {
    // An object without a sprite is left as it is.
    if (VoTech::VoSprite* sprite = object.GetComponentInChildren<VoTech::VoSprite>(true)) sprite->Play(name);
}

IActionLooks& DrawnActionLooks::instance() {
    // Built on the first call and kept until the program ends, so the reference can be installed
    // and held without owning it.
    static DrawnActionLooks looks;
    return looks;
}

}  // namespace Kestrava
