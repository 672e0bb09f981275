// The advertisement configuration against a loopback server, and its answers with the counter kept in the
// player preferences.
#include <gtest/gtest.h>

#include "tests/shell/promo/case_name.h"

#include "engine/core/object.h"
#include "shell/promo/ad_manager.h"
#include "shell/promo/promo_rules.h"
#include "tests/shell/promo/promo_fixture.h"

namespace {

using Kestrava::AdManager;

// Lets the manager load its configuration from the test's server and compares its answers with
// what ends up in the preferences. Stored values and the served document come first and Loaded()
// after them, since the load works on what it finds. From then on CheckPossibleInterstitial() asks
// without a trace, while CountInterstitial() may move the stored count.
class AdManagerTest : public promotest::PromoTest {
protected:
    // The manager once its load has ended (or at once when nothing is configured).
    AdManager* Loaded() {
        AdManager* manager = AdManager::current();
        const engine::Ref<AdManager> ref(manager);
        Frames(1);
        EXPECT_TRUE(FramesUntil([&] { return !ref->loading(); }));
        return ref.get();
    }
};

// The two answers differ on purpose: showAds() reports the stored 0, while CheckPossibleAd() says
// yes as long as no document has loaded, which the server's error 500 ensures.
TEST_F(AdManagerTest, BeforeALoadAdsAndInterstitialsArePossibleWhateverWasStored) {
    Prefs().SetInt(AdManager::ShowAdsKey, 0);
    Serve("/ads.json", promotest::LoopbackServer::Reply{500, {}, "down"});
    AdManager* manager = Loaded();
    EXPECT_FALSE(manager->loaded());
    EXPECT_TRUE(manager->CheckPossibleAd());
    EXPECT_TRUE(manager->CheckPossibleInterstitial());
    EXPECT_FALSE(manager->showAds());
}

// A key missing from the document leaves its setting alone: the period stays at the stored 3, and
// the promotion is on without its key ever being written.
TEST_F(AdManagerTest, ADocumentWithOnlyAdsLeavesThePromotionAndThePeriodAsTheyWere) {
    Prefs().SetInt(AdManager::InterstitialPeriodKey, 3);
    Serve("/ads.json", R"j({"ads": false})j");
    AdManager* manager = Loaded();
    ASSERT_TRUE(manager->loaded());
    EXPECT_FALSE(manager->CheckPossibleAd());
    // The default of 1 is given so that a 0 can come just from a stored value.
    EXPECT_EQ(Prefs().GetInt(AdManager::ShowAdsKey, 1), 0);
    EXPECT_TRUE(manager->showPromo());
    EXPECT_FALSE(Prefs().HasKey(AdManager::ShowPromoKey));
    EXPECT_EQ(manager->interstitialPeriod(), 3);
}

struct RefusedPeriod {
    const char* name;
    const char* document;
};

class AdManagerPeriod : public AdManagerTest, public testing::WithParamInterface<RefusedPeriod> {};

// A period of zero or less is stored as kNeverPeriod instead. No occasion is then counted either,
// so the 5 put in beforehand stays 5.
TEST_P(AdManagerPeriod, OfZeroOrLessIsNeverStoredAsGivenAndReadsAsNever) {
    Prefs().SetInt(AdManager::ShowCountKey, 5);
    Serve("/ads.json", GetParam().document);
    AdManager* manager = Loaded();
    ASSERT_TRUE(manager->loaded());
    EXPECT_EQ(Prefs().GetInt(AdManager::InterstitialPeriodKey, 2), Kestrava::kNeverPeriod);
    EXPECT_FALSE(manager->CheckPossibleInterstitial());
    EXPECT_FALSE(manager->CountInterstitial());
    EXPECT_EQ(Prefs().GetInt(AdManager::ShowCountKey), 5);
}

INSTANTIATE_TEST_SUITE_P(Periods, AdManagerPeriod,
                         testing::Values(RefusedPeriod{"Zero", R"j({"interstitials": 0})j"},
                                         RefusedPeriod{"Negative", R"j({"interstitials": -4})j"}),
                         promotest::CaseName{});

// Here the zero comes from the preferences and not from a document, so the check made on loading
// can't catch it. The answer has to be no before the period is used as a divisor.
TEST_F(AdManagerTest, AZeroPeriodStoredByAnEarlierBuildReadsAsNeverWithoutDividing) {
    Prefs().SetInt(AdManager::InterstitialPeriodKey, 0);
    // Leaves the address out of the configuration, so nothing is requested and the stored zero is
    // not replaced.
    UseWithout(&Kestrava::PromotionConfiguration::adConfiguration);
    AdManager* manager = Loaded();
    EXPECT_FALSE(manager->CountInterstitial());
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(AdManagerTest, TheCounterCountsEachOccasionAndTheCheckNeverDoes) {
    Serve("/ads.json", R"j({"interstitials": 3, "promo": false})j");
    AdManager* manager = Loaded();
    ASSERT_TRUE(manager->loaded());
    EXPECT_FALSE(manager->showPromo());
    std::vector<bool> answers;
    // With a period of 3 the counts 1 and 2 answer no and 3 answers yes, then 4, 5 and 6 go the
    // same way. The count is not reset after a yes.
    for (int i = 0; i < 6; ++i) {
        const bool checked = manager->CheckPossibleInterstitial();
        // Read between the two calls: the check has answered for the coming occasion, yet the
        // count still equals the number of earlier turns.
        EXPECT_EQ(Prefs().GetInt(AdManager::ShowCountKey), i);
        const bool counted = manager->CountInterstitial();
        EXPECT_EQ(checked, counted);
        answers.push_back(counted);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(Prefs().GetInt(AdManager::ShowCountKey), 6);
}

// With a period of 1 the answer is yes whatever the count, so the key is not even created.
TEST_F(AdManagerTest, PeriodOneAnswersYesWithoutTouchingTheCount) {
    Serve("/ads.json", R"j({"interstitials": 1})j");
    AdManager* manager = Loaded();
    ASSERT_TRUE(manager->loaded());
    EXPECT_TRUE(manager->CountInterstitial());
    EXPECT_FALSE(Prefs().HasKey(AdManager::ShowCountKey));
}

}  // namespace
