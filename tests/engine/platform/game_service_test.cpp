// The game service: answers on the main thread, the desktop's local state, and the scripted fake.
#include "engine/platform/game_service.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/fake_game_service.h"
#include "engine/platform/file_io.h"
#include "engine/platform/main_thread.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopGameService;
using engine::FakeGameService;
using engine::LoadedAchievement;
using engine::MainThread;
using platformtest::FilesIn;
using platformtest::LogCapture;
using platformtest::TempFolder;

// Puts two game services through one pattern: a request is made, the state before the answer is
// checked, MainThread::RunPending delivers the answer, and the result is checked. The desktop
// service keeps its state in a JSON file inside the test's own folder, and a second service opened
// on that file shows what was really saved. The scripted fake is checked for what it records and
// when it answers. The main-thread queue is shared by the whole process, so the fixture empties it
// around each test.
class GameServiceTest : public ::testing::Test {
protected:
    // An answer left over from an earlier test would run in this test's RunPending and spoil exact
    // counts, such as the single pending task expected further down.
    void SetUp() override { MainThread::Clear(); }
    void TearDown() override { MainThread::Clear(); }
    TempFolder tmp;
    LogCapture log;
};

TEST_F(GameServiceTest, DesktopSignsInAtOnceAndAnswersOnTheMainThread) {
    DesktopGameService service(tmp / "game-service.json");
    int reports = 0;
    engine::Connection subscription = service.OnSignInReported([&] { ++reports; });
    EXPECT_FALSE(service.isSignedIn());
    service.SignIn(true);
    // The state changes inside SignIn itself; only the report is queued for the main thread.
    EXPECT_TRUE(service.isSignedIn());
    EXPECT_EQ(reports, 0);  // answers wait for the frame
    MainThread::RunPending();
    EXPECT_EQ(reports, 1);
    // The service is signed in already, yet the request still gets its own report, so the count
    // follows answers and not changes of state.
    service.SignIn(false);
    MainThread::RunPending();
    EXPECT_EQ(reports, 2);
}

TEST_F(GameServiceTest, DesktopKeepsAchievementsAndBestScoresInItsFile) {
    const fs::path file = tmp / "game-service.json";
    {
        DesktopGameService service(file);
        service.ReportAchievement("chest");  // not signed in: ignored
        EXPECT_TRUE(log.Has("not signed in"));
        EXPECT_FALSE(fs::exists(file));
        service.SignIn(true);
        service.ReportAchievement("chest");
        service.ReportAchievement("social");
        // A repeated name adds no second entry and an empty name adds none, so five reports, one
        // of them too early, leave just two names.
        service.ReportAchievement("chest");
        service.ReportAchievement("");
        service.ReportScore("arena", 1200);
        service.ReportScore("arena", 900);  // lower: the best stays
        service.ReportScore("", 5);
        EXPECT_EQ(service.unlockedAchievements(), (std::vector<std::string>{"chest", "social"}));
        EXPECT_EQ(service.bestScore("arena"), 1200);
    }
    // The first service is gone by now, so what this one knows came from the file. Reading the
    // stored state needs no sign-in.
    DesktopGameService again(file);
    EXPECT_EQ(again.unlockedAchievements(), (std::vector<std::string>{"chest", "social"}));
    EXPECT_EQ(again.bestScore("arena"), 1200);
    EXPECT_EQ(again.bestScore("other"), std::nullopt);
    // Saving leaves no temporary or set-aside file behind.
    EXPECT_EQ(FilesIn(tmp.path()), std::vector<std::string>{"game-service.json"});

    int loads = 0;
    engine::Connection subscription = again.OnAchievementsLoaded([&] { ++loads; });
    again.LoadAchievements();  // not signed in yet: the load brings nothing
    MainThread::RunPending();
    EXPECT_EQ(loads, 1);
    // The answer arrives even when it brings nothing, so a waiting caller is released. An absent
    // list means "not loaded", which an empty list could not express.
    EXPECT_EQ(again.loadedAchievements(), std::nullopt);
    again.SignIn(true);
    again.LoadAchievements();
    EXPECT_EQ(again.loadedAchievements(), std::nullopt);  // until the answer arrives
    MainThread::RunPending();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(again.loadedAchievements(), (std::vector<LoadedAchievement>{{"chest", true}, {"social", true}}));
}

TEST_F(GameServiceTest, AnUnreadableStateFileIsKeptAsideAndTheStateStartsEmpty) {
    const fs::path file = tmp / "game-service.json";
    // The text breaks off inside a string, so it cannot be parsed. The unnamed stream closes at
    // the end of this statement, which puts the bytes in the file before the service opens it.
    std::ofstream(file) << "{\"achievements\":[\"che";
    DesktopGameService service(file);
    EXPECT_TRUE(service.unlockedAchievements().empty());
    EXPECT_TRUE(log.Has("unusable"));
    auto names = FilesIn(tmp.path());
    // One file means the damaged one was renamed and no fresh empty state was written in its
    // place.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("game-service.json.corrupt-"));
}

TEST_F(GameServiceTest, AnUnreadableStateFileThatCannotBeKeptAsideIsNotWrittenOver) {
    const fs::path file = tmp / "game-service.json";
    const std::string damaged = "{\"achievements\":[\"che";
    std::ofstream(file) << damaged;
    // This switch is global. It covers both moments that could replace the file, the constructor
    // and the first change, and must go back to Any before the later change can succeed.
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Nothing);
    DesktopGameService service(file);
    service.SignIn(true);
    service.ReportAchievement("chest");
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Any);
    EXPECT_TRUE(log.Has("could not be kept aside"));
    EXPECT_EQ(engine::ReadFileString(file), damaged);
    EXPECT_EQ(FilesIn(tmp.path()), std::vector<std::string>{"game-service.json"});
    // The achievement lives on in memory although it could not be saved.
    EXPECT_EQ(service.unlockedAchievements(), std::vector<std::string>{"chest"});

    // The next change keeps the damaged file aside first, then writes the whole state.
    service.ReportScore("arena", 300);
    auto names = FilesIn(tmp.path());
    ASSERT_EQ(names.size(), 2u);
    // The indexes rely on name order: the plain name is a prefix of the other and so comes first.
    EXPECT_EQ(names[0], "game-service.json");
    EXPECT_TRUE(names[1].starts_with("game-service.json.corrupt-"));
    EXPECT_EQ(engine::ReadFileString(tmp / names[1]), damaged);
    DesktopGameService again(file);
    // This was reported while saving was blocked. It is in the file because a save writes the
    // whole state and not just the latest change.
    EXPECT_EQ(again.unlockedAchievements(), std::vector<std::string>{"chest"});
    EXPECT_EQ(again.bestScore("arena"), 300);
}

TEST_F(GameServiceTest, TheFakeAnswersAsScripted) {
    FakeGameService fake;
    std::vector<bool> seen;
    // The state is read inside the callback, so the list holds what a subscriber sees at the
    // moment of the answer.
    engine::Connection subscription = fake.OnSignInReported([&] { seen.push_back(fake.isSignedIn()); });
    fake.SetSignInResult(false);
    // The argument is the opposite of the scripted result in both rounds, so a mix-up of the two
    // would show: requests are true, false while results are false, true.
    fake.SignIn(true);
    MainThread::RunPending();
    fake.SetSignInResult(true);
    fake.SignIn(false);
    MainThread::RunPending();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(fake.signInRequests, (std::vector<bool>{true, false}));

    fake.ReportAchievement("speed");
    fake.ReportAchievement("");
    fake.ReportScore("arena", 77);
    fake.ShowAchievements();
    EXPECT_EQ(fake.reportedAchievements, std::vector<std::string>{"speed"});
    EXPECT_EQ(fake.reportedScores, (std::vector<std::pair<std::string, std::int64_t>>{{"arena", 77}}));
    EXPECT_EQ(fake.showCount, 1);

    fake.SetLoadedAchievements(std::vector<LoadedAchievement>{{"speed", false}});
    fake.HoldAnswers(true);
    // A held answer stays out of reach of RunPending. After the release the main thread runs once
    // more before the result is read.
    fake.LoadAchievements();
    MainThread::RunPending();
    EXPECT_EQ(fake.heldAnswers(), 1u);
    EXPECT_EQ(fake.loadedAchievements(), std::nullopt);
    fake.ReleaseAnswers();
    MainThread::RunPending();
    EXPECT_EQ(fake.loadedAchievements(), (std::vector<LoadedAchievement>{{"speed", false}}));
    EXPECT_EQ(fake.loadRequests, 1);
}

TEST_F(GameServiceTest, SubscribersMayLeaveDuringAnAnswer) {
    FakeGameService fake;
    std::vector<std::string> calls;
    // Both are declared before the first callback is made, because that callback captures them by
    // reference and disconnects them.
    engine::Connection first, second;
    first = fake.OnSignInReported([&] {
        calls.push_back("first");
        second.Disconnect();  // removed before its turn: not called
        first.Disconnect();
    });
    second = fake.OnSignInReported([&] { calls.push_back("second"); });
    engine::Connection third = fake.OnSignInReported([&] { calls.push_back("third"); });
    fake.SignIn(true);
    // Two answers are queued. The first one runs "first", which removes "second" and itself, and
    // then "third"; the second one finds only "third".
    fake.SignIn(true);
    MainThread::RunPending();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST_F(GameServiceTest, AnAnswerForAServiceThatIsGoneDoesNothing) {
    int reports = 0;
    engine::Connection subscription;  // outlives the service
    {
        auto fake = std::make_unique<FakeGameService>();
        subscription = fake->OnSignInReported([&] { ++reports; });
        fake->SignIn(true);
    }
    // The queued task still runs and is counted, but it must notice that its service is gone and
    // call no subscriber.
    EXPECT_EQ(MainThread::RunPending(), 1u);
    EXPECT_EQ(reports, 0);
}

TEST_F(GameServiceTest, TheInstalledServiceIsReachedThroughCurrent) {
    auto fake = std::make_unique<FakeGameService>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    FakeGameService* raw = fake.get();
    engine::GameService::Install(std::move(fake));
    EXPECT_EQ(&engine::GameService::current(), raw);
    // The installed service is global, so the fake is taken out again before other tests run.
    engine::GameService::Install(nullptr);
}

}  // namespace
