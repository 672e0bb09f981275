// The finish scene "arena_finish" as the game loads it after a run: the rank and the next run's gold, the
// record table against the three rivals and the new record that cross-fades over its line, the score counted
// up with the rank number stepping down to the rank reached, the run ended, the score reported while signed in
// and the sign-in asked for on screen once, silently afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/screens/arena_finish_rules.h"
#include "arena/screens/arena_finish_screen.h"
#include "engine/platform/fake_game_service.h"
#include "engine/platform/platform.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/achievements/game_service_bridge.h"
#include "model/saves/arena_session.h"
#include "render/text/vo_text_mesh.h"
#include "tests/arena/arena_screen_fixture.h"

namespace {

using Kestrava::ArenaFinishScreen;
using Kestrava::ArenaRecordLine;
using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::ArenaSessionState;
namespace Finish = Kestrava::Arena::Finish;

class ArenaFinishTest : public arenatest::ArenaScreenTest {
protected:
    ArenaFinishTest() : ArenaScreenTest({"arena_finish", "b1_mainmenu"}) {}
    void SetUp() override {
        ArenaScreenTest::SetUp();
        // A service the player is not signed in to (the desktop's own signs in at once), answering through
        // the main thread; the bridge's own silent sign-in as it is made is not the screen's.
        auto made = std::make_unique<engine::FakeGameService>();
        service = made.get();
        service->SetSignInResult(false);
        engine::GameService::Install(std::move(made));
        platform_ = engine::Platform::Attach(eng());
        Kestrava::GooglePlatformExtras::current();
        Frames(2);
        service->signInRequests.clear();
    }
    void TearDown() override {
        ArenaSession::Stop(false);
        platform_.Disconnect();
        engine::GameService::Install(nullptr);
        ArenaScreenTest::TearDown();
    }
    VoTech::VoPlayerPrefs& prefs() { return *VoTech::VoPlayerPrefs::current(); }

    // A run that ended at `wave` with `score` (won when `won`) against the best score `record` before it, and
    // the finish screen loaded for it and run until its count has ended.
    ArenaFinishScreen* Finished(std::int32_t wave, std::int32_t score, bool won, std::int32_t record) {
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(wave);
        run->SetScore(score);
        run->SetState(won ? ArenaSessionState::Won : ArenaSessionState::Lost);
        EXPECT_TRUE(run->Store());
        ArenaSession::SetRecord(record);
        EXPECT_TRUE(eng().LoadScene("arena_finish"));
        EXPECT_GE(FramesUntil([&] { return eng().FindComponent<ArenaFinishScreen>() != nullptr; }), 0);
        const engine::Ref<ArenaFinishScreen> screen(eng().FindComponent<ArenaFinishScreen>());
        EXPECT_GE(FramesUntil([&] { return !screen || screen->isCounted(); }, 900), 0);
        Frames(40);  // the cross-fade's end
        return screen.get();
    }
    // The table's lines as they read.
    static std::vector<std::string> Lines(const ArenaFinishScreen& screen) {
        std::vector<std::string> out;
        for (const auto& line : screen.lines())
            out.push_back(line ? line->title->text() + " " + line->score->text() + (line->isMyRecord ? " (mine)" : "")
                               : "<gone>");
        return out;
    }
    static std::string Shown(const engine::Ref<VoTech::VoTextMesh>& label) { return label ? label->text() : "<none>"; }

    engine::FakeGameService* service = nullptr;
    engine::Connection platform_;
};

TEST_F(ArenaFinishTest, AWonRunOverTheOldRecordTakesTheFirstRivalsLine) {
    ArenaFinishScreen* screen = Finished(9, 5000, true, 3500);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(prefs().GetInt(ArenaSession::GoldBonusKey, 0), 500);
    EXPECT_EQ(ArenaSession::Record(), 5000);
    EXPECT_EQ(Lines(*screen), (std::vector<std::string>{"1. Your record 5000 (mine)", "2. Your record 3500 (mine)",
                                                        "3. Brokk the Sellsword 1000"}));
    EXPECT_EQ(Shown(screen->rankNumber), "Rank 1");
    EXPECT_EQ(Shown(screen->scoreText), "Score: 5000");
    EXPECT_EQ(Shown(screen->nextGoldText), "Next run starts with +500");
    // The run is over and its document gone.
    EXPECT_EQ(ArenaSession::Current(), nullptr);
    EXPECT_FALSE(HasRun());
}

TEST_F(ArenaFinishTest, AFirstRecordTakesTheFourthLineAndTheRankNumberStepsDownToEight) {
    ArenaSession* run = ArenaSession::StartNew();
    run->SetWave(3);
    run->SetScore(800);
    run->SetState(ArenaSessionState::Lost);
    ArenaSession::SetRecord(0);
    ASSERT_TRUE(eng().LoadScene("arena_finish"));
    ASSERT_GE(FramesUntil([&] { return eng().FindComponent<ArenaFinishScreen>() != nullptr; }), 0);
    const engine::Ref<ArenaFinishScreen> screen(eng().FindComponent<ArenaFinishScreen>());
    ASSERT_GE(FramesUntil([&] { return !screen || !screen->lines().empty(); }), 0);
    ASSERT_TRUE(screen);
    // Before the count the fourth line keeps the template's texts, and it is the one a new record takes.
    ASSERT_EQ(screen->lines().size(), 4u);
    EXPECT_EQ(screen->chosenLine(), screen->lines()[3].get());
    EXPECT_FALSE(screen->lines()[3]->isMyRecord);
    std::vector<std::string> numbers;
    for (int frame = 0; frame < 900 && !screen->isCounted(); ++frame) {
        Frames(1);
        const std::string shown = Shown(screen->rankNumber);
        if (numbers.empty() || numbers.back() != shown) numbers.push_back(shown);
    }
    Frames(40);
    EXPECT_EQ(numbers, (std::vector<std::string>{"Rank", "Rank 10", "Rank 9", "Rank 8"}));
    EXPECT_EQ(prefs().GetInt(ArenaSession::GoldBonusKey, 0), 150);
    EXPECT_EQ(Lines(*screen),
              (std::vector<std::string>{"1. Hallgrim of the Frost Gate 4500", "2. Velisande the Ember Mage 3000",
                                        "3. Brokk the Sellsword 1000", "4. Your record 800 (mine)"}));
    EXPECT_EQ(screen->chosenLine(), nullptr);
}

TEST_F(ArenaFinishTest, ANoughtScoreCountsNothingButShowsTheRankAndTheGoldItLeaves) {
    ArenaFinishScreen* screen = Finished(2, 0, false, 1200);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(prefs().GetInt(ArenaSession::GoldBonusKey, 0), 100);
    EXPECT_EQ(ArenaSession::Record(), 1200);
    EXPECT_EQ(Shown(screen->scoreText), "Score: 0");
    // Not the empty count's first rank and +0: what the run earned.
    EXPECT_EQ(Shown(screen->rankNumber), "Rank 9");
    EXPECT_EQ(Shown(screen->nextGoldText), "Next run starts with +100");
    EXPECT_TRUE(service->signInRequests.empty());
    EXPECT_TRUE(service->reportedScores.empty());
    EXPECT_EQ(Lines(*screen),
              (std::vector<std::string>{"1. Hallgrim of the Frost Gate 4500", "2. Velisande the Ember Mage 3000",
                                        "3. Your record 1200 (mine)"}));
}

TEST_F(ArenaFinishTest, TheSignInIsAskedOnScreenOnceAndSilentlyAfterwards) {
    service->SetSignInResult(false);
    ASSERT_NE(Finished(1, 300, false, 0), nullptr);
    EXPECT_EQ(service->signInRequests, std::vector<bool>{false});
    EXPECT_EQ(prefs().GetInt(Finish::AuthenticateRequestedKey, 0), 1);
    EXPECT_TRUE(service->reportedScores.empty());

    LoadPlainScene();
    Frames(1);
    ASSERT_NE(Finished(2, 400, false, 300), nullptr);
    EXPECT_EQ(service->signInRequests, (std::vector<bool>{false, true}));
}

TEST_F(ArenaFinishTest, ASignedInPlayersScoreGoesToTheLeaderboard) {
    service->SetSignInResult(true);
    service->SignIn(false);
    service->signInRequests.clear();
    Frames(2);
    ASSERT_TRUE(service->isSignedIn());
    ArenaFinishScreen* screen = Finished(4, 1300, false, 0);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(service->reportedScores.size(), 1u);
    EXPECT_EQ(service->reportedScores[0].second, 1300);
    EXPECT_TRUE(service->signInRequests.empty());
    // The sign-in button is not offered to a player who is signed in.
    EXPECT_FALSE(screen->socialButton->object()->activeSelf());
}

TEST_F(ArenaFinishTest, WithoutARunTheScreenGoesToTheMainMenu) {
    ASSERT_TRUE(eng().LoadScene("arena_finish"));
    EXPECT_GE(FramesUntil([&] { return !ScenesLoaded().empty() && ScenesLoaded().back() == "b1_mainmenu"; }, 60), 0);
}

}  // namespace
