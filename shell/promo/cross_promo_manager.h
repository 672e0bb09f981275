// CrossPromoManager: the cross-promotion of the makers' other games. It fetches the manifest named by the
// promotion configuration (or given through Configure), keeps its banners, and keeps in the player
// preferences which manifest version the player has seen ("PrevVersion") and whether a manifest was read
// before ("HasLaunchedBefore": the first run never opens the promotion window by itself). It lives across
// scene loads. The game ships with no manifest configured: `configured()` is then null and nothing is made
// or fetched, and the main menu removes its promotion button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "framework/singleton_behaviour.h"
#include "shell/promo/promo_documents.h"
#include "shell/promo/promo_fetch.h"

namespace Kestrava {

// One banner of the manifest; it owns the banner's picture once asked for it, so that a later opening of
// the promotion window shows the picture already downloaded.
class CrossPromoBanner {
public:
    explicit CrossPromoBanner(CrossPromoBannerRecord record) : record_(std::move(record)) {}

    const std::string& id() const { return record_.id; }
    const std::string& image() const { return record_.image; }
    const std::vector<std::string>& urls() const { return record_.urls; }
    const std::string& appId() const { return record_.appId; }
    bool hasPicture() const { return static_cast<bool>(picture_); }

    // The picture, fetched on the first call; null for a banner without one.
    std::shared_ptr<PromoPicture> AcquirePicture();
    // Tries the links in order until one opens in the browser; false when none did.
    bool Open() const;

private:
    CrossPromoBannerRecord record_;
    std::shared_ptr<PromoPicture> picture_;
};

using CrossPromoBannerPtr = std::shared_ptr<CrossPromoBanner>;

class CrossPromoManager final : public VoTech::GlobalSingletonBehaviour<CrossPromoManager> {
public:
    static constexpr std::string_view PrevVersionKey = "PrevVersion";
    static constexpr std::string_view HasLaunchedBeforeKey = "HasLaunchedBefore";

    // The run's manager when the configuration names a manifest; null (and nothing made) otherwise.
    static CrossPromoManager* configured();

    // Once: loads the manifest (the configured one unless Configure gave another).
    void Start() override;
    // A new manifest address: ignored when empty or the current one; loaded at once when started.
    void Configure(std::string manifestUrl);
    // The promotion window opened: after a successful load the version counts as seen.
    void Show();

    bool isConfigured() const { return !manifestUrl_.empty(); }
    // Also before a configured manager has started its first load.
    bool isLoading() const { return isLoading_ || (!started_ && !manifestUrl_.empty()); }
    bool shouldShow() const { return shouldShow_; }
    bool hasNewBanners() const { return hasNewBanners_; }
    std::int32_t version() const { return version_; }
    const std::vector<CrossPromoBannerPtr>& banners() const { return banners_; }
    const std::vector<CrossPromoBannerPtr>& smallBanners() const { return smallBanners_; }

    // What a manifest read from the answer changes (the rules of the preferences above).
    void Apply(const CrossPromoManifest& manifest);

protected:
    void DoAwake() override;

private:
    engine::Routine LoadManifest();

    bool started_ = false;
    bool succesfullyLoaded_ = false;
    bool isLoading_ = false;
    bool shouldShow_ = false;
    bool hasNewBanners_ = false;
    std::int32_t version_ = 0;
    std::string manifestUrl_;
    std::vector<CrossPromoBannerPtr> banners_;
    std::vector<CrossPromoBannerPtr> smallBanners_;
};

}  // namespace Kestrava
