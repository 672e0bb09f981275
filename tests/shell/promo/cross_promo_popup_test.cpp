// The promotion window built from the game's template over a manifest from the loopback server: its big
// banners and page dots, the small banners drawn without repeats, the pictures fading in, the carousel's
// pages after a drag, a tap that opens the banner's link, and a second opening that shows the pictures at once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/promo/cross_promo_manager.h"
#include "shell/promo/cross_promo_popup.h"
#include "tests/shell/promo/promo_fixture.h"
#include "tests/shell/settings/settings_fixture.h"

namespace {

using Kestrava::CrossPromoManager;
using Kestrava::CrossPromoPopup;

// Opens the promotion window from its template over a served manifest and checks layout, pictures,
// taps and paging. SetUp installs the server's configuration and a recording opener, then serves
// two big banners, five small ones and the pictures. Open makes the popup and waits until it is
// ready and has finished appearing; Pictures then waits for the downloads to be shown. The tests
// call the slider handlers directly or tap at a position, and read the result from the popup's
// banners, its container's position and opened_.
class CrossPromoPopupTest : public shelltest::ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        ASSERT_TRUE(server_.ok());
        Kestrava::PromotionConfiguration::Use(server_.Configuration());
        engine::UrlOpener::Install(std::make_unique<promotest::RecordingOpener>(&opened_));
        // Five small banners, s0 to s4, share one picture address. The window draws three of them,
        // so there are enough for a draw without repeats, and a comma is put before each but the
        // first.
        std::string small;
        for (int i = 0; i < 5; ++i)
            small += std::string(i ? "," : "") + "{\"id\": \"s" + std::to_string(i) + "\", \"image\": \"" +
                     server_.Url("/s.png") + "\"}";
        // The script link stands before the allowed one in the first banner, so a tap has to skip
        // it to reach the good link. The second banner has no picture on purpose, to show what a
        // banner without one does.
        server_.Serve("/promo.json", "{\"version\": 4, \"banners\": [{\"id\": \"one\", \"image\": \"" +
                                         server_.Url("/one.png") + "\", \"urls\": [\"javascript:x()\", \"" +
                                         server_.Url("/one") + "\"]}, {\"id\": \"two\"}], \"bannersSmall\": [" + small +
                                         "]}");
        server_.Serve("/one.png", promotest::Png(52, 20));
        server_.Serve("/s.png", promotest::Png(15, 6));
    }
    // The opener points at opened_, so it is removed before the fixture is taken down.
    void TearDown() override {
        engine::UrlOpener::Install(nullptr);
        ShellWindowTest::TearDown();
    }

    CrossPromoPopup* Open() {
        // The Ref is checked before the popup is made, so a missing configuration is reported on
        // its own and not as a popup that never gets ready.
        const engine::Ref<CrossPromoManager> manager(CrossPromoManager::configured());
        EXPECT_TRUE(manager);
        auto* popup = Make<CrossPromoPopup>("Popups/CrossPromoPopup", 10);
        EXPECT_NE(popup, nullptr);
        // Both conditions matter: a ready window may still be moving in, and the tests read
        // positions and tap at them.
        EXPECT_TRUE(
            promotest::StepUntil([this] { Frames(1); }, [&] { return popup->isReady() && !popup->isAppearing(); }));
        return popup;
    }
    // Waits for the first big banner and the third small one. The second big banner has no picture
    // and would hold the wait until it timed out. Index 2 needs three small banners to exist.
    bool Pictures(CrossPromoPopup* popup) {
        return promotest::StepUntil(
            [this] { Frames(1); },
            [&] { return popup->bigBanners()[0]->pictureShown() && popup->smallBanners()[2]->pictureShown(); });
    }
    float ContainerX(CrossPromoPopup* popup) { return popup->bigBannerContainer->transform().position().x; }

    promotest::PromoServer server_;
    std::vector<std::string> opened_;
};

TEST_F(CrossPromoPopupTest, ShowsTheBigBannersWithDotsAndThreeDistinctSmallBannersCentred) {
    CrossPromoPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->bigBanners().size(), 2u);
    EXPECT_EQ(popup->currentBannerIndex(), 0);
    EXPECT_TRUE(popup->bigBanners()[0]->current);
    ASSERT_TRUE(popup->bigBanners()[0]->dot);
    ASSERT_TRUE(popup->bigBanners()[1]->dot);
    // Dots are spaced evenly around their container: with two of them and a spacing of 20, they
    // would lie at -10 and +10 from its centre. The first check takes the distance, the second the
    // midpoint.
    const float dx =
        popup->bigBanners()[1]->dot->transform().position().x - popup->bigBanners()[0]->dot->transform().position().x;
    EXPECT_FLOAT_EQ(dx, popup->bigBannerDotSpacing);
    EXPECT_FLOAT_EQ(popup->bigBanners()[0]->dot->transform().position().x + dx / 2,
                    popup->bigBannerDotContainer->transform().position().x);

    ASSERT_EQ(popup->smallBanners().size(), 3u);
    // A set drops duplicates, so three ids in it mean that no small banner was drawn twice.
    std::set<std::string> ids;
    float sum = 0;
    for (const auto& small : popup->smallBanners()) {
        ids.insert(small->banner()->id());
        sum += small->transform().position().x;
    }
    EXPECT_EQ(ids.size(), 3u);
    // The mean of the three positions equals the container's centre when the row is centred,
    // whatever the spacing or the order drawn. The tolerance allows for rounding in the sum.
    EXPECT_NEAR(sum / 3, popup->smallBannerContainer->transform().position().x, 1e-3);
    EXPECT_EQ(CrossPromoManager::configured()->version(), 4);
    EXPECT_EQ(VoTech::VoPlayerPrefs::current()->GetInt(CrossPromoManager::PrevVersionKey), 4);  // seen
}

TEST_F(CrossPromoPopupTest, PicturesFadeInAndOnlyThenTheBannerTakesATapThatOpensItsAllowedLink) {
    CrossPromoPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* first = popup->bigBanners()[0].get();
    // Checked before the wait for the pictures: until its picture is shown, the banner has to
    // refuse taps.
    EXPECT_FALSE(first->button->IsEnabled);
    ASSERT_TRUE(Pictures(popup));
    EXPECT_TRUE(first->button->IsEnabled);
    EXPECT_FALSE(first->loader);  // the loading indicator is gone
    // The second banner has no picture: it keeps its indicator and never takes a tap.
    Frames(5);
    EXPECT_FALSE(popup->bigBanners()[1]->pictureShown());
    EXPECT_FALSE(popup->bigBanners()[1]->button->IsEnabled);

    // The tap goes through the input path at the banner's own position, so it also tests that the
    // button can be reached there.
    const engine::Vec3 at = first->transform().position();
    TapAt({at.x, at.y});
    Frames(3);
    EXPECT_EQ(opened_, std::vector<std::string>{server_.Url("/one")});
}

TEST_F(CrossPromoPopupTest, ADragTurnsThePageOnlyBeyondTheSwitchOffsetAndNotPastEitherEnd) {
    CrossPromoPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const float zero = ContainerX(popup);
    // RunUntil gives a negative number when the condition did not come true within the 600
    // allowed, so a page that keeps sliding fails the assertion.
    auto settle = [&] { return RunUntil([&] { return !popup->sliding(); }, 600) >= 0; };

    // The first page dragged to the right snaps back.
    popup->OnSliderStart(popup->bigBannerSlider.get());
    // Positive offsets drag to the right, towards an earlier page; the first page has none, so
    // even 300 leaves the index at 0.
    popup->OnSliderOffset(popup->bigBannerSlider.get(), 300);
    popup->OnSliderStop(popup->bigBannerSlider.get(), 300);
    ASSERT_TRUE(settle());
    EXPECT_EQ(popup->currentBannerIndex(), 0);
    EXPECT_FLOAT_EQ(ContainerX(popup), zero);

    // A short drag to the left comes back too; a long one turns to the second page.
    popup->OnSliderOffset(popup->bigBannerSlider.get(), -popup->bigBannerSwitchOffset + 1);
    popup->OnSliderStop(popup->bigBannerSlider.get(), -popup->bigBannerSwitchOffset + 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(popup->currentBannerIndex(), 0);
    popup->OnSliderStart(popup->bigBannerSlider.get());
    popup->OnSliderOffset(popup->bigBannerSlider.get(), -200);
    popup->OnSliderStop(popup->bigBannerSlider.get(), -200);
    ASSERT_TRUE(settle());
    EXPECT_EQ(popup->currentBannerIndex(), 1);
    // The container moves and the pages move with it: page 1 lies one spacing to the left of where
    // page 0 had it.
    EXPECT_FLOAT_EQ(ContainerX(popup), zero - popup->bigBannerSpacing);
    EXPECT_TRUE(popup->bigBanners()[1]->current);
    EXPECT_FALSE(popup->bigBanners()[0]->current);

    // The last page dragged to the left snaps back.
    popup->OnSliderStart(popup->bigBannerSlider.get());
    // Twice the drag that turned the page before, yet the index stays at 1, because two banners
    // end there.
    popup->OnSliderOffset(popup->bigBannerSlider.get(), -400);
    popup->OnSliderStop(popup->bigBannerSlider.get(), -400);
    ASSERT_TRUE(settle());
    EXPECT_EQ(popup->currentBannerIndex(), 1);
}

TEST_F(CrossPromoPopupTest, ASecondOpeningShowsTheDownloadedPicturesAtOnceWithoutFetchingAgain) {
    CrossPromoPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Pictures(popup));
    // The Ref turns false when the popup is destroyed, which lets the test wait for the real end
    // of the first window and not just for the call to Close.
    const engine::Ref<CrossPromoPopup> first(popup);
    popup->Close();
    ASSERT_GE(RunUntil([&] { return !first; }), 0);
    const std::size_t fetched = server_.RequestsFor("/one.png");
    EXPECT_EQ(fetched, 1u);

    auto* again = Make<CrossPromoPopup>("Popups/CrossPromoPopup", 10);
    ASSERT_NE(again, nullptr);
    ASSERT_GE(RunUntil([&] { return again->isReady(); }), 0);
    Frames(1);
    // The wait covers readiness plus one frame and leaves out Pictures, so a picture that had to
    // download or fade in again would not be shown yet.
    EXPECT_TRUE(again->bigBanners()[0]->pictureShown());
    EXPECT_EQ(server_.RequestsFor("/one.png"), fetched);
}

}  // namespace
