// Which addresses a promotion document may name: https on an allowed host, nothing else, and plain http
// only to the loopback port a test sets; the configuration asset can never set that port.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/promo/promo_address.h"
#include "shell/promo/promo_configuration.h"

namespace {

using Kestrava::CheckPromoAddress;
using Kestrava::PromoAddressRule;
using Kestrava::PromoAddressVerdict;
using Kestrava::PromotionConfiguration;

// Checks the address rule first by itself and then as the configuration reader applies it. The
// table passes addresses to CheckPromoAddress under one fixed rule with two allowed hosts and a
// loopback port, and compares the verdicts. The later tests drop the port, then read a
// configuration from JSON to see which addresses, hosts and limits survive. A refused document
// address comes out as an empty string, which is also how an unconfigured one looks.
struct AddressCase {
    const char* address;
    PromoAddressVerdict verdict;
};

class PromoAddressTable : public testing::TestWithParam<AddressCase> {};

TEST_P(PromoAddressTable, TheRuleGivesItsVerdict) {
    PromoAddressRule rule;
    rule.allowedHosts = {"promo.example.com", "cdn.example.org"};
    rule.loopbackHttpPort = 4711;
    EXPECT_EQ(CheckPromoAddress(GetParam().address, rule), GetParam().verdict) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PromoAddressTable,
    testing::Values(AddressCase{"https://promo.example.com/games/a.png", PromoAddressVerdict::Allowed},
                    AddressCase{"HTTPS://Promo.Example.COM/x?y=1", PromoAddressVerdict::Allowed},
                    AddressCase{"https://cdn.example.org:8443/pic.jpg", PromoAddressVerdict::Allowed},
                    AddressCase{"https://promo.example.com", PromoAddressVerdict::Allowed},
                    AddressCase{"http://promo.example.com/games", PromoAddressVerdict::NotSecure},
                    AddressCase{"javascript:alert(1)", PromoAddressVerdict::NotSecure},
                    AddressCase{"JavaScript://promo.example.com/%0aalert(1)", PromoAddressVerdict::NotSecure},
                    AddressCase{"file:///etc/passwd", PromoAddressVerdict::NotSecure},
                    AddressCase{"fb://page/kestrava", PromoAddressVerdict::NotSecure},
                    AddressCase{"data:text/html,<script>", PromoAddressVerdict::NotSecure},
                    AddressCase{"https://evil.example.net/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://promo.example.com.evil.net/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://evilpromo.example.com/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://promo.example.com@evil.net/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://evil.net\\@promo.example.com/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://promo.example.com./", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://promo.example.com:99999/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://promo.example.com:/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://[::1]/", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"https://127.0.0.1:4711/m.json", PromoAddressVerdict::HostNotAllowed},
                    AddressCase{"http://127.0.0.1:4711/m.json", PromoAddressVerdict::Allowed},
                    AddressCase{"http://127.0.0.1:4712/m.json", PromoAddressVerdict::NotSecure},
                    AddressCase{"http://127.0.0.1/m.json", PromoAddressVerdict::NotSecure},
                    AddressCase{"http://localhost:4711/m.json", PromoAddressVerdict::NotSecure},
                    AddressCase{"http://user@127.0.0.1:4711/m.json", PromoAddressVerdict::NotSecure},
                    AddressCase{"https://promo.example.com/a b", PromoAddressVerdict::NotAnAddress},
                    AddressCase{"https://", PromoAddressVerdict::NotAnAddress},
                    AddressCase{"", PromoAddressVerdict::NotAnAddress}));

TEST(PromoAddressRule, WithoutATestPortPlainHttpToTheLoopbackIsRefusedToo) {
    PromoAddressRule rule;
    // The loopback host is listed here, so the refusal comes from the scheme: being on the list
    // does not make plain http acceptable.
    rule.allowedHosts = {"127.0.0.1"};
    EXPECT_EQ(CheckPromoAddress("http://127.0.0.1:4711/m.json", rule), PromoAddressVerdict::NotSecure);
}

TEST(PromotionConfiguration, TheAssetNamesHttpsDocumentsOnAllowedHostsAndCannotAllowPlainHttp) {
    // Mixes usable values with ones to be dropped: a number among the hosts, keys that try to
    // permit plain http, a picture limit that is far too high and a negative banner count.
    const auto asset = nlohmann::json::parse(R"j({
        "crossPromoManifest": "https://Promo.Example.com/manifest.json",
        "bannerManifest": "http://127.0.0.1:4711/banner.json",
        "adConfiguration": "https://elsewhere.example.net/ads.json",
        "allowedHosts": ["PROMO.example.com", "127.0.0.1", 7],
        "loopbackHttpPort": 4711, "allowHttp": true,
        "maxDocumentBytes": 1000, "maxPictureBytes": 999999999, "maxBanners": -3})j");
    const PromotionConfiguration configuration = PromotionConfiguration::Read(asset);
    // The address keeps its spelling although the host comparison ignores case; only the host list
    // is lowered.
    EXPECT_EQ(configuration.crossPromoManifest, "https://Promo.Example.com/manifest.json");
    EXPECT_EQ(configuration.bannerManifest, "");   // plain http, even to an allowed loopback host
    EXPECT_EQ(configuration.adConfiguration, "");  // not on the list
    // Hosts are stored in lower case and in their order, and the number 7 is skipped without
    // losing its neighbours.
    EXPECT_EQ(configuration.addressRule.allowedHosts, (std::vector<std::string>{"promo.example.com", "127.0.0.1"}));
    // The asset's loopbackHttpPort of 4711 is ignored, so the optional stays empty; the port can
    // be set only in code.
    EXPECT_FALSE(configuration.addressRule.loopbackHttpPort.has_value());
    // A value within bounds is taken as it is, where the two limits below are corrected in
    // different ways.
    EXPECT_EQ(configuration.limits.maxDocumentBytes, 1000u);
    // The requested 999999999 is cut down to 8 << 20, which is 8,388,608 bytes.
    EXPECT_EQ(configuration.limits.maxPictureBytes, std::size_t{8} << 20);  // the decoder's own ceiling
    // A negative count is not clamped to zero but replaced by the default of 16.
    EXPECT_EQ(configuration.limits.maxBanners, 16u);
}

// An empty object stands in for the absent asset: the reader accepts it and leaves the addresses
// and the host list empty, so no host is allowed by default.
TEST(PromotionConfiguration, WithoutTheAssetNothingIsConfigured) {
    const PromotionConfiguration configuration = PromotionConfiguration::Read(nlohmann::json::object());
    EXPECT_TRUE(configuration.crossPromoManifest.empty());
    EXPECT_TRUE(configuration.bannerManifest.empty());
    EXPECT_TRUE(configuration.adConfiguration.empty());
    EXPECT_TRUE(configuration.addressRule.allowedHosts.empty());
}

}  // namespace
