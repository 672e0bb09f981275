/*
 * Runs the menu's web banner from the stored show preference to either a finished picture or the
 * fall-back advertisement. Start picks the branch; LoadManifest and then LoadPicture wait across
 * frames, and a failure in either goes to ShowDefault. manifest_ is filled before the picture is
 * requested, because the picture's address, its size and the click address are read from it.
 * Pointer and tap handlers pass through CheckFades, which joins the enabled_ flag set in Start
 * with a search for a fader.
 */
#include "shell/promo/banner_ui.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/platform/platform_utilities.h"
#include "framework/prefs/vo_player_prefs.h"
#include "shell/main_menu/main_menu_book_ad.h"
#include "shell/promo/promo_configuration.h"
#include "ui/animated_fader.h"

namespace Kestrava {

void BannerUI::Fields(engine::FieldSet& f) {
    f("bannerImage", bannerImage)("buttonStateNormal", buttonStateNormal)("buttonStateHover", buttonStateHover)(
        "buttonStateTap", buttonStateTap)("button", button)("closeButton", closeButton)("opacityController",
                                                                                        opacityController);
}

void BannerUI::Awake() {
    // The click button's looks follow its state messages: hover is the pointer over it, pressed the pointer
    // down on it, normal the pointer gone or lifted.
    OnMessage("OnButtonStateHover", [this](const std::any&) { OnPointerEnter(); });
    OnMessage("OnButtonStatePressed", [this](const std::any&) { OnPointerDown(); });
    OnMessage("OnButtonStateNormal", [this](const std::any&) { OnPointerUp(); });
}

void BannerUI::Start() {
    // The handlers live on the buttons, so they hold a reference that is resolved at each tap;
    // once it gives null the tap does nothing.
    const engine::Ref<BannerUI> self(this);
    if (VoTech::VoButtonBase* b = button.get())
        b->TapHandler = [self](VoTech::VoButtonBase*) {
            if (BannerUI* banner = self.get()) banner->OnClick();
        };
    if (VoTech::VoButtonBase* b = closeButton.get())
        b->TapHandler = [self](VoTech::VoButtonBase*) {
            if (BannerUI* banner = self.get()) banner->OnCloseClick();
        };
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    // Missing preferences read as 0, which leads to the book advertisement, as would a stored 2.
    const std::int32_t show = prefs ? prefs->GetInt(ShowKey, 0) : 0;
    if (show == -1) {
        // A player who closed the banner gets neither it nor the book advertisement, since this
        // path leaves before ShowDefault.
        enabled_ = false;
        return;
    }
    // Only a configured manifest is fetched; without one the preference cannot ask for the banner.
    if (show == 1 && !PromotionConfiguration::inUse().bannerManifest.empty()) {
        // Set before the answer arrives, so CheckFades can already pass during the load; OnClick
        // therefore also tests for an empty address.
        enabled_ = true;
        StartRoutine(LoadManifest(), "LoadManifest");
        return;
    }
    enabled_ = false;
    ShowDefault();
}

void BannerUI::ShowDefault() {
    // Counts calls, including those that find no advertisement to reveal.
    ++defaultsShown_;
    // The search starts at the root because the advertisement need not be below the banner's own
    // object.
    engine::Object* root = object()->root();
    MainMenuBookAd* ad = root ? root->GetComponentInChildren<MainMenuBookAd>(true) : nullptr;
    if (!ad) return;
    if (auto* controller = ad->object()->GetComponent<VoTech::VoOpacityController>()) controller->SetOpacity(1);
}

engine::Routine BannerUI::LoadManifest() {
    const PromotionConfiguration& configuration = PromotionConfiguration::inUse();
    const engine::HttpRequest request = FetchPromoDocument(configuration.bannerManifest, configuration);
    co_yield request.wait();
    if (!request.succeeded()) {
        engine::Log::Warning("promotion: the web banner's manifest did not arrive: " + request.error());
        ShowDefault();
        co_return;
    }
    std::optional<WebBannerManifest> manifest =
        ReadWebBannerManifest(request.text(), configuration.addressRule, configuration.limits);
    // A manifest that was read can still be unusable, so both tests must pass before manifest_ is
    // replaced.
    if (!manifest || !manifest->valid()) {
        ShowDefault();
        co_return;
    }
    manifest_ = *manifest;
    // Yielding the inner routine makes the picture's load part of this one instead of a separately
    // started routine.
    co_yield LoadPicture();
}

engine::Routine BannerUI::LoadPicture() {
    picture_ = std::make_unique<PromoPicture>(manifest_.bannerUrl, PromotionConfiguration::inUse());
    while (!picture_->Poll()) co_yield engine::NextFrame{};
    // Poll turning true means the load has ended, not that it succeeded; the state tells the two
    // apart.
    if (picture_->state() != PromoPicture::State::Ready) {
        ShowDefault();
        co_return;
    }
    ShowPicture();
}

void BannerUI::ShowPicture() {
    VoTech::VoBackground* image = bannerImage.get();
    // Without an image component there is nothing to draw on, so even a loaded picture ends in the
    // fall-back.
    if (!image) {
        ShowDefault();
        return;
    }
    image->SetAuthoredMaterial(picture_->material());
    // The bottom-left pivot makes the picture run from 0,0 to its size, which the touch area and
    // the close button below rely on. A 300 by 100 picture gets the touch area 0, 0, 300, 100 and
    // its close button at 300, 100. Changing the pivot means changing both.
    image->pivot = VoTech::VoBackgroundPivot::BottomLeft;
    image->SetBackgroundSize({manifest_.width, manifest_.height});
    image->SetOpacity(1);
    image->SetEnabled(true);
    if (VoTech::VoButtonBase* b = button.get()) b->TouchArea = {0, 0, manifest_.width, manifest_.height};
    // The close button stands at the picture's upper right corner.
    if (VoTech::VoButtonBase* close = closeButton.get()) {
        engine::Transform& t = close->object()->transform();
        // Depth is kept from the scene so that the button's authored layering survives the move.
        t.SetLocalPosition({manifest_.width, manifest_.height, t.localPosition().z});
    }
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(1);
    showing_ = true;
}

bool BannerUI::CheckFades() const {
    // The scene is searched for a fader at the time of the call, so input returns as soon as none
    // is found, with no event to reset.
    return enabled_ && !engine::Engine::current().FindComponent<VoTech::AnimatedFader>();
}

void BannerUI::OnClick() {
    if (!CheckFades() || manifest_.url.empty()) return;
    // The address passed the allow-list when the manifest was read; the rule in use is asked once more.
    if (!IsAllowedPromoAddress(manifest_.url, PromotionConfiguration::inUse().addressRule)) return;
    VoTech::PlatformUtilities::OpenUrl(manifest_.url);
}

void BannerUI::OnPointerEnter() {
    if (CheckFades()) ActivateButton(false, true, false);
}

void BannerUI::OnPointerDown() {
    if (CheckFades()) ActivateButton(false, false, true);
}

void BannerUI::OnPointerExit() {
    if (CheckFades()) ActivateButton(true, false, false);
}

void BannerUI::OnPointerUp() {
    if (CheckFades()) ActivateButton(true, false, false);
}

void BannerUI::OnCloseClick() {
    if (!CheckFades()) return;
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) {
        // Start reads this -1 at the next menu and stops early. It is saved at once, before the
        // object is switched off.
        prefs->SetInt(ShowKey, -1);
        prefs->Save();
    }
    object()->SetActive(false);
}

// The callers here pass exactly one true flag, so one look is opaque and the other two are
// transparent. Looks change by opacity alone, and an unassigned sprite is skipped.
void BannerUI::ActivateButton(bool normal, bool hover, bool tap) {
    if (VoTech::VoSprite* s = buttonStateNormal.get()) s->SetOpacity(normal ? 1.0f : 0.0f);
    if (VoTech::VoSprite* s = buttonStateHover.get()) s->SetOpacity(hover ? 1.0f : 0.0f);
    if (VoTech::VoSprite* s = buttonStateTap.get()) s->SetOpacity(tap ? 1.0f : 0.0f);
}

}  // namespace Kestrava
