// The main menu's web banner against a loopback server: what the preference asks for, the picture and its
// failures, the click that opens the link only when the rule allows it, input ignored behind a dimmed
// window, and the close that lasts across a restart.
#include <gtest/gtest.h>

#include "tests/shell/promo/case_name.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/prefs.h"
#include "engine/platform/web_address.h"
#include "render/buttons/vo_state_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background.h"
#include "shell/promo/banner_ui.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/shell/promo/promo_fixture.h"
#include "ui/popup.h"

namespace {

using Kestrava::BannerUI;
using promotest::Png;

using promotest::RecordingOpener;

// Builds a BannerUI by hand and drives it against the loopback server of the base fixture. A test
// sets the ShowKey preference, serves a manifest and perhaps a picture, makes the banner, then
// runs frames until the banner is showing or has asked for its default. The outcome is read from
// showing(), defaultsShown(), the server's request list and opened_, where the opener installed in
// SetUp records links. Serving and setting the preference come before MakeBanner, so the first
// frame already finds them. The last test also restarts the engine to see what the stored
// preference does.
class BannerUITest : public promotest::PromoTest {
protected:
    // The base fixture goes first; the recording opener then replaces whatever opener is
    // installed, so a click adds to opened_ and no browser starts.
    void SetUp() override {
        PromoTest::SetUp();
        engine::UrlOpener::Install(std::make_unique<RecordingOpener>(&opened_));
    }
    // The opener holds the address of opened_, so it is uninstalled while that vector still
    // exists.
    void TearDown() override {
        engine::UrlOpener::Install(nullptr);
        PromoTest::TearDown();
    }

    // The banner as the menu authors it: its own opacity at 0, the picture switched off until it arrives.
    BannerUI* MakeBanner() {
        engine::Object* root = engine::Object::Create("WebBanner");
        auto* opacity = root->AddComponent<VoTech::VoOpacityController>();
        // Starting at 0 gives meaning to the later check for opacity 1: the banner itself has to
        // raise it.
        opacity->startOpacity = 0;
        engine::Object* pictureObject = engine::Object::Create("Picture", root);
        auto* picture = pictureObject->AddComponent<VoTech::VoBackground>();
        // Switched off here, an enabled picture later proves that the banner turned it on, and the
        // failure cases can check that it did not.
        picture->SetEnabled(false);
        picture->opacityController = opacity;
        auto* button = root->AddComponent<VoTech::VoStateButton>();
        engine::Object* closeObject = engine::Object::Create("Close", root);
        auto* close = closeObject->AddComponent<VoTech::VoStateButton>();
        // The references are assigned after AddComponent but before a frame runs, so the banner's
        // first frame finds them set.
        auto* banner = root->AddComponent<BannerUI>();
        banner->bannerImage = picture;
        banner->button = button;
        banner->closeButton = close;
        banner->opacityController = opacity;
        return banner;
    }
    // The picture is a path that Url makes absolute, while the link goes in as given, so a test
    // can name a complete address. Neither is escaped for JSON: a quote or backslash in them would
    // break the manifest.
    void ServeBanner(const std::string& link, const std::string& picture = "/banner.png") {
        Serve("/banner.json", "{\"bannerId\": 0, \"url\": \"" + link + "\", \"bannerUrl\": \"" + Url(picture) +
                                  "\", \"bannerWidth\": 300, \"bannerHeight\": 80}");
    }

    std::vector<std::string> opened_;
};

// A manifest is served although it should go unread: with nothing to fetch, an empty request list
// would prove little.
TEST_F(BannerUITest, WithoutThePreferenceNothingIsFetchedAndTheBookAdvertisementIsAsked) {
    ServeBanner(Url("/game"));
    BannerUI* banner = MakeBanner();
    Frames(5);
    EXPECT_FALSE(banner->enabled());
    EXPECT_EQ(banner->defaultsShown(), 1);
    EXPECT_TRUE(server_->requests().empty());
}

// The counterpart of the test above: the preference asks for the banner, but the manifest address
// is missing from the configuration, and the result is the same single request for the default.
TEST_F(BannerUITest, APreferenceForTheBannerWithoutAConfiguredManifestFetchesNothing) {
    Prefs().SetInt(BannerUI::ShowKey, 1);
    UseWithout(&Kestrava::PromotionConfiguration::bannerManifest);
    BannerUI* banner = MakeBanner();
    Frames(5);
    EXPECT_EQ(banner->defaultsShown(), 1);
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(BannerUITest, TheBannerShowsItsPictureAtItsSizeAndAClickOpensItsLink) {
    Prefs().SetInt(BannerUI::ShowKey, 1);
    ServeBanner(Url("/game"));
    // The picture is 30 by 8 while the manifest says 300 by 80, so the size checks below can pass
    // only if the manifest's size is used.
    Serve("/banner.png", Png(30, 8));
    const engine::Ref<BannerUI> banner(MakeBanner());
    // Waiting for either outcome ends the wait as soon as the banner gives up; the next assertion
    // then tells which of the two happened.
    ASSERT_TRUE(FramesUntil([&] { return banner->showing() || banner->defaultsShown() > 0; }));
    ASSERT_TRUE(banner->showing());
    EXPECT_EQ(banner->defaultsShown(), 0);
    EXPECT_TRUE(banner->bannerImage->enabled());
    EXPECT_EQ(banner->bannerImage->backgroundSize().x, 300);
    EXPECT_EQ(banner->bannerImage->backgroundSize().y, 80);
    EXPECT_FLOAT_EQ(banner->opacityController->opacity(), 1);
    banner->OnClick();
    EXPECT_EQ(opened_, std::vector<std::string>{Url("/game")});
}

struct PictureCase {
    const char* name;
    std::string picture;  // the body served; empty: nothing served (404)
};

class BannerPictureFailure : public BannerUITest, public testing::WithParamInterface<PictureCase> {};

TEST_P(BannerPictureFailure, IsSkippedWithAWarningAndTheBookAdvertisementIsAsked) {
    Prefs().SetInt(BannerUI::ShowKey, 1);
    ServeBanner(Url("/game"));
    // For the empty body the path stays unserved, which makes the missing picture a failed request
    // and not an empty answer.
    if (!GetParam().picture.empty()) Serve("/banner.png", GetParam().picture);
    const engine::Ref<BannerUI> banner(MakeBanner());
    ASSERT_TRUE(FramesUntil([&] { return banner->showing() || banner->defaultsShown() > 0; }));
    EXPECT_FALSE(banner->showing());
    EXPECT_EQ(banner->defaultsShown(), 1);
    EXPECT_TRUE(Logged("the picture " + Url("/banner.png") + " is skipped")) << GetParam().name;
    EXPECT_FALSE(banner->bannerImage->enabled());
}

// The 200 by 200 picture has 160,000 bytes of RGBA data, well above 65,536, so it stays over the
// limit when the noise hardly shrinks.
std::string BigPng() {
    // A picture whose bytes exceed the test configuration's limit of 64 KiB: noise does not compress.
    engine::Image image(200, 200);
    std::uint32_t x = 12345;
    // A linear congruential generator whose 32-bit state wraps on overflow. The top byte is used
    // because the low bits of such a generator repeat after few steps. With the fixed seed 12345
    // the first state is 3554416254 and the first byte 211, the same on every run.
    for (auto& b : image.rgba) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    auto bytes = engine::EncodePng(image);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The four cases fail at different stages: no answer, bytes that are not an image, too many bytes,
// and too large a picture. The 5000 by 1 image has just 20,000 bytes of raw RGBA data, below the
// 64 KiB limit, so its refusal comes from its dimensions and not from its file size.
INSTANTIATE_TEST_SUITE_P(Pictures, BannerPictureFailure,
                         testing::Values(PictureCase{"Missing", ""}, PictureCase{"NotAPicture", "<html>hello</html>"},
                                         PictureCase{"TooBig", BigPng()},
                                         PictureCase{"TooManyPixels", promotest::Png(5000, 1)}),
                         promotest::CaseName{});

TEST_F(BannerUITest, ALinkOrPictureTheRuleRefusesIsNeverOpenedNorFetched) {
    Prefs().SetInt(BannerUI::ShowKey, 1);
    Serve(
        "/banner.json",
        R"j({"bannerId": 0, "url": "javascript:alert(1)", "bannerUrl": "https://evil.example.net/b.png", "bannerWidth": 3, "bannerHeight": 3})j");
    const engine::Ref<BannerUI> banner(MakeBanner());
    ASSERT_TRUE(FramesUntil([&] { return banner->defaultsShown() > 0; }));
    // The click handler is called directly although no banner is showing, so the refused link has
    // to be held back by the handler's own path and not by a hidden button.
    banner->OnClick();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(server_->requests().size(), 1u);  // the manifest only
}

TEST_F(BannerUITest, WhileAWindowDimsTheMenuTheBannerTakesNoInput) {
    Prefs().SetInt(BannerUI::ShowKey, 1);
    ServeBanner(Url("/game"));
    Serve("/banner.png", Png(4, 4));
    const engine::Ref<BannerUI> banner(MakeBanner());
    ASSERT_TRUE(FramesUntil([&] { return banner->showing(); }));
    engine::Object* window = engine::Object::Create("Window");
    VoTech::Popup::AddFade(window);
    Frames(1);
    // Without a fader the checks below would say nothing about dimming, so its presence is
    // asserted first.
    ASSERT_NE(VoTech::Popup::fader(), nullptr);
    EXPECT_FALSE(banner->CheckFades());
    banner->OnClick();
    banner->OnCloseClick();
    EXPECT_TRUE(opened_.empty());
    // Closing stores -1, as the restart test shows. The condition accepts a missing key or another
    // value, and fails only if the ignored close was stored after all.
    EXPECT_FALSE(Prefs().HasKey(BannerUI::ShowKey) && Prefs().GetInt(BannerUI::ShowKey) == -1);
    EXPECT_TRUE(banner->object()->activeSelf());
}

TEST_F(BannerUITest, ClosedForGoodItStaysClosedAfterARestart) {
    platformtest::TempFolder folder;
    // The preferences are bound to a file before the key is set, so that the close has somewhere
    // to persist.
    engine::Prefs::Open(folder / "prefs.json");
    Prefs().SetInt(BannerUI::ShowKey, 1);
    ServeBanner(Url("/game"));
    Serve("/banner.png", Png(4, 4));
    const engine::Ref<BannerUI> banner(MakeBanner());
    ASSERT_TRUE(FramesUntil([&] { return banner->showing(); }));
    banner->OnCloseClick();
    EXPECT_FALSE(banner->object()->activeSelf());
    // Counted after the close, so that an unchanged number later proves the restarted banner sent
    // nothing.
    const std::size_t requests = server_->requests().size();

    Restart();
    engine::Prefs::Open(folder / "prefs.json");  // read back from the file
    EXPECT_EQ(Prefs().GetInt(BannerUI::ShowKey), -1);
    BannerUI* again = MakeBanner();
    Frames(5);
    EXPECT_FALSE(again->enabled());
    // A stored -1 differs from an unset preference: both disable the banner, but here the default
    // is not asked for either, so the count is 0 and not 1.
    EXPECT_EQ(again->defaultsShown(), 0);
    EXPECT_EQ(server_->requests().size(), requests);
}

}  // namespace
