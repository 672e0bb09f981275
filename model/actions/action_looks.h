// IActionLooks: what the actions and spells ask of the pictures, drawn by the model's presentation: whether
// pictures are still loading (an animation made now would stall in its middle), a sprite bundle loaded with
// its pictures ahead of use, a sprite projectile's flight animation and the picture an item shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/model_looks.h"

namespace engine {
class Object;
}  // namespace engine

namespace VoTech {
class VoSpriteBundle;
}  // namespace VoTech

namespace Kestrava {

class AnimationBase;

class IActionLooks {
public:
    virtual ~IActionLooks() = default;
    virtual bool picturesLoading() const = 0;
    // The bundle at `path` with its pictures loaded, held as long as the handle; null when there is none.
    virtual std::shared_ptr<VoTech::VoSpriteBundle> PreloadBundle(std::string_view path) = 0;
    // A sprite projectile flies with the named animation; any other animation is left as it is.
    virtual void SetProjectileAnimation(AnimationBase& projectile, const std::string& name) = 0;
    // The first picture in the object or its children (inactive ones too) plays the named animation.
    virtual void PlayPicture(engine::Object& object, const std::string& name) = 0;
};

// The actions' looks, installed by the presentation's registration.
using ActionLooks = ModelLooks<IActionLooks>;

}  // namespace Kestrava
