// Reading the promotion documents: what a good manifest gives, and what a hostile one is reduced to.
#include <gtest/gtest.h>

#include "tests/shell/promo/case_name.h"

#include <string>

#include "shell/promo/promo_documents.h"

namespace {

using namespace Kestrava;

// Feeds JSON text straight to the three document readers, with no server or engine involved. Rule
// supplies one allowed host, and PromoLimits bounds the size and the counts. The readers answer on
// two levels: a document that cannot be used as a whole gives an empty optional, while a bad value
// inside a usable one is dropped and the rest is kept. The tables state both, first whether the
// text is readable and then what is left of it.
PromoAddressRule Rule() {
    PromoAddressRule rule;
    rule.allowedHosts = {"promo.example.com"};
    return rule;
}

// Nested(2) gives {"banners": [[]]}. The brackets balance, so the text is well-formed JSON and a
// refusal can come only from its depth.
std::string Nested(int depth) {
    return "{\"banners\": " + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

TEST(CrossPromoManifestReading, AGoodManifestGivesItsVersionForceAndBannersInOrder) {
    // The stray 7 between two banners shows that a bad element does not end the list, and just the
    // first banner has a retina picture, so both ways of choosing the image are covered.
    const auto manifest = ReadCrossPromoManifest(R"j({
        "version": 3, "force": true,
        "banners": [
            {"id": "first", "image": "https://promo.example.com/1.png", "imageRetina": "https://promo.example.com/1@2x.png",
             "urls": ["https://promo.example.com/a", "https://promo.example.com/b"], "appId": "app.one"},
            7,
            {"id": "second", "image": "https://promo.example.com/2.png"}],
        "bannersSmall": [{"id": "s", "image": "https://promo.example.com/s.png", "urls": ["https://promo.example.com/s"]}]})j",
                                                 Rule(), PromoLimits{}, /*retina=*/true);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, 3);
    EXPECT_TRUE(manifest->force);
    ASSERT_EQ(manifest->banners.size(), 2u);  // the element that is not an object is skipped
    EXPECT_EQ(manifest->banners[0].id, "first");
    // With retina set to true the imageRetina address replaces the plain one.
    EXPECT_EQ(manifest->banners[0].image, "https://promo.example.com/1@2x.png");
    EXPECT_EQ(manifest->banners[0].urls,
              (std::vector<std::string>{"https://promo.example.com/a", "https://promo.example.com/b"}));
    EXPECT_EQ(manifest->banners[0].appId, "app.one");
    EXPECT_EQ(manifest->banners[1].image, "https://promo.example.com/2.png");  // no retina picture: the plain one
    ASSERT_EQ(manifest->smallBanners.size(), 1u);
    EXPECT_EQ(manifest->smallBanners[0].urls, std::vector<std::string>{"https://promo.example.com/s"});
}

// A JSON null at the top is accepted and reads as an empty object, while an array there is
// refused, as the NotAnObject case shows. The web banner reader differs: for it null is
// unreadable.
TEST(CrossPromoManifestReading, ANullManifestIsOneWithoutKeys) {
    const auto manifest = ReadCrossPromoManifest("null", Rule(), PromoLimits{}, false);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, 0);
    EXPECT_TRUE(manifest->banners.empty());
}

// A hostile manifest: what is left of its first banner (when the manifest is read at all).
struct HostileCase {
    const char* name;
    std::string text;
    // When false the fields below are not compared, because there is no manifest to hold them.
    bool readable;
    std::string image;
    std::vector<std::string> urls;
    // Zero is what a missing or mistyped version reads as, so just the case with a real number
    // sets it.
    std::int32_t version = 0;
};

class HostileManifest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileManifest, IsReducedToWhatTheRuleAllows) {
    const HostileCase& c = GetParam();
    PromoLimits limits;
    // A fixed limit keeps the oversized case independent of the default: its id alone has 5,000
    // characters, more than the 4,096 bytes allowed.
    limits.maxDocumentBytes = 4096;
    const auto manifest = ReadCrossPromoManifest(c.text, Rule(), limits, false);
    ASSERT_EQ(manifest.has_value(), c.readable);
    if (!manifest) return;
    EXPECT_EQ(manifest->version, c.version);
    // The readable cases list a banner, which must survive even when its contents are dropped;
    // asserting this first also guards the index below.
    ASSERT_FALSE(manifest->banners.empty());
    EXPECT_EQ(manifest->banners[0].image, c.image);
    EXPECT_EQ(manifest->banners[0].urls, c.urls);
}

const std::string kGoodLink = "https://promo.example.com/game";

// A refused picture becomes an empty string, and a refused link leaves the list without disturbing
// the others. In MistypedValues the string "9" is not converted, so the version is 0, and a lone
// string for urls is not taken as a list of one, so an allowed address there is lost.
// MistypedLinks skips a number, a null and an object and keeps the string after them. TooManyLinks
// offers five good links, of which four are kept; the repeats also show that duplicates are not
// merged.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileManifest,
    testing::Values(
        HostileCase{
            "HttpLinksAndPicture",
            R"j({"banners": [{"image": "http://promo.example.com/1.png", "urls": ["http://promo.example.com/game", "https://promo.example.com/game"]}]})j",
            true,
            "",
            {kGoodLink}},
        HostileCase{
            "HostNotOnTheList",
            R"j({"banners": [{"image": "https://evil.example.net/1.png", "urls": ["https://evil.example.net/", "https://promo.example.com.evil.example.net/"]}]})j",
            true,
            "",
            {}},
        HostileCase{
            "ScriptScheme",
            R"j({"banners": [{"image": "javascript:alert(1)", "urls": ["javascript:alert(1)", "file:///etc/passwd", "https://promo.example.com/game"]}]})j",
            true,
            "",
            {kGoodLink}},
        HostileCase{"Oversized", "{\"banners\": [{\"id\": \"" + std::string(5000, 'x') + "\"}]}", false, "", {}},
        HostileCase{"Deep", Nested(40), false, "", {}},
        HostileCase{
            "MistypedValues",
            R"j({"version": "9", "force": "yes", "banners": [{"id": 5, "image": 12, "urls": "https://promo.example.com/game"}], "bannersSmall": {"id": "x"}})j",
            true,
            "",
            {}},
        HostileCase{
            "MistypedLinks",
            R"j({"version": 2, "banners": [{"urls": [1, null, {"u": "x"}, "https://promo.example.com/game"]}]})j",
            true,
            "",
            {kGoodLink},
            2},
        HostileCase{
            "TooManyLinks",
            R"j({"banners": [{"urls": ["https://promo.example.com/game", "https://promo.example.com/game", "https://promo.example.com/game", "https://promo.example.com/game", "https://promo.example.com/game"]}]})j",
            true,
            "",
            {kGoodLink, kGoodLink, kGoodLink, kGoodLink}},
        HostileCase{"NotJson", "{\"banners\": [", false, "", {}}, HostileCase{"NotAnObject", "[1, 2]", false, "", {}}),
    promotest::CaseName{});

// Twenty banners, b0 to b19, meet the default limit of 16. The surplus is cut from the end and the
// document stays readable, so the last one kept is b15.
TEST(CrossPromoManifestReading, TheListsKeepAtMostTheirLimitOfBanners) {
    std::string banners;
    for (int i = 0; i < 20; ++i) banners += std::string(i ? "," : "") + "{\"id\": \"b" + std::to_string(i) + "\"}";
    const auto manifest = ReadCrossPromoManifest("{\"banners\": [" + banners + "]}", Rule(), PromoLimits{}, false);
    ASSERT_TRUE(manifest);
    ASSERT_EQ(manifest->banners.size(), PromoLimits{}.maxBanners);
    EXPECT_EQ(manifest->banners.back().id, "b15");
}

// Readable and valid are separate answers: a document can parse into a banner that must still not
// be shown, for instance because its link was refused.
struct WebBannerCase {
    const char* name;
    const char* text;
    bool readable;
    bool valid;
};

class WebBannerReading : public testing::TestWithParam<WebBannerCase> {};

TEST_P(WebBannerReading, ShowsOnlyAValidAllowedBanner) {
    const auto banner = ReadWebBannerManifest(GetParam().text, Rule(), PromoLimits{});
    ASSERT_EQ(banner.has_value(), GetParam().readable);
    // An unreadable document has no banner to ask, so the valid value of those rows is not looked
    // at.
    if (banner) { EXPECT_EQ(banner->valid(), GetParam().valid); }
}

// Zero passes and negative values do not, for the id as well as the width: an id of 0 and a width
// of 0 are valid, -1 is not. A missing height and a size given as the string "300" make the banner
// invalid too, so neither counts as 0. Unlike the cross-promotion manifest, which drops a refused
// address and keeps the banner, one refused link or picture here makes the whole banner invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebBannerReading,
    testing::Values(
        WebBannerCase{
            "Good",
            R"j({"bannerId": 0, "url": "https://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": 300, "bannerHeight": 80})j",
            true, true},
        WebBannerCase{
            "ZeroWidth",
            R"j({"bannerId": 1, "url": "https://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": 0, "bannerHeight": 80})j",
            true, true},
        WebBannerCase{
            "NegativeWidth",
            R"j({"bannerId": 1, "url": "https://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": -1, "bannerHeight": 80})j",
            true, false},
        WebBannerCase{
            "MissingHeight",
            R"j({"bannerId": 1, "url": "https://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": 3})j",
            true, false},
        WebBannerCase{
            "NegativeId",
            R"j({"bannerId": -1, "url": "https://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": 3, "bannerHeight": 3})j",
            true, false},
        WebBannerCase{
            "HttpLink",
            R"j({"bannerId": 0, "url": "http://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": 3, "bannerHeight": 3})j",
            true, false},
        WebBannerCase{
            "ScriptLink",
            R"j({"bannerId": 0, "url": "javascript:alert(1)", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": 3, "bannerHeight": 3})j",
            true, false},
        WebBannerCase{
            "PictureElsewhere",
            R"j({"bannerId": 0, "url": "https://promo.example.com/g", "bannerUrl": "https://evil.example.net/b.png", "bannerWidth": 3, "bannerHeight": 3})j",
            true, false},
        WebBannerCase{
            "MistypedSize",
            R"j({"bannerId": 0, "url": "https://promo.example.com/g", "bannerUrl": "https://promo.example.com/b.png", "bannerWidth": "300", "bannerHeight": 3})j",
            true, false},
        WebBannerCase{"Null", "null", false, false}, WebBannerCase{"NotJson", "<html>", false, false}),
    promotest::CaseName{});

TEST(AdDocumentReading, KeepsTheKeysOfTheRightKindOnly) {
    const auto only = ReadAdDocument(R"j({"ads": false})j", PromoLimits{});
    ASSERT_TRUE(only);
    // Comparing the optional with false holds only if a value is present: an empty optional is not
    // equal to false, so a dropped key would fail here.
    EXPECT_EQ(only->ads, false);
    EXPECT_FALSE(only->promo.has_value());
    EXPECT_FALSE(only->interstitials.has_value());

    const auto mistyped = ReadAdDocument(R"j({"promo": 1, "ads": "no", "interstitials": 2.5})j", PromoLimits{});
    ASSERT_TRUE(mistyped);
    // In this condition an optional counts as true when it holds a value, even the value false, so
    // the check means that none of the three keys was kept. The numbers 1 and 2.5 and the string
    // "no" are not converted to booleans.
    EXPECT_FALSE(mistyped->promo || mistyped->ads || mistyped->interstitials);

    // Here too an array at the top and text that is not JSON give no document, which differs from
    // a document whose keys are all absent.
    EXPECT_FALSE(ReadAdDocument("[true]", PromoLimits{}));
    EXPECT_FALSE(ReadAdDocument("nope", PromoLimits{}));
}

}  // namespace
