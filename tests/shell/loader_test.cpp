// The loading curtain: it fades in, survives the switch to the level's resolved scene, is taken over by the
// arriving screen and fades out; a second load while one is under way is ignored; a scene that cannot load
// never leaves the curtain up; the background is cut to the screen's shape; touches and keys stop at it.
#include <gtest/gtest.h>

#include "content/tome1/shell/loader_main.h"
#include "content/tome1/tome1.h"
#include "engine/core/engine.h"
#include "engine/core/scene_builder.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "framework/input/vo_input_manager.h"
#include "model/books/products_manager.h"
#include "render/quads/background_area.h"
#include "shell/loader.h"
#include "tests/shell/game_content_fixture.h"

namespace {

using Kestrava::Loader;

// Each test starts on a 1366x768 screen in a small scene named start, asks Loader for a curtain
// and steps frames by hand until the scene or the curtain has changed. Curtains that may vanish
// are held through engine::Ref, which turns empty once the object is destroyed, so their end can
// be checked without touching a dead pointer.
class LoaderTest : public shelltest::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        engine::Screen::SetSize({1366, 768});
        Kestrava::GameData::ProductsManager::Initialize();
        // The stub world map has one bare object and no screen, so nothing in it takes over the
        // curtain. The tests call FinishLoading and Hide themselves.
        engine::Resources::Override("scenes/b1_worldmap", R"({"objects": [{"name": "Map"}]})");
        // The camera's size of 384 is half of the 768 screen height, so one world unit is one
        // pixel here.
        eng().builder().LoadSceneNow("start",
                                     nlohmann::json::parse(R"({"objects": [{"name": "Camera", "tag": "MainCamera",
            "position": [0, 0, -100], "components": [{"type": "Camera", "orthographicSize": 384}]}]})"));
    }
    void TearDown() override {
        // The screen size is set through a static call, and the shape test leaves it at 1024x768,
        // so it is put back here.
        engine::Screen::SetSize({1366, 768});
        GameContentTest::TearDown();
    }
    std::size_t Curtains() { return eng().FindComponents<Loader>(true).size(); }
    // Frames until the condition holds; false when it did not within the limit.
    bool FramesUntil(const std::function<bool()>& condition, int limit = 200) {
        // The condition is checked before each frame, so one that already holds costs no frame.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        // The loop's last check comes before its last frame, so this one covers the state that
        // frame leaves behind.
        return condition();
    }
};

TEST_F(LoaderTest, ACurtainFadesInSurvivesTheSwitchAndFadesOutWhenTheNewScreenHidesIt) {
    Loader* loader = Loader::LoadLevel("worldmap");
    ASSERT_NE(loader, nullptr);
    engine::Ref<Loader> curtain(loader);
    Frames(1);
    EXPECT_LT(curtain->backgroundOpacity(), 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }));
    ASSERT_TRUE(curtain);
    EXPECT_TRUE(curtain->isStarted());
    // Both layers must be opaque by the time the scenes are swapped, or the swap would show
    // through the curtain.
    EXPECT_FLOAT_EQ(curtain->backgroundOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(curtain->foregroundOpacity(), 1.0f);

    EXPECT_EQ(Loader::FinishLoading(), curtain.get());
    engine::WaitHandle hidden = curtain->Hide();
    // A second Hide while the first fade runs returns a handle that is already finished. Code that
    // waits for the fade has to keep the first handle.
    EXPECT_TRUE(curtain->Hide().finished());
    ASSERT_TRUE(FramesUntil([&] { return hidden.finished(); }));
    Frames(1);
    EXPECT_FALSE(curtain);
    EXPECT_EQ(Curtains(), 0u);
}

TEST_F(LoaderTest, ASecondLoadWhileOneIsUnderWayIsIgnoredInTheSameFrameAndInTheNext) {
    // With a gap of 0 the second request falls in the same frame as the first, and with a gap of 1
    // it comes one frame later.
    for (int gap = 0; gap < 2; ++gap) {
        SCOPED_TRACE(gap);
        ASSERT_NE(Loader::LoadLevel("worldmap"), nullptr);
        Frames(gap);
        EXPECT_EQ(Loader::LoadLevel("worldmap"), nullptr);
        EXPECT_EQ(Loader::LoadMain("loader"), nullptr);
        EXPECT_EQ(Curtains(), 1u);
        // In the second pass the active scene already bears this name from the first pass, so the
        // name alone would not tell that the new load is through.
        ASSERT_TRUE(
            FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap" && !eng().sceneLoadPending(); }));
        engine::WaitHandle hidden = Loader::FinishLoading()->Hide();
        ASSERT_TRUE(FramesUntil([&] { return hidden.finished(); }));
        Frames(1);
        EXPECT_EQ(Curtains(), 0u);
    }
}

TEST_F(LoaderTest, AScreenWithoutASurvivingCurtainGetsAnOpaqueOneAndHidesItTheSameWay) {
    Loader* made = Loader::FinishLoading();
    ASSERT_NE(made, nullptr);
    engine::Ref<Loader> curtain(made);
    Frames(1);
    EXPECT_TRUE(curtain->isStarted());
    EXPECT_FLOAT_EQ(curtain->backgroundOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(curtain->foregroundOpacity(), 1.0f);
    EXPECT_EQ(Loader::FinishLoading(), curtain.get());
    engine::WaitHandle hidden = curtain->Hide();
    Frames(2);
    // The first frame of the fade shows the foreground at three quarters.
    EXPECT_LT(curtain->foregroundOpacity(), 0.8f);
    ASSERT_TRUE(FramesUntil([&] { return hidden.finished(); }));
    Frames(1);
    EXPECT_EQ(Curtains(), 0u);
}

TEST_F(LoaderTest, ALevelThatCannotLoadIsLoggedAndTheCurtainGoesAway) {
    engine::Ref<Loader> curtain(Loader::LoadLevel("mission_nowhere"));
    ASSERT_TRUE(curtain);
    // Nobody calls Hide here: after a failed load the curtain has to remove itself.
    ASSERT_TRUE(FramesUntil([&] { return !curtain; }));
    EXPECT_TRUE(Logged("b1_mission_nowhere"));
    EXPECT_EQ(eng().activeScene().name(), "start");
    // A failed load must also end the state of being under way, or this request would be ignored
    // and give null.
    EXPECT_NE(Loader::LoadLevel("worldmap"), nullptr);
}

TEST_F(LoaderTest, TheCurtainTakesEveryKeyAndTouchWhileItIsUp) {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->CheckAcceptsKeyboardInput(input->groundLayer()));
    engine::Ref<Loader> curtain(Loader::FinishLoading());
    // No frame runs between making the curtain and this check, so keys are blocked from the moment
    // it exists.
    EXPECT_FALSE(input->CheckAcceptsKeyboardInput(input->groundLayer()));
    curtain->Hide();
    ASSERT_TRUE(FramesUntil([&] { return !curtain; }));
    Frames(1);
    EXPECT_TRUE(input->CheckAcceptsKeyboardInput(input->groundLayer()));
}

TEST_F(LoaderTest, TheBackgroundIsCutToTheScreensShape) {
    struct Case {
        int width, height;
        bool main;
        engine::Rect uv;  // before the one-unit margin of the plain curtain
    };
    const float r = 1364.0f / 768.0f;
    // The wide 2560x1080 screen has a ratio of about 2.370 against 1.776 for r, so height is cut:
    // 0.749 of it stays, and y starts at 0.7 of the remaining 0.251, about 0.176. At 1024x768 the
    // width is cut to about 0.751 and centred, so x is about 0.125.
    const std::vector<Case> cases{
        {1024, 768, false, {(1 - 1024.0f / 1364.0f) / 2, 0, 1024.0f / 1364.0f, 1}},
        {2560, 1080, true, {0, (1 - r / (2560.0f / 1080.0f)) * 0.7f, 1, r / (2560.0f / 1080.0f)}},
        {1024, 768, true, {(1 - (1024.0f / 768.0f) / r) / 2, 0, (1024.0f / 768.0f) / r, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.main ? " main" : ""));
        engine::Screen::SetSize({c.width, c.height});
        Loader* loader = c.main ? static_cast<Loader*>(Loader::LoadMain("worldmap")) : Loader::LoadLevel("worldmap");
        ASSERT_NE(loader, nullptr);
        const VoTech::VoBackgroundArea& area = *loader->background.get();
        // Half the pixel height as camera size keeps one world unit equal to one pixel on every
        // screen tried.
        const float size = c.height * 0.5f;
        EXPECT_FLOAT_EQ(loader->camera->orthographicSize(), size);
        const float a = static_cast<float>(c.width) / static_cast<float>(c.height);
        if (c.main) {
            EXPECT_NE(dynamic_cast<Kestrava::Tome1::LoaderMain*>(loader), nullptr);
            EXPECT_NEAR(area.uvArea.x, c.uv.x, 1e-5);
            EXPECT_NEAR(area.uvArea.y, c.uv.y, 1e-5);
            EXPECT_NEAR(area.uvArea.width, c.uv.width, 1e-5);
            EXPECT_NEAR(area.uvArea.height, c.uv.height, 1e-5);
            EXPECT_NEAR(area.backgroundSize().x, 2 * a * size + 2, 1e-3);
        } else {
            // The plain curtain is one unit larger on each side, so its uv area grows by the same
            // share. At 1024x768 the quad is 1026 by 770, du is 0.751 / 1024 and dv is 1 / 768.
            const float du = c.uv.width / (2 * size * a), dv = 1 / (2 * size);
            EXPECT_NEAR(area.uvArea.x, c.uv.x - du, 1e-5);
            EXPECT_NEAR(area.uvArea.y, -dv, 1e-5);
            EXPECT_NEAR(area.uvArea.width, c.uv.width + 2 * du, 1e-5);
            EXPECT_NEAR(area.size.x, 2 * size * a + 2, 1e-3);
            EXPECT_NEAR(area.size.y, 2 * size + 2, 1e-3);
        }
        // The curtain is destroyed before the next case, since a load requested while one is under
        // way returns null.
        engine::Destroy(loader->object());
        Frames(1);
    }
}

}  // namespace
