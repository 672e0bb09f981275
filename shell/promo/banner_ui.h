// BannerUI: the main menu's one web banner. One preference decides what it does when the menu starts
// ("BannerUI.Show": -1 the player closed it for good, 1 show the banner, anything else the menu's own
// advertisement of another book). To show it, it fetches the banner manifest named by the promotion
// configuration and then its picture; without a configured manifest, or when either fails, it falls back to
// the book advertisement. The picture is a click target with normal, hover and pressed looks, and a close
// button hides it for good. It takes no input while a window dims the menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background.h"
#include "render/sprites/sprite.h"
#include "shell/promo/promo_documents.h"
#include "shell/promo/promo_fetch.h"

namespace Kestrava {

class BannerUI final : public engine::Component {
public:
    static constexpr std::string_view ShowKey = "BannerUI.Show";

    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;

    void ShowDefault();
    void OnClick();
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    void OnPointerUp();
    void OnCloseClick();

    // Pointer input is taken (the preference asked for the banner) and no window dims the menu.
    bool CheckFades() const;
    bool enabled() const { return enabled_; }
    // The banner's picture is shown.
    bool showing() const { return showing_; }
    // How many times the fall-back ran.
    int defaultsShown() const { return defaultsShown_; }
    const WebBannerManifest& manifest() const { return manifest_; }

    engine::Ref<VoTech::VoBackground> bannerImage;
    engine::Ref<VoTech::VoSprite> buttonStateNormal;
    engine::Ref<VoTech::VoSprite> buttonStateHover;
    engine::Ref<VoTech::VoSprite> buttonStateTap;
    engine::Ref<VoTech::VoButtonBase> button;
    engine::Ref<VoTech::VoButtonBase> closeButton;
    engine::Ref<VoTech::VoOpacityController> opacityController;

private:
    engine::Routine LoadManifest();
    engine::Routine LoadPicture();
    void ShowPicture();
    void ActivateButton(bool normal, bool hover, bool tap);

    bool enabled_ = false;
    bool showing_ = false;
    int defaultsShown_ = 0;
    WebBannerManifest manifest_;
    std::unique_ptr<PromoPicture> picture_;
};

}  // namespace Kestrava
