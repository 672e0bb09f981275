// The first chapter's start in a window under the virtual display: the committed script tests/input/chapter1.txt
// drives an SDL window (frames of a fixed 1/60 s, not paced) through the new game, the opening comics, the hero's
// first words on the map, the village's peasants with their reward window and the first lesson, its battle
// played by taps to the end window, back to the map, which settles the victory. What the run logs of the
// chapter's story up to there is the committed headless story's beginning, line for line. (A window draws every
// frame, so the whole chapter, some 65 000 frames, is left to the headless program test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// The frame before the peasant saved from the wolves speaks, back on the map after the first lesson.
constexpr int kFrames = 5690;

bool IsStoryLine(const std::string& line) {
    for (const char* mark : {"scene loaded: ", "battle: ", "battle log: ", "map: ", "shop: ", "story: ", "items: ",
                             "achievement unlocked: "})
        if (line.starts_with(mark)) return true;
    return false;
}

std::vector<std::string> CommittedStory() {
    std::ifstream in(fs::path(KESTRAVA_TEST_CONTENT) / "expected" / "chapter1.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Chapter1WindowTest, TheChaptersStartPlaysInAWindowAsItDoesHeadless) {
    Kestrava::App::Options options;
    options.sizeGiven = true;
    options.inputScript = std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/chapter1.txt";
    options.dataDir = (fs::path(KESTRAVA_WINDOW_SCRATCH) / "chapter1").string();
    fs::remove_all(options.dataDir);
    Kestrava::App::Startup startup;
    ASSERT_FALSE(Kestrava::App::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup).has_value());
    startup.seed = 1;

    std::vector<std::string> story;
    engine::Connection listening = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view message) {
        EXPECT_NE(level, engine::LogLevel::Error) << message;
        if (IsStoryLine(std::string(message))) story.emplace_back(message);
    });
    engine::Log::SetConsole(false);
    engine::SdlBackend backend("Kestrava chapter window test", options.size);
    if (!backend.ok()) {
        engine::Log::SetConsole(true);
        GTEST_SKIP() << "no display: " << backend.error();
    }
    backend.SetFixedFrameTime(1.0f / 60.0f);
    backend.SetFramePacing(false);
    {
        Kestrava::App::Session session(backend, options, startup);
        ASSERT_TRUE(session.Start());
        for (int frame = 1; frame <= kFrames; ++frame)
            ASSERT_TRUE(session.Frame()) << "the run ended at frame " << frame;
    }
    engine::Log::SetConsole(true);

    const std::vector<std::string> committed = CommittedStory();
    ASSERT_LE(story.size(), committed.size());
    for (std::size_t i = 0; i < story.size(); ++i) EXPECT_EQ(story[i], committed[i]) << "line " << i + 1;
    std::ostringstream joined;
    for (const std::string& line : story) joined << line << "\n";
    for (const char* step :
         {"map: start fires Intro", "map: 1_1 fires JoinPeasant", "scene loaded: b1_mission_tutorial1",
          "battle: tutorial Tutorial1 completed", "battle: over in round", "map: Battle was won"})
        EXPECT_NE(joined.str().find(step), std::string::npos) << joined.str();
    EXPECT_NE(joined.str().find("achievement unlocked: KESTRAVA0000000001"), std::string::npos) << "the first follower";
}

}  // namespace
