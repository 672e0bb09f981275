// The in-game settings windows from their templates: the volume rows show the volumes in use and set them,
// the difficulty window stores a changed difficulty only, and the settings window gives way to the sub-window
// it opens, once however often it is tapped, and never to the difficulty window in battle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/prefs/vo_player_prefs.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_markers.h"
#include "shell/loader.h"
#include "shell/settings/settings_difficulty_popup.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_control.h"
#include "shell/settings/settings_volume_popup.h"
#include "tests/shell/settings/settings_fixture.h"

namespace {

using Kestrava::SettingsDifficultyPopup;
using Kestrava::SettingsPopup;
using Kestrava::SettingsVolumeControl;
using Kestrava::SettingsVolumePopup;
using Kestrava::GameData::Save;

// A pad whose Start button goes down when the test says so.
class StartPad final : public Kestrava::Gamepad {
public:
    // The pad keeps a reference to the test's own flag, so the test can press and release Start
    // after the pad has been handed over to the manager.
    explicit StartPad(const bool& pressed) : pressed_(pressed) {}
    bool isConnected() const override { return true; }
    // Held and just pressed are the same here: Start reads as newly pressed in each frame while
    // the flag is set, so a test that wants a single press clears it after one frame.
    bool GetButton(Kestrava::GamepadButton button, const VoTech::VoInputLayer* layer) const override {
        return GetButtonDown(button, layer);
    }
    bool GetButtonDown(Kestrava::GamepadButton button, const VoTech::VoInputLayer*) const override {
        return pressed_ && button == Kestrava::GamepadButton::Start;
    }
    float GetAxis(Kestrava::GamepadAxis, const VoTech::VoInputLayer*) const override { return 0; }
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return pressed_; }

private:
    const bool& pressed_;
};

class SettingsPopupsTest : public shelltest::ShellWindowTest {
protected:
    // The animation a bar shows: lit or not.
    static bool Lit(const SettingsVolumeControl& row, int bar) {
        VoTech::VoSprite* sprite = row.indicators[static_cast<std::size_t>(bar)].get();
        const auto animation = sprite->currentAnimation();
        return animation && animation == sprite->spriteBundle()->FindAnimation(row.indicatorOnSprite);
    }
    // This counts lit bars wherever they stand in the row; a test that cares where the lit part
    // ends asks Lit about single bars as well.
    static int LitBars(const SettingsVolumeControl& row) {
        int n = 0;
        for (int i = 0; i < row.maxValue(); ++i) n += Lit(row, i);
        return n;
    }
    // The volumes go to the sound manager before the window is created, since the window shows
    // what it finds in use when it opens. A failure to appear is only an EXPECT, because ASSERT
    // cannot be used in a function that returns a value; the callers check for null.
    SettingsVolumePopup* OpenVolume(float music, float effects) {
        sound().SetMusicVolumePersistent(music);
        sound().SetSoundVolume(effects);
        SettingsVolumePopup* popup = SettingsVolumePopup::Create(20);
        EXPECT_TRUE(Shown(popup));
        Frames(1);
        return popup;
    }
    // A save of the current slot at a difficulty, written out, with the write count cleared.
    Save* SaveAtDifficulty(int difficulty) {
        Save* save = Save::Current();
        save->Progress().SetDifficulty(difficulty);
        save->Store();
        Frames(1);
        storage->writes.clear();
        return save;
    }
    // Only documents with "Save" in their name are counted, so a write of another document does
    // not disturb the expected numbers.
    int SaveWrites() const {
        int n = 0;
        for (const auto& [name, count] : storage->writes) n += name.find("Save") != std::string::npos ? count : 0;
        return n;
    }
};

TEST_F(SettingsPopupsTest, VolumesShowAsBarsAndBarsGiveTheVolumeBack) {
    struct Case {
        float volume;
        int bars;
    };
    // The two ends are kept for exact silence and full volume. Plain rounding would give 10 bars
    // for 0.98 and none for 0.001, but the row must show 9 and 1.
    for (const Case c :
         {Case{0, 0}, Case{0.05f, 1}, Case{0.5f, 5}, Case{0.98f, 9}, Case{1, 10}, Case{0.001f, 1}, Case{0.95f, 9}})
        EXPECT_EQ(SettingsVolumePopup::BarsForVolume(10, c.volume), c.bars) << c.volume;
    // A number of bars has to survive the trip to a volume and back, or a window would reopen on a
    // different row than the player left. The float 0.7f lies just below 0.7, so simply cutting
    // off the product with 10 could lose a bar.
    for (int bars = 0; bars <= 10; ++bars)
        EXPECT_EQ(SettingsVolumePopup::BarsForVolume(10, SettingsVolumePopup::VolumeForBars(bars, 10)), bars) << bars;
    EXPECT_EQ(SettingsVolumePopup::VolumeForBars(0, 10), 0);
    EXPECT_EQ(SettingsVolumePopup::VolumeForBars(10, 10), 1);
    EXPECT_FLOAT_EQ(SettingsVolumePopup::VolumeForBars(3, 10), 0.3f);
}

TEST_F(SettingsPopupsTest, TheWindowOpensOnTheVolumesInUseWithoutWritingThemBack) {
    // The stored preference starts at 0.25, a value the row must not show: five bars can only
    // stand for the 0.5 given to the sound manager afterwards.
    VoTech::VoPlayerPrefs::current()->SetFloat("MusicVolume", 0.25f);
    SettingsVolumePopup* popup = OpenVolume(0.5f, 0.05f);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->musicControl->value(), 5);
    EXPECT_EQ(LitBars(*popup->musicControl), 5);
    // Bars are numbered from 0, so with five lit the edge lies between 4 and 5.
    EXPECT_TRUE(Lit(*popup->musicControl, 4));
    EXPECT_FALSE(Lit(*popup->musicControl, 5));
    EXPECT_EQ(popup->soundControl->value(), 1);
    EXPECT_EQ(LitBars(*popup->soundControl), 1);
    EXPECT_FLOAT_EQ(sound().musicVolumePersistent(), 0.5f) << "opening changes no volume";
    // One bar stands for 0.1, so a window that wrote its rows back on opening would double this
    // 0.05.
    EXPECT_FLOAT_EQ(sound().soundVolume(), 0.05f);
}

// Each tap moves its row by one bar, from 5 to 6 or to 4, and the new volume has to reach both the
// sound manager and the preferences. The last check shows that the effects row leaves the music
// volume alone.
TEST_F(SettingsPopupsTest, TappedArrowsSetTheVolumeAndKeepIt) {
    SettingsVolumePopup* popup = OpenVolume(0.5f, 0.5f);
    ASSERT_NE(popup, nullptr);
    TapAt(WorldOf(popup, "Music/Right"));
    Frames(3);
    EXPECT_EQ(popup->musicControl->value(), 6);
    EXPECT_EQ(LitBars(*popup->musicControl), 6);
    EXPECT_FLOAT_EQ(sound().musicVolumePersistent(), 0.6f);
    EXPECT_FLOAT_EQ(VoTech::VoPlayerPrefs::current()->GetFloat("MusicVolume"), 0.6f);

    TapAt(WorldOf(popup, "Sound/Left"));
    Frames(3);
    EXPECT_EQ(popup->soundControl->value(), 4);
    EXPECT_EQ(LitBars(*popup->soundControl), 4);
    EXPECT_FLOAT_EQ(sound().soundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(VoTech::VoPlayerPrefs::current()->GetFloat("SoundVolume"), 0.4f);
    EXPECT_FLOAT_EQ(sound().musicVolumePersistent(), 0.6f);
}

TEST_F(SettingsPopupsTest, AnArrowAtTheEndOfItsRowClicksButChangesNothing) {
    SettingsVolumePopup* popup = OpenVolume(1, 0);
    ASSERT_NE(popup, nullptr);
    SettingsVolumeControl& music = *popup->musicControl;
    SettingsVolumeControl& effects = *popup->soundControl;
    int reports = 0;
    // The counters are attached after the window has opened, so they hear of nothing but the taps
    // below.
    music.onChanged = [&reports] { ++reports; };
    effects.onChanged = [&reports] { ++reports; };
    struct Case {
        SettingsVolumeControl* row;
        std::string arrow;
        int value;
    };
    for (const Case& c : {Case{&music, "Music/Right", 10}, Case{&effects, "Sound/Left", 0}}) {
        // Both counts are taken in the same frame around the tap, so the click has to start at
        // once, and a sound that ends in a later frame cannot hide it.
        const int before = Playing();
        ButtonAt(popup, c.arrow)->Tap();
        EXPECT_EQ(c.row->value(), c.value) << c.arrow;
        EXPECT_EQ(Playing(), before + 1) << c.arrow << ": the click plays at the end too";
        Frames(1);
    }
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(LitBars(music), 10);
    EXPECT_EQ(LitBars(effects), 0);
}

TEST_F(SettingsPopupsTest, ThePadsStartClosesTheVolumeWindowOnlyWhenAskedTo) {
    bool start = false;
    std::vector<std::unique_ptr<Kestrava::Gamepad>> pads;
    pads.push_back(std::make_unique<StartPad>(start));
    Kestrava::GamepadManager::current()->SetGamepads(std::move(pads));
    // Both settings run through the same steps, so the window that ignores Start is shown to be
    // open under the very press that closes the other.
    for (const bool closes : {false, true}) {
        SCOPED_TRACE(closes);
        SettingsVolumePopup* popup = SettingsVolumePopup::Create(20);
        ASSERT_NE(popup, nullptr);
        popup->closeOnGamepadButtonStart = closes;
        ASSERT_TRUE(Shown(popup));
        // Start is down for exactly one frame; the window has to be finished by the end of it.
        start = true;
        Frames(1);
        start = false;
        EXPECT_EQ(popup->isFinished(), closes);
        auto* marker = popup->closeButton->object()->GetComponent<Kestrava::GamepadSpriteButton>();
        // A missing marker and a marker for another button both read as false, so the close button
        // shows Start only when Start really closes the window.
        EXPECT_EQ(marker && marker->gamepadButton == Kestrava::GamepadButton::Start, closes);
        // The window that ignored Start is still open here. Waiting until no popup is left keeps
        // it from affecting the next round.
        popup->Close();
        ASSERT_GE(RunUntil([] { return VoTech::Popup::popupsCount() == 0; }), 0);
    }
}

TEST_F(SettingsPopupsTest, ARowValueIsClampedAndOnlyAChangeIsReported) {
    SettingsVolumePopup* popup = OpenVolume(0.5f, 0.5f);
    ASSERT_NE(popup, nullptr);
    SettingsVolumeControl& music = *popup->musicControl;
    int reports = 0;
    music.onChanged = [&reports] { ++reports; };
    // From 5, the value 25 is cut to 10 and reported; 10 again is no change; -3 is cut to 0 and
    // reported. That makes the two reports expected below.
    music.SetValue(25);
    EXPECT_EQ(music.value(), 10);
    music.SetValue(10);
    music.SetValue(-3);
    EXPECT_EQ(music.value(), 0);
    EXPECT_EQ(reports, 2);
    Frames(1);
    EXPECT_EQ(LitBars(music), 0);
}

TEST_F(SettingsPopupsTest, TheDifficultyWindowTicksTheCurrentOneAndStoresOnlyAChange) {
    Save* save = SaveAtDifficulty(1);
    auto* popup = Make<SettingsDifficultyPopup>("Settings/SettingsDifficultyPopup", 20);
    ASSERT_TRUE(Shown(popup));
    // The ticks are told apart by opacity, 1 for the difficulty in use and 0 for the others, in
    // the order of the difficulty numbers: "Normal" is 1 and "Hard" is 2.
    auto tick = [popup](int i) { return popup->difficultyTicks[static_cast<std::size_t>(i)]->opacity(); };
    EXPECT_EQ(tick(0), 0);
    EXPECT_EQ(tick(1), 1);
    EXPECT_EQ(tick(2), 0);

    TapAt(WorldOf(popup, "Normal"));
    Frames(3);
    EXPECT_EQ(SaveWrites(), 0) << "the difficulty in use is not stored again";

    TapAt(WorldOf(popup, "Hard"));
    Frames(3);
    EXPECT_EQ(save->Progress().difficulty(), 2);
    EXPECT_EQ(SaveWrites(), 1);
    EXPECT_EQ(tick(1), 0);
    EXPECT_EQ(tick(2), 1);
    EXPECT_TRUE(popup->isVisible()) << "the window stays open";

    // Reload drops the save held in memory, so the 2 has to come from the written document. The
    // save is asked for again through Current() because the earlier pointer belongs to the state
    // before the reload.
    Save::Reload();
    EXPECT_EQ(Save::Current()->Progress().difficulty(), 2) << "read back from the slot";
}

TEST_F(SettingsPopupsTest, TwoQuickTapsOpenOneSubWindowAndTheSettingsWindowGivesWayToIt) {
    SettingsPopup* settings = SettingsPopup::Create(SettingsPopup::GameDepth);
    ASSERT_TRUE(Shown(settings));
    // The reference turns empty once the window is destroyed, which the wait below relies on; the
    // plain pointer would give no sign of it.
    const engine::Ref<SettingsPopup> window(settings);
    VoTech::VoSpriteButton* volume = ButtonAt(settings, "Volume");
    volume->Tap();
    Frames(1);
    // The second tap comes a frame later, while the sub-window is still on its way in. The lock
    // set by the first tap is what keeps it from opening another.
    volume->Tap();
    EXPECT_TRUE(settings->isLocked());
    ASSERT_NE(settings->subWindow(), nullptr);
    const engine::Ref<VoTech::Popup> sub(settings->subWindow());
    EXPECT_EQ(eng().FindComponents<SettingsVolumePopup>(true).size(), 1u);
    // The sub-window takes over the depth the settings window had, and the settings window moves 5
    // further back, so the two do not share a depth while both are on screen.
    EXPECT_EQ(sub->transform().position().z, SettingsPopup::GameDepth) << "at the settings window's place";
    EXPECT_EQ(settings->transform().position().z, SettingsPopup::GameDepth + 5) << "stepped back behind it";

    ASSERT_GE(RunUntil([&] { return !window; }), 0) << "closed once the sub-window appears";
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(eng().FindComponents<SettingsVolumePopup>(true).size(), 1u);

    sub->Close();
    ASSERT_GE(RunUntil([&] { return !sub; }), 0);
    Frames(2);
    EXPECT_EQ(VoTech::Popup::popupsCount(), 0) << "closing the sub-window brings nothing back";
}

TEST_F(SettingsPopupsTest, TheDifficultyButtonOpensItsWindowOutsideBattleOnly) {
    for (const bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle ? "in battle" : "on the map");
        SettingsPopup* settings = SettingsPopup::Create(SettingsPopup::GameDepth);
        ASSERT_NE(settings, nullptr);
        // The flag is set after Create but before the frames that Shown runs, so the window must
        // apply it to its button while appearing.
        settings->disableDifficulty = inBattle;
        ASSERT_TRUE(Shown(settings));
        VoTech::VoSpriteButton* difficulty = ButtonAt(settings, "Difficulty");
        EXPECT_EQ(difficulty->isInteractable(), !inBattle);
        TapAt(WorldOf(settings, "Difficulty"));
        Frames(3);
        // DoTap reaches the button directly, without a position on the screen. In battle it must
        // be refused as well, and on the map it comes after the tap has already opened the window,
        // so it must not add a second one.
        difficulty->DoTap();
        Frames(1);
        EXPECT_EQ(eng().FindComponents<SettingsDifficultyPopup>(true).size(), inBattle ? 0u : 1u);
        EXPECT_EQ(settings->isLocked(), !inBattle);
        for (VoTech::Popup* p : eng().FindComponents<VoTech::Popup>(true)) p->Close();
        ASSERT_GE(RunUntil([] { return VoTech::Popup::popupsCount() == 0; }), 0);
    }
}

TEST_F(SettingsPopupsTest, TheMainMenuButtonLoadsTheBooksMainMenuOnceHoweverOftenTapped) {
    // A scene with a single object stands in for the main menu, so the test depends on the load
    // being started and finished, not on the menu's contents.
    engine::Resources::Override("scenes/b1_mainmenu", R"({"objects": [{"name": "Menu"}]})");
    SettingsPopup* settings = SettingsPopup::Create(SettingsPopup::GameDepth);
    ASSERT_TRUE(Shown(settings));
    VoTech::VoSpriteButton* mainMenu = ButtonAt(settings, "MainMenu");
    mainMenu->Tap();
    Frames(1);
    mainMenu->Tap();
    EXPECT_EQ(eng().FindComponents<Kestrava::Loader>(true).size(), 1u);
    // Leaving for the main menu opens no sub-window, so the lock stays off and the single loader
    // has to come from another check than in the sub-window case.
    EXPECT_FALSE(settings->isLocked());
    ASSERT_GE(RunUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }), 0);
    EXPECT_EQ(eng().FindComponents<Kestrava::Loader>(true).size(), 1u);
}

}  // namespace
