// The game's graphics configuration: "world-retina" on screens taller than 800 pixels, after the base tags,
// chosen from the asset's type; and the story-mode test.
#include <gtest/gtest.h>

#include "engine/graphics/screen.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "render/core/vo_graphics_configuration.h"
#include "shell/game.h"
#include "shell/graphics_configuration.h"
#include "shell/shell.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using Kestrava::GraphicsConfiguration;

class GraphicsConfigurationTest : public enginetest::EngineTest {
protected:
    // The screen size outlives a single test, so it is put back to 1366 × 768 here. Otherwise the
    // 2048 × 1536 of the last case would carry over into later tests.
    void TearDown() override {
        engine::Screen::SetSize({1366, 768});
        EngineTest::TearDown();
    }
};

TEST_F(GraphicsConfigurationTest, ScreensTallerThan800PixelsAreTaggedWorldRetinaAfterTheBaseTags) {
    struct Case {
        int width, height;
        std::vector<std::string> tags;
    };
    // The limit is strict: 800 pixels high gives no tag and 801 gives one. The last case also
    // earns the base tag "retina", which shows that the game's own tag is added behind it.
    const std::vector<Case> cases{
        {1366, 768, {}},
        {1280, 800, {}},
        {1280, 801, {"world-retina"}},
        {2048, 1536, {"retina", "world-retina"}},
    };
    // One object serves all the cases, so its answers must follow the current screen size and not
    // the size at its creation.
    GraphicsConfiguration configuration;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize({c.width, c.height});
        std::vector<std::string> tags;
        configuration.FillPlatformTags(tags);
        EXPECT_EQ(tags, c.tags);
        // The count is asked for separately from the filling, and the two must agree: 0, 0, 1 and
        // 2 for the four cases.
        EXPECT_EQ(configuration.CountPlatformTags(), static_cast<int>(c.tags.size()));
        EXPECT_EQ(configuration.isWorldRetina(), c.height > 800);
    }
}

TEST_F(GraphicsConfigurationTest, TheAssetTypeMakesTheGamesConfiguration) {
    // Registration has to come before the parsing, which looks the type up by the name in the
    // asset.
    Kestrava::RegisterShellComponents();
    auto made = VoTech::VoGraphicsConfiguration::FromJson(
        nlohmann::json::parse(R"({"type": "Kestrava.GraphicsConfiguration", "defaultSize": 384})"));
    EXPECT_NE(dynamic_cast<GraphicsConfiguration*>(made.get()), nullptr);
    EXPECT_FALSE(Logged("unknown type"));
}

TEST_F(GraphicsConfigurationTest, TheStoryModeLastsWhileNoArenaRunIsUnderWay) {
    EXPECT_TRUE(Kestrava::Game::IsStoryMode());
    Kestrava::GameData::ArenaSession::StartNew();
    EXPECT_FALSE(Kestrava::Game::IsStoryMode());
    // Stopping the run is part of the check and also leaves no arena session behind.
    Kestrava::GameData::ArenaSession::Stop(false);
    EXPECT_TRUE(Kestrava::Game::IsStoryMode());
}

}  // namespace
