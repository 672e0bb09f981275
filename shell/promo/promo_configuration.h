// PromotionConfiguration: the optional asset "Configuration/PromotionConfiguration" that names the three
// promotion documents (the cross-promotion manifest, the menu's web banner, the advertisement configuration),
// the hosts their links and pictures may come from, and the size limits of what is downloaded. The game ships
// without it: nothing is configured, nothing is fetched, and the menu shows no promotion.
//
// Asset keys: "crossPromoManifest", "bannerManifest", "adConfiguration" (https addresses, each optional),
// "allowedHosts" (host names), "maxDocumentBytes" (64 KiB), "maxPictureBytes" (2 MiB, at most the decoder's
// limit for outside pictures), "maxBanners" (16 per list), "maxLinks" (4 per banner). A document address that
// is not https on an allowed host is refused and logged, and counts as not configured.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "shell/promo/promo_address.h"

namespace Kestrava {

struct PromoLimits {
    std::size_t maxDocumentBytes = std::size_t{64} << 10;
    std::size_t maxPictureBytes = std::size_t{2} << 20;
    // How deep the arrays and objects of a promotion document may nest (a manifest needs 3).
    std::size_t maxDepth = 8;
    std::size_t maxBanners = 16;
    std::size_t maxLinks = 4;
    // The longest text value read (an address, an id).
    std::size_t maxTextLength = 2048;
    // How long a download may take, in seconds: a document, a picture.
    long documentSeconds = 20;
    long pictureSeconds = 60;
};

class PromotionConfiguration {
public:
    static constexpr std::string_view kResourcePath = "Configuration/PromotionConfiguration";

    std::string crossPromoManifest;
    std::string bannerManifest;
    std::string adConfiguration;
    PromoAddressRule addressRule;
    PromoLimits limits;

    // From the asset's JSON; keys of the wrong kind are logged and keep their defaults.
    static PromotionConfiguration Read(const nlohmann::json& asset);
    // The asset, or nothing configured when there is none (a malformed asset is logged).
    static PromotionConfiguration Load();

    // The configuration of this run: the asset, read on first use, unless a test put one in place.
    static const PromotionConfiguration& inUse();
    static void Use(PromotionConfiguration configuration);
};

}  // namespace Kestrava
