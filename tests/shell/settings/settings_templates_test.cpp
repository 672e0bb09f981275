// The settings and credits windows as the game ships them, at the two screen sizes the game is laid out for:
// each appears completely inside the view with its buttons on its panel and logs no error, and what their
// fields name exists: the lit bar in the bars' bundle, the click sound, a button and a tick per difficulty,
// arrows that step by one.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/screen.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/credits/credits_popup.h"
#include "shell/settings/settings_difficulty_popup.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_control.h"
#include "shell/settings/settings_volume_popup.h"
#include "shell/settings/sub_window.h"
#include "tests/shell/settings/settings_fixture.h"
#include "tests/ui/window_fit.h"

namespace {

using uitest::ScreenCase;

// The fixture joins the shell's window set-up with a screen case as parameter, so each test below
// runs once for each laid-out screen.
class SettingsTemplatesTest : public shelltest::ShellWindowTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The base set-up runs first because the camera comes from it and the case's screen size must
    // be the one that remains. No window exists yet, so each is built for that size.
    void SetUp() override {
        ShellWindowTest::SetUp();
        engine::Screen::SetSize({GetParam().width, GetParam().height});
        camera->SetOrthographicSize(384);
    }
    // The fit is measured only after the window has finished appearing, so that a stage of its
    // opening animation is not taken for its final place.
    void CheckWindow(VoTech::Popup* popup) {
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(Shown(popup));
        uitest::ExpectWindowFits(*popup, *camera);
    }
    void ExpectNoErrors() {
        // Searching backwards from position 0 can match only at the start of the line, so a line
        // that merely mentions "error" further on does not count.
        for (const std::string& line : logged) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    }
};

TEST_P(SettingsTemplatesTest, TheSettingsWindowAndItsSubWindows) {
    Kestrava::SettingsPopup* settings = Kestrava::SettingsPopup::Create(Kestrava::SettingsPopup::GameDepth);
    CheckWindow(settings);
    ASSERT_NE(settings->closeButton.get(), nullptr);
    ASSERT_NE(settings->volumeButton.get(), nullptr);
    ASSERT_NE(settings->difficultyButton.get(), nullptr);
    ASSERT_NE(settings->mainMenuButton.get(), nullptr);
    // Both templates are fields of the settings window, which therefore has to live through the
    // whole loop. The sub-windows are opened from them directly, without tapping the buttons.
    for (const engine::Template* sub : {&settings->volumePopup, &settings->difficultyPopup}) {
        VoTech::Popup* window = Kestrava::OpenSubWindow(*sub, *settings);
        CheckWindow(window);
        window->Close();
    }
    ExpectNoErrors();
}

TEST_P(SettingsTemplatesTest, TheVolumeRowsNameWhatExists) {
    Kestrava::SettingsVolumePopup* volume = Kestrava::SettingsVolumePopup::Create(20);
    CheckWindow(volume);
    for (Kestrava::SettingsVolumeControl* row : {volume->musicControl.get(), volume->soundControl.get()}) {
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->object()->name());
        EXPECT_EQ(row->maxValue(), 10);
        for (const auto& bar : row->indicators) {
            ASSERT_NE(bar.get(), nullptr);
            // The names are looked up in each bar's own bundle, since a name found in one bundle
            // says nothing about another. The unlit look is checked through the animation the bar
            // starts with.
            EXPECT_NE(bar->spriteBundle()->FindAnimation(row->indicatorOnSprite), nullptr);
            EXPECT_NE(bar->spriteBundle()->FindAnimation(bar->startSprite), nullptr);
        }
        EXPECT_TRUE(sound().AliasPath(row->clickSoundName).has_value()) << row->clickSoundName;
        ASSERT_NE(row->leftButton.get(), nullptr);
        ASSERT_NE(row->rightButton.get(), nullptr);
        // An arrow's Index is the step it adds to the row, so exchanged values would make the left
        // arrow raise the volume.
        EXPECT_EQ(row->leftButton->Index, -1);
        EXPECT_EQ(row->rightButton->Index, 1);
    }
    ExpectNoErrors();
}

TEST_P(SettingsTemplatesTest, TheDifficultyWindowHasAButtonAndATickPerDifficulty) {
    auto* difficulty = Make<Kestrava::SettingsDifficultyPopup>("Settings/SettingsDifficultyPopup", 20);
    CheckWindow(difficulty);
    // The sizes are asserted before the loop because it indexes both lists up to 2.
    ASSERT_EQ(difficulty->difficultyButtons.size(), 3u);
    ASSERT_EQ(difficulty->difficultyTicks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(difficulty->difficultyButtons[static_cast<std::size_t>(i)].get(), nullptr);
        ASSERT_NE(difficulty->difficultyTicks[static_cast<std::size_t>(i)].get(), nullptr);
        // A button's Index must equal its place in the list, which ties button, tick and
        // difficulty number together; tick 2 belongs to the button for difficulty 2.
        EXPECT_EQ(difficulty->difficultyButtons[static_cast<std::size_t>(i)]->Index, i);
    }
    ExpectNoErrors();
}

TEST_P(SettingsTemplatesTest, TheCredits) {
    CheckWindow(Kestrava::CreditsPopup::Create(Kestrava::CreditsPopup::MainMenuDepth));
    // The log is checked last, so it covers both the building of the window and its appearing.
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsTemplatesTest, uitest::LaidOutScreens, uitest::ScreenName);

}  // namespace
