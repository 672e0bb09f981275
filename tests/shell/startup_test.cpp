// The start-up chain: the scenes in build order up to the main menu, the splash configuration with its
// defaults and refusals, the splash sequence's holds and taps, and the autosave notice's timing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/tome1/tome1.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "model/achievements/game_service_bridge.h"
#include "model/books/products_manager.h"
#include "render/opacity/opacity_controller.h"
#include "shell/analytics.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/loader.h"
#include "shell/startup/splash_configuration.h"
#include "shell/startup/startup_screens.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/shell/game_content_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kestrava::SplashConfiguration;

// Runs the start-up scenes headless, one frame at a time, and judges them by the active scene's
// name, the logged lines and the number of frames passed. The base fixture supplies the engine and
// content; this one adds a fixed screen and a pointer input that tests can tap with. The splash
// timing tests derive from it and swap in a temporary resource folder and a two-scene build list,
// so their configuration is written before the splash scene is loaded.
class StartupTest : public shelltest::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        engine::Screen::SetSize({1366, 768});
        input_ = std::make_unique<engine::Input>(eng(), engine::ScreenSize{1366, 768});
    }
    void TearDown() override {
        // The input was built on the engine, so it is released before the base fixture's teardown,
        // in the reverse order of SetUp.
        input_.reset();
        GameContentTest::TearDown();
    }
    std::vector<std::string> ScenesLoaded() const {
        std::vector<std::string> out;
        // The offset 14 is the length of "scene loaded: ", so "scene loaded: splash" yields
        // "splash"; log order is load order.
        for (const std::string& line : logged)
            if (auto at = line.find("scene loaded: "); at != std::string::npos) out.push_back(line.substr(at + 14));
        return out;
    }
    // Frames until the active scene is `name`; the number of frames it took, or -1 past the limit.
    int FramesUntilScene(const std::string& name, int limit = 2000) {
        // The name is checked before a frame is run, so a scene that is already active gives 0.
        for (int i = 0; i < limit; ++i) {
            if (eng().activeScene().name() == name) return i;
            Frames(1);
        }
        return -1;
    }
    std::unique_ptr<engine::Input> input_;
};

TEST_F(StartupTest, TheChainRunsItsScenesInBuildOrderUpToTheMainMenu) {
    ASSERT_TRUE(eng().LoadScene(0));
    ASSERT_GE(FramesUntilScene("b1_mainmenu"), 0);
    // The whole list is compared, so an extra, repeated or reordered scene fails as well as a
    // missing one.
    EXPECT_EQ(ScenesLoaded(), (std::vector<std::string>{"startup", "init_graphics", "splash", "autosave", "book",
                                                        "loader", "b1_mainmenu"}));
    // The loader scene started the services, and the main curtain is still up over the main menu.
    EXPECT_TRUE(Kestrava::GamepadManager::current()->isActive());
    EXPECT_NE(Kestrava::GooglePlatformExtras::current(), nullptr);
    EXPECT_EQ(eng().FindComponents<Kestrava::Loader>(true).size(), 1u);
    EXPECT_EQ(Kestrava::GameData::ProductsManager::CurrentProductId(), 0);
    EXPECT_EQ(Kestrava::LoaderScreen::ResolveGoogleAchievementId(""), std::optional<std::string>(""));
    EXPECT_EQ(Kestrava::LoaderScreen::ResolveGoogleAchievementId("nothing"), std::nullopt);
    EXPECT_TRUE(Kestrava::LoaderScreen::ResolveGoogleAchievementId("chest").has_value());
}

TEST_F(StartupTest, TheSplashConfigurationFallsBackToItsDefaults) {
    struct Case {
        const char* text;
        float delay;
        bool allowTap;
        std::size_t images;
    };
    // Broken JSON, a root that is not an object and fields of the wrong type all leave the
    // defaults. In the last case a delay of 0 is a real value, not a missing one, and the 7 is
    // dropped from the images while its two neighbours stay.
    const std::vector<Case> cases{
        {"", 3, true, 0},
        {"{not json", 3, true, 0},
        {"[1, 2]", 3, true, 0},
        {"{}", 3, true, 0},
        {R"({"delay": "soon", "allowTap": 1, "images": "a.png"})", 3, true, 0},
        {R"({"delay": 0, "allowTap": false, "images": ["a.png", 7, "b.png"]})", 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SplashConfiguration configuration = SplashConfiguration::Parse(c.text);
        EXPECT_FLOAT_EQ(configuration.delay, c.delay);
        EXPECT_EQ(configuration.allowTap, c.allowTap);
        EXPECT_EQ(configuration.images.size(), c.images);
    }
    const SplashConfiguration shipped = SplashConfiguration::Read();
    EXPECT_EQ(shipped.images, (std::vector<std::string>{"studio.png"}));
}

TEST_F(StartupTest, SplashPicturesAreJoinedUnderTheSplashFolderAndNamesThatLeaveItAreRefused) {
    SplashConfiguration configuration;
    // A subfolder is allowed, but "a/../../b.png" enters one folder and climbs two, ending above
    // Splash. An absolute name matters because joining it to a path replaces the folder
    // altogether.
    configuration.images = {"studio.png",    "logos/second.png", "../scenes/build.json", "/etc/hostname", "",
                            "a/../../b.png", "..\\up.png"};
    const auto paths = configuration.ImagePaths();
    const fs::path folder = fs::path(KESTRAVA_ASSETS_DIR) / "Splash";
    EXPECT_EQ(paths, (std::vector<fs::path>{folder / "studio.png", folder / "logos/second.png"}));
    EXPECT_TRUE(Logged("splash picture refused: ../scenes/build.json"));
}

class SplashSequenceTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The folder has to exist first: copy_file does not create missing parents.
        fs::create_directories(data_ / "Splash");
        fs::copy_file(fs::path(KESTRAVA_ASSETS_DIR) / "Splash" / "studio.png", data_ / "Splash" / "one.png");
        fs::copy_file(fs::path(KESTRAVA_ASSETS_DIR) / "Splash" / "studio.png", data_ / "Splash" / "two.png");
        engine::Resources::SetRoot(data_.path().string());
        // The splash scene is cut down to a camera and the screen under test, and "after" is
        // empty, so it starts nothing and stays active for Run to find.
        engine::Resources::Override("scenes/splash", R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -100],
             "components": [{"type": "Camera", "orthographicSize": 384}]},
            {"name": "Screen", "components": [{"type": "LoaderPublishersScreen", "camera": {"ref": "Camera"}}]}]})");
        engine::Resources::Override("scenes/after", R"({"objects": []})");
        eng().SetBuildList({"splash", "after"});
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before Run
    // loads the scene.
    void Configure(const std::string& text) { std::ofstream(data_ / "Splash" / "config.json") << text; }
    // The frames from the splash scene's start to the next scene's, with a tap at `tapFrame` (none below 0).
    int Run(int tapFrame) {
        EXPECT_TRUE(eng().LoadScene("splash"));
        // The requested scene becomes active on the next frame, hence 1; counting starts from
        // there.
        EXPECT_EQ(FramesUntilScene("splash"), 1);
        for (int frame = 0; frame < 2000; ++frame) {
            // Press and release fall on successive frames: a tap at 10 is down for frame 10 and up
            // for frame 11.
            if (frame == tapFrame) input_->PointerDown(1, {600, 300});
            if (frame == tapFrame + 1) input_->PointerUp(1, {600, 300});
            Frames(1);
            if (eng().activeScene().name() == "after") return frame + 1;
        }
        return -1;
    }
    platformtest::TempFolder data_;
};

TEST_F(SplashSequenceTest, WithoutAHoldEachPictureIsOnlyFadedIn) {
    Configure(R"({"delay": 0, "images": ["one.png", "two.png"]})");
    const int frames = Run(-1);
    EXPECT_GE(frames, 60);  // two cross-fades of 0.5 s at 60 frames a second
    EXPECT_LE(frames, 66);
}

TEST_F(SplashSequenceTest, ATapDuringTheFirstFadeEndsTheSequenceRightAfterIt) {
    Configure(R"({"delay": 5, "images": ["one.png", "two.png"]})");
    const int frames = Run(10);
    // The tap at frame 10 lands inside the first fade of 30 frames. The fade still finishes, but
    // the 5 s hold (300 frames) and the second picture are skipped.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 35);
}

TEST_F(SplashSequenceTest, WhenTapsAreNotAllowedEveryPictureIsShownInFull) {
    Configure(R"({"delay": 0.5, "allowTap": false, "images": ["one.png", "two.png"]})");
    const int frames = Run(10);
    // Each picture takes 30 frames of fade and 30 of hold, so two take 120; an accepted tap would
    // have ended the run near frame 30.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 128);
}

// With no pictures the default delay of 3 s is not waited out: the hold belongs to a picture, not
// to the scene.
TEST_F(SplashSequenceTest, NoConfigurationPassesStraightOn) { EXPECT_LE(Run(-1), 2); }

TEST_F(StartupTest, TheAutosaveNoticeFadesInAfterSevenTenthsAndPassesOnNoSoonerThanFiveSeconds) {
    eng().SetBuildList({"autosave", "b1_mainmenu"});
    ASSERT_TRUE(eng().LoadScene("autosave"));
    ASSERT_EQ(FramesUntilScene("autosave"), 1);
    engine::Ref<VoTech::VoOpacityController> notice(
        eng().FindObject("Notice")->GetComponent<VoTech::VoOpacityController>());
    // The fade is due at 0.7 s, which is frame 42, so frame 39 is just before it and frame 63 must
    // find it complete.
    Frames(39);  // 0.65 s
    EXPECT_LT(notice->opacity(), 0.01f);
    Frames(24);  // 1.05 s
    EXPECT_FLOAT_EQ(notice->opacity(), 1.0f);
    Frames(220);  // 4.7 s
    EXPECT_FLOAT_EQ(notice->opacity(), 1.0f);
    const int more = FramesUntilScene("b1_mainmenu");
    ASSERT_GE(more, 0);
    // Five seconds are 300 frames and 283 have already run, so the menu is expected 17 to 27
    // frames later.
    EXPECT_GE(39 + 24 + 220 + more, 300);
    EXPECT_LE(39 + 24 + 220 + more, 310);
}

}  // namespace
