// The random source, resource paths and the log.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resource_overlay.h"
#include "engine/core/resources.h"

namespace {

// Covers the random functions, the look-up of resources and log subscriptions, one feature to a
// test and without an engine. The random tests install a source of their own for their scope, so
// seeding and scripted values stay inside them. The resource tests set process-wide state (root,
// overrides, overlay) and take the overrides and the overlay away again at the end.
TEST(RandomTest, ASeedGivesTheSameDrawsAndRangesStayInBounds) {
    engine::ScopedRandomSource scoped(std::make_unique<engine::TwisterRandom>());
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 6));
    engine::Random::Seed(7);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(engine::Random::Range(0, 6));
    EXPECT_EQ(first, second);
    std::set<int> seen(first.begin(), first.end());
    EXPECT_GT(seen.size(), 3u);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 6);
    for (int i = 0; i < 1000; ++i) {
        float f = engine::Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

TEST(RandomTest, AScriptedSourceHandsOutItsValuesInOrder) {
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    scripted->PushValue(0.0f);
    scripted->PushValue(0.5f);
    scripted->PushValue(0.999f);
    // Ownership moves into the scope on the next line; this pointer remains for reading the draw
    // count and is valid only while the scope keeps the source.
    auto* raw = scripted.get();
    engine::ScopedRandomSource scoped(std::move(scripted));
    // A draw is scaled to the range and rounded down: 0.0 gives 0, 0.5 * 10 gives 5, and 0.999 *
    // 10 = 9.99 gives 9, so the upper bound is never reached.
    EXPECT_EQ(engine::Random::Range(0, 10), 0);
    EXPECT_EQ(engine::Random::Range(0, 10), 5);
    EXPECT_EQ(engine::Random::Range(0, 10), 9);
    // One draw for each Range call; this is read before the next draw, which goes beyond the
    // script.
    EXPECT_EQ(raw->draws(), 3u);
    EXPECT_EQ(engine::Random::Value(), 0.0f) << "an exhausted script draws zeros";
}

TEST(ResourcesTest, OnlyRelativePathsOfContentCharactersAreSafe) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Spaces, a plus sign and digits are accepted. Refused are "." and ".." as segments, empty
    // segments (a leading, doubled or trailing slash), backslashes, colons and the empty path.
    for (const Case& c :
         {Case{"Localization/en/Common", true}, Case{"Tome 1/Prefabs/Loader", true}, Case{"Fonts/Main+24", true},
          Case{"../secret", false}, Case{"a/../../b", false}, Case{"/etc/passwd", false}, Case{"a//b", false},
          Case{"a/./b", false}, Case{"", false}, Case{"a\\b", false}, Case{"c:x", false}, Case{"trailing/", false}})
        EXPECT_EQ(engine::Resources::IsSafePath(c.path), c.safe) << c.path;
}

TEST(ResourcesTest, OverridesAndFilesAreFoundWithOrWithoutExtensions) {
    engine::Resources::Override("Config/Test", R"({"a": 1})");
    // The override answers under its plain name, without an extension and without a file of that
    // name.
    auto j = engine::Resources::LoadJson("Config/Test");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["a"], 1);
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    EXPECT_TRUE(engine::Resources::Exists("scenes/build"));
    EXPECT_TRUE(engine::Resources::LoadText("scenes/build.json").has_value());
    EXPECT_FALSE(engine::Resources::LoadText("scenes/nothing").has_value());
    // Listed names come without their extension, so the test looks for "build" although the file
    // is build.json.
    auto names = engine::Resources::List("scenes");
    EXPECT_NE(std::find(names.begin(), names.end(), "build"), names.end());
    // Overrides are shared by the process and would otherwise be visible to later tests.
    engine::Resources::ClearOverrides();
}

TEST(ResourcesTest, AnOverlayIsLookedInBeforeTheRootAndListedWithIt) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from writing to and deleting
    // the same folder.
    const fs::path overlay = fs::temp_directory_path() / ("kestrava-overlay-" + std::to_string(::getpid()));
    fs::create_directories(overlay / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked up.
    std::ofstream(overlay / "scenes" / "build.json") << R"({"scenes": ["only_here"]})";
    std::ofstream(overlay / "scenes" / "only_here.json") << "{}";
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    engine::SetResourceOverlay(overlay.string());
    EXPECT_EQ(engine::Resources::Locate("scenes/build"), (overlay / "scenes" / "build.json").string());
    EXPECT_EQ(engine::Resources::LoadText("scenes/build"), R"({"scenes": ["only_here"]})");
    EXPECT_TRUE(engine::Resources::Exists("scenes/b1_mainmenu"));  // the root's, not laid over
    auto names = engine::Resources::List("scenes");
    // The list joins both places: only_here exists only in the overlay, b1_mainmenu only in the
    // root.
    EXPECT_NE(std::find(names.begin(), names.end(), "only_here"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "b1_mainmenu"), names.end());
    engine::SetResourceOverlay("");
    // Checked while the overlay's files still exist, so the name disappears because of the changed
    // setting and not because of the deletion below.
    EXPECT_FALSE(engine::Resources::Exists("scenes/only_here"));
    EXPECT_NE(engine::Resources::LoadText("scenes/build"), R"({"scenes": ["only_here"]})");
    fs::remove_all(overlay);
}

TEST(LogTest, ListenersHearMessagesUntilTheirSubscriptionEnds) {
    engine::Log::SetConsole(false);
    // Declared outside the block so that it outlives the subscription whose callback writes to it.
    std::vector<std::string> heard;
    {
        auto sub = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view m) {
            heard.push_back(std::string(engine::LogLevelName(level)) + " " + std::string(m));
        });
        engine::Log::Info("one");
        engine::Log::Error("two");
    }
    // Sent after the subscription's scope has closed, so it must be missing from the list below.
    engine::Log::Warning("three");
    engine::Log::SetConsole(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"info one", "error two"}));
}

}  // namespace
