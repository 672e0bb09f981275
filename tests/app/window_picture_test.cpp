// The window draws what the software renderer draws: the demo scenes, the main menu, a battle and the arena's
// lobby and finish screen run in an SDL window (frames of a fixed 1/60 s, as headless), and the window's pixels
// of the last frame are held to the software renderer's picture of that same frame within the pictures'
// tolerance. A pair that does not agree is written into the build folder with its difference.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/log.h"
#include "engine/graphics/software_rasterizer.h"
#include "tests/engine/graphics/picture_difference.h"

namespace {

namespace fs = std::filesystem;

struct SceneCase {
    const char* scene;
    int frames;  // the picture is taken at the last
};

class WindowPictureTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(WindowPictureTest, TheWindowShowsTheSoftwareRenderersPicture) {
    const SceneCase& c = GetParam();
    kestrava::Options options;
    options.scene = c.scene;
    options.sizeGiven = true;
    options.dataDir = (fs::path(KESTRAVA_PICTURE_FOLDER) / "data" / c.scene).string();
    fs::remove_all(options.dataDir);
    kestrava::Startup startup;
    ASSERT_FALSE(kestrava::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup).has_value());
    startup.seed = 1;

    engine::Log::SetConsole(false);
    engine::SdlBackend backend("Kestrava window picture test", options.size);
    if (!backend.ok()) {
        engine::Log::SetConsole(true);
        GTEST_SKIP() << "no display: " << backend.error();
    }
    backend.SetFixedFrameTime(1.0f / 60.0f);
    backend.SetFramePacing(false);
    {
        kestrava::Session session(backend, options, startup);
        ASSERT_TRUE(session.Start());
        auto* window = dynamic_cast<engine::SdlRenderer*>(&session.output());
        ASSERT_NE(window, nullptr);
        for (int frame = 1; frame <= c.frames; ++frame) {
            if (frame == c.frames) window->CaptureNextPresent();
            ASSERT_TRUE(session.Frame()) << "the run ended at frame " << frame;
        }
        ASSERT_TRUE(window->captured().has_value());
        EXPECT_GT(window->lastFrame().triangleCount(), 0u);
        graphicstest::ExpectSamePicture(*window->captured(), engine::RasterizeFrame(window->lastFrame()), KESTRAVA_PICTURE_FOLDER,
                                        c.scene);
    }
    engine::Log::SetConsole(true);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowPictureTest,
                         ::testing::Values(SceneCase{"demo", 90}, SceneCase{"popups", 60}, SceneCase{"battle_board", 30},
                                           SceneCase{"battle_volley", 70}, SceneCase{"creatures", 60}, SceneCase{"settings", 60},
                                           SceneCase{"b1_mainmenu", 90}, SceneCase{"b1_mission_proving", 120},
                                           SceneCase{"arena", 420}, SceneCase{"arena_finish_showcase", 300}),
                         [](const ::testing::TestParamInfo<SceneCase>& param) { return std::string(param.param.scene); });

}  // namespace
