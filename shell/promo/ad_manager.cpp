/*
 * Downloads the advertisement settings and answers whether promotions, ads and interstitials may
 * be shown. Each setting is looked up in memory first, then in the player preferences, then falls
 * back to a default, so values from an earlier run still serve when the download fails. An applied
 * document overwrites both memory and preferences.
 */
#include "shell/promo/ad_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/http.h"
#include "framework/prefs/vo_player_prefs.h"
#include "shell/promo/promo_configuration.h"
#include "shell/promo/promo_fetch.h"
#include "shell/promo/promo_rules.h"

namespace Kestrava {
namespace {

std::int32_t ReadPref(std::string_view key, std::int32_t defaultValue) {
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    return prefs ? prefs->GetInt(key, defaultValue) : defaultValue;
}

void WritePref(std::string_view key, std::int32_t value) {
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) prefs->SetInt(key, value);
}

void SaveAdPrefs() {
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) prefs->Save();
}

}  // namespace

void AdManager::Start() {
    if (started_) return;
    started_ = true;
    Refresh();
}

// Does nothing while a load is running or after one has succeeded; after a failure it can be
// called again to retry.
void AdManager::Refresh() {
    if (succesfullyLoaded_ || loading_) return;
    if (PromotionConfiguration::inUse().adConfiguration.empty()) return;
    StartRoutine(Load(), "Load");
}

engine::Routine AdManager::Load() {
    // Set before the routine first waits, so a Refresh during the download cannot start a second
    // one.
    loading_ = true;
    const PromotionConfiguration& configuration = PromotionConfiguration::inUse();
    const engine::HttpRequest request = FetchPromoDocument(configuration.adConfiguration, configuration);
    co_yield request.wait();
    loading_ = false;
    if (!request.succeeded()) {
        engine::Log::Warning("promotion: the advertisement configuration did not arrive: " + request.error());
        co_return;
    }
    std::optional<AdDocument> document = ReadAdDocument(request.text(), configuration.limits);
    // An unreadable document leaves the loaded flag false, so the old settings stay and a later
    // Refresh may try again.
    if (!document) co_return;
    Apply(*document);
    succesfullyLoaded_ = true;
}

// A setting absent from the document keeps its current value in memory and in the preferences.
void AdManager::Apply(const AdDocument& document) {
    if (document.promo) {
        promo_ = *document.promo;
        WritePref(ShowPromoKey, *promo_ ? 1 : 0);
    }
    if (document.ads) {
        ads_ = *document.ads;
        WritePref(ShowAdsKey, *ads_ ? 1 : 0);
    }
    if (document.interstitials) {
        // The stored period can differ from the one received; the adjusted value is what gets
        // cached and saved.
        const std::int32_t stored = PeriodToStore(*document.interstitials);
        if (stored != *document.interstitials)
            engine::Log::Warning("promotion: an interstitial period of " + std::to_string(*document.interstitials) +
                                 " is refused; interstitials are never shown");
        interstitials_ = stored;
        WritePref(InterstitialPeriodKey, stored);
    }
    SaveAdPrefs();
}

bool AdManager::showPromo() {
    if (!promo_) promo_ = ReadPref(ShowPromoKey, 1) != 0;
    return *promo_;
}

bool AdManager::showAds() {
    if (!ads_) ads_ = ReadPref(ShowAdsKey, 1) != 0;
    return *ads_;
}

// The preference is read once and then cached, so later changes to it go unnoticed unless they
// come through Apply.
std::int32_t AdManager::interstitialPeriod() {
    if (!interstitials_) interstitials_ = ReadPref(InterstitialPeriodKey, 2);
    return *interstitials_;
}

// Until a document has been applied the answer is yes, whatever the stored setting says.
bool AdManager::CheckPossibleAd() { return !succesfullyLoaded_ || showAds(); }

// Only asks: the advanced count is dropped, so repeated calls do not use up a turn.
bool AdManager::CheckPossibleInterstitial() {
    if (!succesfullyLoaded_) return true;
    return InterstitialTest(interstitialPeriod(), ReadPref(ShowCountKey, 0)).show;
}

bool AdManager::CountInterstitial() {
    const InterstitialAnswer answer = InterstitialTest(interstitialPeriod(), ReadPref(ShowCountKey, 0));
    // The count is written only when the rule gives a new one, and saved at once so that it
    // carries over to the next run.
    if (answer.nextCount) {
        WritePref(ShowCountKey, *answer.nextCount);
        SaveAdPrefs();
    }
    return answer.show;
}

}  // namespace Kestrava
