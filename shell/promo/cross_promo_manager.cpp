/*
 * Loads the cross-promotion manifest and turns it into shared banner objects, and decides from
 * stored preferences whether the promotion is new and should open by itself. DoAwake takes the
 * configured address, Start or a later Configure begins LoadManifest, and Apply publishes the
 * result. Show is the other end: it stores the version as seen and clears both flags.
 */
#include "shell/promo/cross_promo_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/platform/platform_utilities.h"
#include "framework/prefs/vo_player_prefs.h"
#include "render/core/graphics_core.h"
#include "shell/promo/promo_configuration.h"

namespace Kestrava {
namespace {

VoTech::VoPlayerPrefs* Prefs() { return VoTech::VoPlayerPrefs::current(); }

// Banners are shared, so a display can keep its banner, with the picture in it, after Apply has
// replaced the lists.
std::vector<CrossPromoBannerPtr> MakeBanners(const std::vector<CrossPromoBannerRecord>& records) {
    std::vector<CrossPromoBannerPtr> out;
    out.reserve(records.size());
    for (const CrossPromoBannerRecord& record : records) out.push_back(std::make_shared<CrossPromoBanner>(record));
    return out;
}

}  // namespace

std::shared_ptr<PromoPicture> CrossPromoBanner::AcquirePicture() {
    // The object is kept whatever its load comes to, so a failed picture is not requested again by
    // this banner.
    if (!picture_ && !record_.image.empty())
        picture_ = std::make_shared<PromoPicture>(record_.image, PromotionConfiguration::inUse());
    return picture_;
}

bool CrossPromoBanner::Open() const {
    const PromoAddressRule& rule = PromotionConfiguration::inUse().addressRule;
    for (const std::string& url : record_.urls) {
        // Checked again here: the rule in use may be stricter than the one the manifest was read with.
        if (url.empty() || !IsAllowedPromoAddress(url, rule)) continue;
        if (VoTech::PlatformUtilities::OpenUrl(url)) return true;
    }
    return false;
}

// With no manifest configured, the lookup is limited to a manager that already exists, and one
// without an address counts as absent.
CrossPromoManager* CrossPromoManager::configured() {
    if (!PromotionConfiguration::inUse().crossPromoManifest.empty()) return current();
    // A manager that was given its manifest through Configure (none is, in the game).
    CrossPromoManager* live = engine::Engine::current().FindComponent<CrossPromoManager>();
    return live && live->isConfigured() ? live : nullptr;
}

void CrossPromoManager::DoAwake() { manifestUrl_ = PromotionConfiguration::inUse().crossPromoManifest; }

void CrossPromoManager::Start() {
    if (started_) return;
    started_ = true;
    if (!manifestUrl_.empty()) StartRoutine(LoadManifest(), "LoadManifest");
}

void CrossPromoManager::Configure(std::string manifestUrl) {
    // Repeating the current address does not reload it. Before Start the new address is just
    // stored, and Start loads it.
    if (manifestUrl.empty() || manifestUrl == manifestUrl_) return;
    manifestUrl_ = std::move(manifestUrl);
    if (started_) StartRoutine(LoadManifest(), "LoadManifest");
}

void CrossPromoManager::Show() {
    // Until a load succeeds version_ is 0, and storing that would wipe out the version the player
    // has already seen.
    if (!succesfullyLoaded_) return;
    if (VoTech::VoPlayerPrefs* prefs = Prefs()) {
        prefs->SetInt(PrevVersionKey, version_);
        prefs->Save();
    }
    shouldShow_ = false;
    hasNewBanners_ = false;
}

engine::Routine CrossPromoManager::LoadManifest() {
    isLoading_ = true;
    const PromotionConfiguration& configuration = PromotionConfiguration::inUse();
    const engine::HttpRequest request = FetchPromoDocument(manifestUrl_, configuration);
    co_yield request.wait();
    // Cleared before the result is examined, so a failed request also releases whoever waits on
    // isLoading. No yield follows, so on success Apply runs in this same step.
    isLoading_ = false;
    if (!request.succeeded()) {
        engine::Log::Warning("promotion: the cross-promotion manifest did not arrive: " + request.error());
        co_return;
    }
    // Without a graphics core the manifest is read as for a non-retina screen.
    VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    std::optional<CrossPromoManifest> manifest = ReadCrossPromoManifest(request.text(), configuration.addressRule,
                                                                        configuration.limits, core && core->isRetina());
    if (!manifest) {
        // An unreadable manifest leaves the banners and the loaded state as they were.
        shouldShow_ = false;
        co_return;
    }
    Apply(*manifest);
}

void CrossPromoManager::Apply(const CrossPromoManifest& manifest) {
    VoTech::VoPlayerPrefs* prefs = Prefs();
    version_ = manifest.version;
    // With version 3 stored, a manifest of version 3 is not new and one of version 4 is. Nothing
    // stored counts as 0.
    hasNewBanners_ = (prefs ? prefs->GetInt(PrevVersionKey, 0) : 0) < version_;
    // On the first run the flag is stored and the window held back, even for a forced new version;
    // hasNewBanners_ is still set. A later run with the version still unseen and force set gives
    // shouldShow_. Without preferences the flag reads 0, so that case is handled as a first run
    // too.
    if ((prefs ? prefs->GetInt(HasLaunchedBeforeKey, 0) : 0) == 0) {
        if (prefs) {
            prefs->SetInt(HasLaunchedBeforeKey, 1);
            prefs->Save();
        }
        shouldShow_ = false;
    } else {
        shouldShow_ = hasNewBanners_ && manifest.force;
    }
    banners_ = MakeBanners(manifest.banners);
    smallBanners_ = MakeBanners(manifest.smallBanners);
    succesfullyLoaded_ = true;
}

}  // namespace Kestrava
