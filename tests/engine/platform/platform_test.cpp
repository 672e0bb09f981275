// Starting the platform for a run: folders, preferences and the frame hook.
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/prefs.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;

// LogCapture must be built before Start, because the removal message checked below is logged while
// the platform starts.
TEST(PlatformTest, ADataFolderHoldsFilesAndPreferences) {
    platformtest::TempFolder tmp;
    platformtest::LogCapture log;
    const fs::path dir = tmp / "run";
    fs::create_directories(dir);
    // A leftover of an interrupted save, holding only half an object. Start has to delete it,
    // count it as 1 in the log, and still read the complete prefs.json beside it.
    std::ofstream(dir / "prefs.json.1-0.kestrava-tmp") << "{\"half";
    std::ofstream(dir / "prefs.json") << "{\"Language\":\"ru\"}";

    // The files folder is program-wide, so the old one is remembered here and put back on the last
    // line for the tests that follow.
    const auto previous = engine::Files::folder();
    engine::AppFolders folders = engine::ResolveAppFolders(dir.string());
    EXPECT_EQ(folders.files, dir);
    EXPECT_EQ(folders.config, dir);
    engine::Platform::Start(folders);
    EXPECT_EQ(engine::Files::folder(), dir);
    EXPECT_EQ(engine::Prefs::GetString("Language"), "ru");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.1-0.kestrava-tmp"));
    EXPECT_TRUE(log.Has("removed 1 unfinished temporary file"));

    engine::Prefs::SetInt("MusicVolume", 3);
    engine::Platform::Stop();  // saves what was set
    // A second store opened on the same path reads the 3 from disk; asking Prefs would not prove
    // that Stop wrote it.
    EXPECT_EQ(engine::PreferenceStore(dir / "prefs.json").GetInt("MusicVolume"), 3);

    // The program's store and files folder outlive this test, but tmp deletes its folder at the
    // closing brace, so both are detached from it first.
    engine::Prefs::Install(nullptr);
    engine::Files::SetFolder(previous);
}

TEST(PlatformTest, PostedWorkRunsInTheInputPhaseOfTheNextFrame) {
    engine::Engine engine;
    engine::Connection platform = engine::Platform::Attach(engine);
    std::vector<std::string> order;
    engine::Connection update = engine.AddHook(engine::Phase::Update, [&] { order.push_back("update"); });
    // Post only queues, so order stays empty until Step. The update hook was added before this
    // call, yet "posted" comes first. The second Step adds just "update": posted work runs once
    // and is then dropped.
    engine::MainThread::Post([&] { order.push_back("posted"); });
    EXPECT_TRUE(order.empty());
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update"}));
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update", "update"}));
}

}  // namespace
