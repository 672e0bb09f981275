// Achievements: the local document raised only upwards and queued only on a change, its older bare-array
// form, progress reaching the game service in order, completions made while signed out sent after a later
// sign-in, completed achievements the service still shows locked sent again at start, and the bridge's
// initialisation.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/platform/fake_game_service.h"
#include "engine/platform/main_thread.h"
#include "framework/storage/default_storage.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/achievements.h"
#include "model/achievements/game_service_bridge.h"
#include "model/saves/save_manager.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using Kestrava::AchievementManager;
using Kestrava::GooglePlatformExtras;
using Kestrava::GameData::Achievements;
using Kestrava::GameData::Json;
using Kestrava::GameData::SaveManager;
using Strings = std::vector<std::string>;

// Unlike the helper's fixture, this one does not sign in during SetUp. A test first scripts the
// service's answers or stores a document, then calls StartUp itself.
class AchievementsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::MainThread::Clear();
        auto fake = std::make_unique<engine::FakeGameService>();
        // Kept for scripting and inspection; GameService owns the fake after the move.
        service = fake.get();
        engine::GameService::Install(std::move(fake));
        manager = SaveManager::current();
        ASSERT_NE(manager, nullptr);
        // Documents are read from and written to a fresh temporary folder, so no progress carries
        // over between tests.
        manager->UseStorage(std::make_unique<VoTech::DefaultStorage>(tmp_.path().string()));
    }
    // Drops answers still waiting in the queue before the engine they were meant for goes away.
    void TearDown() override {
        engine::MainThread::Clear();
        EngineTest::TearDown();
    }
    // Frames, with the service's answers delivered at the start of each, as the game's loop does.
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            engine::MainThread::RunPending();
            Frames(1);
        }
    }
    // The start-up screen's order: the bridge (which signs in silently), then the manager.
    void StartUp() {
        GooglePlatformExtras::Initialize();
        AchievementManager::Initialize();
        // The sign-in answer comes through the main-thread queue, so the manager does not know the
        // result until steps have run.
        Step(2);
    }

    platformtest::TempFolder tmp_;
    engine::FakeGameService* service = nullptr;
    SaveManager* manager = nullptr;
};

TEST_F(AchievementsTest, ProgressOnlyRisesAndOnlyAChangeQueuesTheDocument) {
    StartUp();
    AchievementManager::ReportAchievement("chest_3", 0.33f);
    EXPECT_TRUE(manager->IsPending(&Achievements::Current()));
    // Writes the queued document, so the checks after the equal and the lower report start from
    // nothing pending.
    Step(1);
    AchievementManager::ReportAchievement("chest_3", 0.33f);
    AchievementManager::ReportAchievement("chest_3", 0.2f);
    EXPECT_FALSE(manager->IsPending(&Achievements::Current()));
    AchievementManager::ReportAchievement("chest_3", 0.67f);
    EXPECT_TRUE(manager->IsPending(&Achievements::Current()));
    // Reported without a share, which means complete, yet it leaves no entry: the document still
    // holds chest_3 alone.
    AchievementManager::ReportAchievement("shopping");
    ASSERT_EQ(Achievements::Current().entries().size(), 1u);
    EXPECT_FLOAT_EQ(Achievements::Current().entries()[0].progress, 0.67f);
    // The best share, 0.67, is short of complete, and partial progress stays local.
    EXPECT_TRUE(service->reportedAchievements.empty());
}

TEST_F(AchievementsTest, CompletedAchievementsAndScoresReachTheServiceInOrder) {
    StartUp();
    ASSERT_TRUE(AchievementManager::IsAuthenticated());
    AchievementManager::ReportAchievement("chest");
    AchievementManager::ReportAchievement("speed", 0.5f);
    AchievementManager::ReportAchievement("skill_1");
    // Complete already, so the repeat is not sent again; speed goes out when it reaches 1, after
    // skill_1, although its first report came earlier.
    AchievementManager::ReportAchievement("chest");
    AchievementManager::ReportAchievement("speed", 1.0f);
    // A score of 0 and an empty board name are both dropped, which leaves the 1200 as the one
    // score sent.
    AchievementManager::ReportScore("arena", 0);
    AchievementManager::ReportScore("", 10);
    AchievementManager::ReportScore("arena", 1200);
    // No step lies between the reports and these checks: while signed in, a completion or score
    // reaches the service within the call.
    EXPECT_EQ(service->reportedAchievements, (Strings{"chest", "skill_1", "speed"}));
    ASSERT_EQ(service->reportedScores.size(), 1u);
    EXPECT_EQ(service->reportedScores[0], (std::pair<std::string, std::int64_t>{"arena", 1200}));
}

TEST_F(AchievementsTest, ServiceIdsComeFromTheBookAndUnknownOnesAreNotSent) {
    StartUp();
    // The resolver turns an achievement's own id into the service's. No value means the service
    // has no such achievement, so skill_1 is not sent, while chest goes out under the id the book
    // gives it.
    AchievementManager::SetResolver([](std::string_view id) {
        return id == "skill_1" ? std::nullopt : AchievementManager::ResolveWithCurrentBook(id);
    });
    AchievementManager::ReportAchievement("chest");
    AchievementManager::ReportAchievement("skill_1");
    EXPECT_EQ(service->reportedAchievements, (Strings{"KESTRAVA0000000009"}));
}

TEST_F(AchievementsTest, ACompletionWhileSignedOutIsSentAfterALaterSignIn) {
    // Must come before StartUp, since the bridge asks for the silent sign-in there.
    service->SetSignInResult(false);
    StartUp();
    std::vector<bool> reports;
    // Attached after the failed silent sign-in has been answered, so the list below holds the
    // later success alone.
    auto listening = AchievementManager::Authenticated().Listen(
        VoTech::EventHandler<void(bool)>::Bind([&](bool signedIn) { reports.push_back(signedIn); }));
    // Being signed out holds back the sending, not the record: both completions are stored in the
    // document, from which the later sign-in sends them in the same order.
    AchievementManager::ReportAchievement("chest");
    AchievementManager::ReportAchievement("fire_rain");
    EXPECT_TRUE(service->reportedAchievements.empty());
    EXPECT_TRUE(Achievements::Current().IsUnlocked("chest"));

    service->SetSignInResult(true);
    // While signed out, opening the settings asks for a sign-in, this time not a silent one: the
    // requests read true for the start and false for this.
    AchievementManager::ShowSettings();
    Step(1);
    EXPECT_EQ(service->signInRequests, (std::vector<bool>{true, false}));
    EXPECT_EQ(service->reportedAchievements, (Strings{"chest", "fire_rain"}));
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    // Once sent, a later sign-in sends nothing again.
    service->ReportSignInUnasked(true);
    Step(1);
    EXPECT_EQ(service->reportedAchievements.size(), 2u);
}

TEST_F(AchievementsTest, AtStartCompletedAchievementsTheServiceShowsLockedAreSentAgain) {
    // Stored before StartUp so that the manager finds it when it starts. Of the three, chest and
    // speed are complete and skill_2 is half done.
    manager->Save("Achievements", Json::parse(R"({"data": [{"id": "chest", "progress": 1},
        {"id": "speed", "progress": 1}, {"id": "skill_2", "progress": 0.5}]})"));
    // The service shows chest and skill_2 as locked. Sending again needs both a complete local
    // entry and a locked one there, so chest alone qualifies: speed is unlocked already and
    // skill_2 is incomplete.
    service->SetLoadedAchievements(
        std::vector<engine::LoadedAchievement>{{"chest", false}, {"speed", true}, {"skill_2", false}});
    StartUp();
    // The list of achievements is a further answer from the service, delivered through the queue
    // after the sign-in.
    Step(1);
    EXPECT_EQ(service->loadRequests, 1);
    EXPECT_EQ(service->reportedAchievements, (Strings{"chest"}));
}

TEST_F(AchievementsTest, TheOlderBareArrayFormReadsAndIsWrittenInTheCurrentForm) {
    Achievements document;
    // Four entries become two: the blank id is dropped, the second speed raises 0.4 to 0.7, and
    // the chest share of 3 is cut to 1.
    document.FromElementary(Json::parse(R"([{"id": "speed", "progress": 0.4}, {"id": " ", "progress": 1},
                                           {"id": "speed", "progress": 0.7}, {"id": "chest", "progress": 3}])"));
    ASSERT_EQ(document.entries().size(), 2u);
    EXPECT_FLOAT_EQ(document.entries()[0].progress, 0.7f);
    EXPECT_FLOAT_EQ(document.entries()[1].progress, 1.0f);
    const Json written = document.ToElementary();
    // Written back as an object with the entries under data; extra is left out while it holds
    // nothing.
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_EQ(written["data"].size(), 2u);
    EXPECT_FALSE(document.AddAchievement("", 1.0f));
    // A new id counts as a change even at progress 0, whereas the empty id above is refused.
    EXPECT_TRUE(document.AddAchievement("flawless", 0.0f));
}

TEST_F(AchievementsTest, BridgeInitialisationWaitsForTheFirstSignInReport) {
    // Holds back the sign-in answer, so the bridge stays between asking and knowing while the
    // callbacks are added.
    service->HoldAnswers(true);
    GooglePlatformExtras* bridge = GooglePlatformExtras::current();
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->helper(), nullptr);
    EXPECT_EQ(bridge->helper()->object()->name(), "GooglePlatformExtras");
    int early = 0, late = 0, signIns = 0;
    auto listening = bridge->authenticated.Listen(VoTech::EventHandler<void()>::Bind([&] { ++signIns; }));
    bridge->GpgInitialize([&] { ++early; });
    // A second call during the wait, without a callback, is accepted and does not disturb the
    // first.
    bridge->GpgInitialize(nullptr);
    Step(1);
    EXPECT_EQ(early, 0);
    service->HoldAnswers(false);
    service->ReleaseAnswers();
    Step(1);
    EXPECT_EQ(early, 1);
    // Once the bridge is initialised the callback runs inside the call, with no step needed.
    bridge->GpgInitialize([&] { ++late; });
    EXPECT_EQ(late, 1);
    service->ReportSignInUnasked(true);
    Step(1);
    // Initialisation callbacks run once, while the authenticated event is raised for every
    // successful report: one from the released answer and one from the unasked sign-in make two.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(signIns, 2);
    // The bridge drops empty ids itself, even when signed in.
    bridge->GpgReportAchievement("");
    bridge->GpgReportLeaderboard("", 5);
    EXPECT_TRUE(service->reportedAchievements.empty());
    EXPECT_TRUE(service->reportedScores.empty());
}

}  // namespace
