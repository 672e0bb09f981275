// CrossPromoPopup: the promotion window. Its big banners stand in a row that a horizontal drag moves (a
// carousel with one page dot per banner: a drag beyond the switch offset turns the page, anything shorter
// snaps back), its small banners in a row below (at most the authored number, drawn at random without
// repeats when there are more). A tap on a banner opens its first link that the browser takes. It waits
// for the manifest before it appears; opening it marks the manifest's version as seen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "shell/promo/cross_promo_banner_display.h"
#include "ui/panel_slider.h"
#include "ui/popup.h"

namespace Kestrava {

class CrossPromoPopup final : public VoTech::Popup {
public:
    void Fields(engine::FieldSet& f) override;

    bool OnSliderStart(VoTech::PanelSlider* slider);
    void OnSliderOffset(VoTech::PanelSlider* slider, float offset);
    void OnSliderStop(VoTech::PanelSlider* slider, float offset);

    int currentBannerIndex() const { return currentBannerIndex_; }
    const std::vector<engine::Ref<CrossPromoBannerDisplay>>& bigBanners() const { return bigBanners_; }
    const std::vector<engine::Ref<CrossPromoBannerDisplay>>& smallBanners() const { return smallBanners_; }
    bool sliding() const { return sliding_; }

    engine::Ref<VoTech::VoButtonBase> closeButton;
    engine::Template bigBannerPrototype;
    engine::Vec2 bigBannerSize{0, 0};
    float bigBannerSpacing = 0;
    engine::Ref<engine::Object> bigBannerContainer;
    engine::Ref<VoTech::PanelSlider> bigBannerSlider;
    float bigBannerSwitchOffset = 0;
    engine::Template bigBannerDotPrototype;
    float bigBannerDotSpacing = 0;
    engine::Ref<engine::Object> bigBannerDotContainer;
    std::string bigBannerDotCurrentSprite;
    std::int32_t smallBannerMaxCount = 0;
    engine::Template smallBannerPrototype;
    engine::Vec2 smallBannerSize{0, 0};
    float smallBannerSpacing = 0;
    engine::Ref<engine::Object> smallBannerContainer;

protected:
    bool CheckLoading() override { return isLoading_; }
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    engine::Routine Configuration();
    void MakeBigBanners();
    void MakeSmallBanners();
    CrossPromoBannerDisplay* MakeDisplay(const engine::Template& prototype, engine::Vec3 position,
                                         const CrossPromoBannerPtr& banner, engine::Vec2 size);
    engine::Routine FinishSlide(int target);
    engine::Routine Taps();
    void SetCurrent(int index);

    bool isLoading_ = false;
    bool sliding_ = false;
    int currentBannerIndex_ = -1;
    std::vector<engine::Ref<CrossPromoBannerDisplay>> bigBanners_;
    std::vector<engine::Ref<CrossPromoBannerDisplay>> smallBanners_;
    engine::Vec3 zeroPosition_{0, 0, 0};
    engine::Vec3 sliderOrigin_{0, 0, 0};
    engine::WaitHandle taps_;
};

}  // namespace Kestrava
