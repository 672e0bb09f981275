// AdManager: the remote advertisement configuration (whether promotion and advertisements may be shown, and
// how often a full-screen advertisement may come) and the answers it gives, with the interstitial counter kept
// in the player preferences. It lives across scene loads. Nothing in the game asks it yet and the game shows
// no advertisement of its own; without a configured address it fetches nothing and answers from the
// preferences of earlier runs (or the defaults).
//
// Preferences: "AdManager.ShowPromo" (1), "AdManager.ShowAds" (1), "AdManager.InterstitialPeriod" (2; 0 or
// less means never, and is what a document's period of 0 or less is stored as), "AdManager.ShowCount" (0).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/routine.h"
#include "framework/singleton_behaviour.h"
#include "shell/promo/promo_documents.h"

namespace Kestrava {

class AdManager final : public VoTech::GlobalSingletonBehaviour<AdManager> {
public:
    static constexpr std::string_view ShowPromoKey = "AdManager.ShowPromo";
    static constexpr std::string_view ShowAdsKey = "AdManager.ShowAds";
    static constexpr std::string_view InterstitialPeriodKey = "AdManager.InterstitialPeriod";
    static constexpr std::string_view ShowCountKey = "AdManager.ShowCount";

    // Once: Refresh.
    void Start() override;
    // Starts a load while none has succeeded and none is running, when an address is configured.
    void Refresh();

    bool showPromo();
    bool showAds();
    std::int32_t interstitialPeriod();

    // True until a document was loaded; afterwards showAds.
    bool CheckPossibleAd();
    // True until a document was loaded; afterwards the interstitial test without counting.
    bool CheckPossibleInterstitial();
    // The interstitial test, counting this occasion (whether or not a document was loaded).
    bool CountInterstitial();

    bool loaded() const { return succesfullyLoaded_; }
    bool loading() const { return loading_; }

    // What a loaded document changes: each key present goes to its preference (a period through
    // PeriodToStore), then the preferences are saved.
    void Apply(const AdDocument& document);

private:
    engine::Routine Load();

    bool started_ = false;
    bool succesfullyLoaded_ = false;
    bool loading_ = false;
    std::optional<bool> promo_;
    std::optional<bool> ads_;
    std::optional<std::int32_t> interstitials_;
};

}  // namespace Kestrava
