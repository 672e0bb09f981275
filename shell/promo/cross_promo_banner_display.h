// CrossPromoBannerDisplay: one banner in the promotion window: a loading indicator, then the picture fading
// in over it, and a tap button that is enabled once the picture shows. A banner without a picture (or whose
// picture was skipped) keeps the indicator and is never tappable.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background.h"
#include "render/sprites/sprite.h"
#include "shell/promo/cross_promo_manager.h"

namespace Kestrava {

class CrossPromoBannerDisplay final : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.5f;

    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    // Puts the display under the window's opacity, gives it its banner and sizes picture and button.
    void Configure(VoTech::VoOpacityController* windowOpacity, CrossPromoBannerPtr banner, engine::Vec2 size);
    // Starts showing the banner's picture.
    void Launch();
    // Counts the first show of the banner in view (an analytics hook that records nothing).
    void Log();

    // The button fired in this frame.
    bool isTapped() const;
    const CrossPromoBannerPtr& banner() const { return banner_; }
    bool pictureShown() const { return pictureShown_; }

    engine::Ref<VoTech::VoBackground> picture;
    engine::Ref<VoTech::VoSprite> loader;
    engine::Ref<VoTech::VoButtonBase> button;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSprite> dot;
    bool logStats = false;
    bool current = false;

private:
    engine::Routine ShowPicture();
    void Reveal(float opacity);

    CrossPromoBannerPtr banner_;
    std::shared_ptr<PromoPicture> picture_;
    std::int64_t tappedFrame_ = -1;
    bool pictureShown_ = false;
};

}  // namespace Kestrava
