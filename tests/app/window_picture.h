// The window draws what the software renderer draws: a scene runs in an SDL window (frames of a fixed 1/60 s,
// as headless), and the window's pixels of the last frame are held to the software renderer's picture of that
// same frame within the pictures' tolerance. A pair that does not agree is written into the build folder with
// its difference. The game's scenes and the examples' are checked so, each by its own test program.
#pragma once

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

namespace windowpicture {

struct SceneCase {
    const char* scene;
    int frames;  // the picture is taken at the last
};

inline std::string CaseName(const ::testing::TestParamInfo<SceneCase>& param) { return param.param.scene; }

// Runs the scene in a window and compares its last frame. `scenes` and `components` are a program's own scenes
// over the game's content and its own components (empty and none for the game). Without a display the test
// skips itself.
inline void ExpectTheWindowShowsTheSoftwareRenderersPicture(const SceneCase& c, const std::string& scenes = {},
                                                            void (*components)() = nullptr) {
    namespace fs = std::filesystem;
    Kestrava::App::Options options;
    options.scene = c.scene;
    options.sizeGiven = true;
    options.dataDir = (fs::path(KESTRAVA_PICTURE_FOLDER) / "data" / c.scene).string();
    fs::remove_all(options.dataDir);
    Kestrava::App::Startup startup;
    ASSERT_FALSE(Kestrava::App::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup, scenes).has_value());
    startup.seed = 1;
    startup.components = components;

    engine::Log::SetConsole(false);
    engine::SdlBackend backend("Kestrava window picture test", options.size);
    if (!backend.ok()) {
        engine::Log::SetConsole(true);
        GTEST_SKIP() << "no display: " << backend.error();
    }
    backend.SetFixedFrameTime(1.0f / 60.0f);
    backend.SetFramePacing(false);
    {
        Kestrava::App::Session session(backend, options, startup);
        ASSERT_TRUE(session.Start());
        auto* window = dynamic_cast<engine::SdlRenderer*>(&session.output());
        ASSERT_NE(window, nullptr);
        for (int frame = 1; frame <= c.frames; ++frame) {
            if (frame == c.frames) window->CaptureNextPresent();
            ASSERT_TRUE(session.Frame()) << "the run ended at frame " << frame;
        }
        ASSERT_TRUE(window->captured().has_value());
        EXPECT_GT(window->lastFrame().triangleCount(), 0u);
        graphicstest::ExpectSamePicture(*window->captured(), engine::RasterizeFrame(window->lastFrame()),
                                        KESTRAVA_PICTURE_FOLDER, c.scene);
    }
    engine::Log::SetConsole(true);
}

}  // namespace windowpicture
