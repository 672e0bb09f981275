// The three promotion documents as plain values, read from downloaded text under the configured limits and
// address rule: the cross-promotion manifest, the menu's web-banner manifest and the advertisement
// configuration. A document longer than the limit, not JSON, nested too deep or of the wrong top-level kind
// reads as nothing; a value of the wrong kind reads as missing; an address the rule refuses is dropped. Each
// of those is logged as a warning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/promo/promo_address.h"
#include "shell/promo/promo_configuration.h"

namespace Kestrava {

// One banner of the cross-promotion manifest.
struct CrossPromoBannerRecord {
    std::string id;
    // The picture's address; empty when the banner has none (or the rule refused it).
    std::string image;
    // The links a tap tries in order, each allowed by the rule.
    std::vector<std::string> urls;
    std::string appId;
};

struct CrossPromoManifest {
    std::int32_t version = 0;
    bool force = false;
    std::vector<CrossPromoBannerRecord> banners;
    std::vector<CrossPromoBannerRecord> smallBanners;
};

// A top-level null reads as a manifest without keys. `retina` picks "imageRetina" before "image".
std::optional<CrossPromoManifest> ReadCrossPromoManifest(std::string_view text, const PromoAddressRule& rule,
                                                         const PromoLimits& limits, bool retina);

// The main menu's one web banner.
struct WebBannerManifest {
    std::int32_t bannerId = -1;
    std::string url;
    std::string bannerUrl;
    float width = -1;
    float height = -1;
    // A number of 0 or more, sizes not negative, and both addresses (allowed by the rule) present.
    bool valid() const { return bannerId >= 0 && width >= 0 && height >= 0 && !url.empty() && !bannerUrl.empty(); }
};

// Nothing for a top level that is not an object (null included).
std::optional<WebBannerManifest> ReadWebBannerManifest(std::string_view text, const PromoAddressRule& rule,
                                                       const PromoLimits& limits);

// The advertisement configuration: each key optional.
struct AdDocument {
    std::optional<bool> promo;
    std::optional<bool> ads;
    std::optional<std::int32_t> interstitials;
};

// Nothing for a top level that is not an object.
std::optional<AdDocument> ReadAdDocument(std::string_view text, const PromoLimits& limits);

}  // namespace Kestrava
