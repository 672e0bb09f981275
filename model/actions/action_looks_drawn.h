// DrawnActionLooks: the actions' looks as the framework's texture manager, sprite bundles and sprites draw
// them. The animations' registration installs it.
#pragma once

#include "model/actions/action_looks.h"

namespace Kestrava {

class DrawnActionLooks final : public IActionLooks {
public:
    static IActionLooks& instance();

    bool picturesLoading() const override;
    std::shared_ptr<VoTech::VoSpriteBundle> PreloadBundle(std::string_view path) override;
    void SetProjectileAnimation(AnimationBase& projectile, const std::string& name) override;
    void PlayPicture(engine::Object& object, const std::string& name) override;
};

}  // namespace Kestrava
