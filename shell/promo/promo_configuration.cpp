// Reading the promotion configuration asset.
#include "shell/promo/promo_configuration.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/graphics/image.h"
#include "engine/platform/json.h"
#include "framework/singleton_containers.h"

namespace Kestrava {
namespace {

// Opens each message logged here, so that a reader of the log knows which asset to correct.
constexpr std::string_view kWhat = "Configuration/PromotionConfiguration: ";

struct InUse {
    // Empty until the configuration is first asked for or put in place. A missing asset still
    // fills it, with the defaults, so the asset is not looked up again.
    std::optional<PromotionConfiguration> configuration;
};

VoTech::RunScoped<InUse>& Current() {
    static VoTech::RunScoped<InUse> state;
    return state;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the step through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void ReadText(const nlohmann::json& asset, std::string_view key, std::string& into) {
    auto it = asset.find(key);
    if (it == asset.end()) return;
    if (it->is_string()) into = it->get<std::string>();
    else engine::Log::Error(std::string(kWhat) + "\"" + std::string(key) + "\" is not a text; it is ignored");
}

// A missing key keeps the default silently; a value that is zero, negative or not a whole number
// keeps it with an error.
void ReadSize(const nlohmann::json& asset, std::string_view key, std::size_t& into, std::size_t ceiling) {
    auto it = asset.find(key);
    if (it == asset.end()) return;
    std::optional<std::int64_t> value = engine::JsonInt64(*it);
    if (!value || *value <= 0) {
        engine::Log::Error(std::string(kWhat) + "\"" + std::string(key) +
                           "\" is not a positive whole number; it "
                           "keeps " +
                           std::to_string(into));
        return;
    }
    // A value above the ceiling is lowered to it without a message: a "maxBanners" of 100 becomes
    // 64. The test above keeps a negative number from turning into a huge size in the cast.
    into = std::min(static_cast<std::size_t>(*value), ceiling);
}

// A document address counts only when the rule allows it.
void CheckDocument(std::string& address, std::string_view key, const PromoAddressRule& rule) {
    // Empty means not configured, which is no error.
    if (address.empty()) return;
    const PromoAddressVerdict verdict = CheckPromoAddress(address, rule);
    if (verdict == PromoAddressVerdict::Allowed) return;
    engine::Log::Error(std::string(kWhat) + "\"" + std::string(key) + "\" " + address + " is " +
                       std::string(DescribeVerdict(verdict)) + "; it is not fetched");
    // Leaves the same state as a missing key, so later code has one case to test.
    address.clear();
}

}  // namespace

PromotionConfiguration PromotionConfiguration::Read(const nlohmann::json& asset) {
    PromotionConfiguration out;
    if (!asset.is_object()) {
        engine::Log::Error(std::string(kWhat) + "not an object; no promotion is configured");
        return out;
    }
    ReadText(asset, "crossPromoManifest", out.crossPromoManifest);
    ReadText(asset, "bannerManifest", out.bannerManifest);
    ReadText(asset, "adConfiguration", out.adConfiguration);
    // The hosts have to be in the rule before the CheckDocument calls below: against an empty list
    // every https address is refused. A bad element costs only itself, not the rest of the list.
    if (auto hosts = asset.find("allowedHosts"); hosts != asset.end()) {
        if (!hosts->is_array()) engine::Log::Error(std::string(kWhat) + "\"allowedHosts\" is not a list");
        else
            for (const nlohmann::json& host : *hosts) {
                if (host.is_string()) out.addressRule.allowedHosts.push_back(Lower(host.get<std::string>()));
                else engine::Log::Error(std::string(kWhat) + "an allowed host is not a text; it is ignored");
            }
    }
    ReadSize(asset, "maxDocumentBytes", out.limits.maxDocumentBytes, std::size_t{1} << 20);
    ReadSize(asset, "maxPictureBytes", out.limits.maxPictureBytes, engine::ImageLimits::Outside().maxBytes);
    ReadSize(asset, "maxBanners", out.limits.maxBanners, 64);
    ReadSize(asset, "maxLinks", out.limits.maxLinks, 16);
    // The asset cannot set the rule's loopback port, so a plain http address is refused here
    // whatever its host.
    CheckDocument(out.crossPromoManifest, "crossPromoManifest", out.addressRule);
    CheckDocument(out.bannerManifest, "bannerManifest", out.addressRule);
    CheckDocument(out.adConfiguration, "adConfiguration", out.addressRule);
    return out;
}

PromotionConfiguration PromotionConfiguration::Load() {
    // The asset is optional, so its absence is silent; one that exists but cannot be read is
    // logged. Both give the defaults.
    if (!engine::Resources::Exists(kResourcePath)) return {};
    auto asset = engine::Resources::LoadJson(kResourcePath);
    if (!asset) {
        engine::Log::Error(std::string(kWhat) + "cannot be read; no promotion is configured");
        return {};
    }
    return Read(*asset);
}

const PromotionConfiguration& PromotionConfiguration::inUse() {
    InUse& state = Current().get();
    if (!state.configuration) state.configuration = Load();
    return *state.configuration;
}

// Replaces whatever inUse() has read or would read. The addresses are taken as given:
// CheckDocument runs only in Read.
void PromotionConfiguration::Use(PromotionConfiguration configuration) {
    Current().get().configuration = std::move(configuration);
}

}  // namespace Kestrava
