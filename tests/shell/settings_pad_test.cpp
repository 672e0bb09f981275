// The pad walks the settings window and draws its glyphs: the stick walks the window's buttons from the top
// (the battle's disabled difficulty passed over) with the mark beside the hovered one, Act opens the volume
// window and Cancel closes the settings; the settings' own windows (volume, difficulty, the main menu's
// settings, display and credits) are walked the same way, Act doing what a tap does and Cancel closing each;
// every pad button's glyph is drawn from the glyph sheet in the pad's mode, and a window's back button carries
// the Cancel glyph, shown in the pad's mode only.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input_types.h"
#include "framework/input/vo_input_manager.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "render/sprites/vo_sprite_animation.h"
#include "shell/credits/credits_popup.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_popup.h"
#include "tests/shell/pad_fixture.h"
#include "ui/prompt_popup.h"

namespace {

using Kestrava::GamepadButton;
using Kestrava::GamepadIcon;
using Kestrava::GamepadUINavigator;
using Kestrava::SettingsPopup;

class SettingsPadTest : public shelltest::PadTest {
protected:
    static std::string Hovered(const GamepadUINavigator& navigator) {
        const VoTech::VoSpriteButton* b = navigator.currentHoveredItem().button.get();
        return b ? b->object()->name() : "";
    }
    // The glyph's picture shows: its object is active, its sprite opaque and drawing a frame of the glyph sheet.
    static bool GlyphShows(const engine::Object* glyph) {
        const auto* sprite = glyph ? glyph->GetComponent<VoTech::VoSprite>() : nullptr;
        const auto* picture = glyph ? glyph->GetComponent<engine::Renderer>() : nullptr;
        const auto animation = sprite ? sprite->currentAnimation() : nullptr;
        return sprite && picture && glyph->activeInHierarchy() && sprite->opacity() > 0 && picture->HasDrawing() &&
               animation && animation->frameCount > 0 && sprite->spriteBundlePath == GamepadIcon::GlyphBundlePath;
    }
};

TEST_F(SettingsPadTest, TheStickWalksTheSettingsFromTheTopAndCancelClosesThem) {
    struct Case {
        const char* name;
        bool inBattle;
        std::vector<std::string> walk;
    } cases[] = {
        {"on the map", false, {"Volume", "Difficulty", "MainMenu"}},
        {"in battle, the difficulty disabled", true, {"Volume", "MainMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPopup* settings = SettingsPopup::Create(20);
        ASSERT_NE(settings, nullptr);
        settings->disableDifficulty = c.inBattle;
        const engine::Ref<SettingsPopup> open(settings);
        ASSERT_TRUE(Shown(settings));
        Push(engine::PadAxis::MainY, -1);  // the pad takes over on the first button
        auto* navigator = settings->object()->GetComponent<GamepadUINavigator>();
        ASSERT_NE(navigator, nullptr);
        std::vector<std::string> walked{Hovered(*navigator)};
        for (std::size_t i = 1; i < c.walk.size(); ++i) {
            Push(engine::PadAxis::MainY, -1);
            walked.push_back(Hovered(*navigator));
        }
        EXPECT_EQ(walked, c.walk);
        const engine::Object* mark = settings->object()->Find("PadMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->activeSelf());
        const engine::Object* arrow = mark->Find("Arrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_LT(arrow->transform().position().x,
                  navigator->currentHoveredItem().transform->transform().position().x - 140)
            << "the arrow stands beside the button";
        Press(engine::PadButton::Cancel);
        ASSERT_GE(FramesUntil([&] { return !open; }, 120), 0) << "Cancel closes the settings";
        VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
        Frames(1);
    }
}

TEST_F(SettingsPadTest, ActOnTheFirstButtonOpensTheVolumeWindow) {
    SettingsPopup* settings = SettingsPopup::Create(20);
    ASSERT_TRUE(Shown(settings));
    Push(engine::PadAxis::MainY, -1);
    Press(engine::PadButton::Act);
    EXPECT_GE(FramesUntil([&] { return eng().FindComponent<Kestrava::SettingsVolumePopup>() != nullptr; }, 120), 0);
}

// Each of the settings' own windows: the pad takes over on its first button, the stick walks its buttons, Act
// on the hovered one does what a tap does, and Cancel closes the window.
TEST_F(SettingsPadTest, TheSettingsOwnWindowsAreWalkedByThePadAndCancelClosesEach) {
    VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    struct Case {
        const char* name;
        std::function<VoTech::Popup*()> open;
        // The stick's pushes after the first button, each a direction of the main stick.
        std::vector<std::pair<engine::PadAxis, float>> pushes;
        // The buttons hovered, the first one first.
        std::vector<std::string> walk;
        // What Act on the last hovered button changes, read before and after.
        std::function<float()> read;
    };
    const auto make = [this](const char* path) {
        return [this, path]() -> VoTech::Popup* {
            engine::Object* made = eng().Instantiate(path, {0, 0, 20});
            if (made) made->SetActive(true);
            return made ? made->GetComponent<VoTech::Popup>() : nullptr;
        };
    };
    const Case cases[] = {
        {"volume",
         make("Settings/SettingsVolumePopup"),
         {{engine::PadAxis::MainX, 1}},
         {"Left", "Right"},
         [sound] { return sound->musicVolumePersistent(); }},
        {"difficulty",
         make("Settings/SettingsDifficultyPopup"),
         {{engine::PadAxis::MainY, -1}},
         {},
         [] { return static_cast<float>(Kestrava::GameData::Save::Current()->Progress().difficulty()); }},
        {"the main menu's settings",
         make("MainMenuSettingsPopup"),
         {{engine::PadAxis::MainY, -1}},
         {"Volume", "Display"},
         nullptr},
        {"display", make("MainMenuSettingsDisplayPopup"), {}, {}, nullptr},
        {"credits", [] { return Kestrava::CreditsPopup::Create(20); }, {}, {}, nullptr},
    };
    sound->SetMusicVolumePersistent(0.5f);
    // The hardest: the second difficulty the stick reaches is another one.
    Kestrava::GameData::Save::Current()->Progress().SetDifficulty(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoTech::Popup* window = c.open();
        ASSERT_NE(window, nullptr);
        const engine::Ref<VoTech::Popup> open(window);
        ASSERT_TRUE(Shown(window));
        auto* navigator = window->object()->GetComponent<GamepadUINavigator>();
        ASSERT_NE(navigator, nullptr) << "the pad walks the window";
        TakeOver();
        ASSERT_NE(navigator->currentHoveredItem().button.get(), nullptr) << "the pad takes over on a button";
        std::vector<std::string> walked{Hovered(*navigator)};
        for (const auto& [axis, value] : c.pushes) {
            Push(axis, value);
            walked.push_back(Hovered(*navigator));
        }
        if (!c.walk.empty()) { EXPECT_EQ(walked, c.walk); }
        EXPECT_EQ(std::set<std::string>(walked.begin(), walked.end()).size(), walked.size())
            << "the stick moves the hover";
        if (c.read) {
            const float before = c.read();
            Press(engine::PadButton::Act);
            EXPECT_NE(c.read(), before) << "Act on " << walked.back() << " does what a tap does";
        }
        Press(engine::PadButton::Cancel);
        ASSERT_GE(FramesUntil([&] { return !open; }, 120), 0) << "Cancel closes the window";
        VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
        Frames(1);
    }
}

TEST_F(SettingsPadTest, EveryPadButtonsGlyphIsDrawnFromTheGlyphSheetInThePadsModeOnly) {
    const GamepadButton buttons[] = {GamepadButton::Act,       GamepadButton::Cancel,    GamepadButton::Special,
                                     GamepadButton::SpecialUp, GamepadButton::LShoulder, GamepadButton::RShoulder,
                                     GamepadButton::LOptional, GamepadButton::ROptional, GamepadButton::Select,
                                     GamepadButton::Start};
    std::vector<engine::Object*> glyphs;
    for (GamepadButton button : buttons) {
        engine::Object* o = engine::Object::Create("Glyph " + std::to_string(static_cast<int>(button)));
        o->AddComponent<VoTech::VoSprite>();
        o->AddComponent<GamepadIcon>()->SetGamepadButton(button);
        glyphs.push_back(o);
    }
    Frames(2);
    for (const engine::Object* glyph : glyphs)
        EXPECT_FALSE(GlyphShows(glyph)) << glyph->name() << " outside the pad's mode";
    VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Gamepad);
    for (engine::Object* glyph : glyphs) {
        auto* icon = glyph->GetComponent<GamepadIcon>();
        icon->OnInputModeChanged(nullptr, VoTech::VoInputMode::Unknown,
                                 VoTech::VoInputMode::Gamepad);  // as its owner does
    }
    Frames(2);
    for (const engine::Object* glyph : glyphs) EXPECT_TRUE(GlyphShows(glyph)) << glyph->name();
}

TEST_F(SettingsPadTest, AWindowsBackButtonCarriesTheCancelGlyphInThePadsMode) {
    const std::function<VoTech::Popup*()> windows[] = {
        [] { return SettingsPopup::Create(20); },
        [] { return VoTech::PromptPopup::Create(20, "Leave the battle?", 0); },
    };
    for (const auto& make : windows) {
        VoTech::Popup* window = make();
        const engine::Ref<VoTech::Popup> open(window);
        ASSERT_TRUE(Shown(window));
        const engine::Object* glyph = window->object()->Find("PadBack");
        if (!glyph)
            for (const GamepadIcon* icon : window->object()->GetComponentsInChildren<GamepadIcon>(true))
                if (icon->object()->name() == "PadBack") glyph = icon->object();
        ASSERT_NE(glyph, nullptr);
        EXPECT_FALSE(GlyphShows(glyph)) << "no glyph before the pad's mode";
        Push(engine::PadAxis::MainY, -1);
        EXPECT_TRUE(GlyphShows(glyph));
        EXPECT_EQ(glyph->GetComponent<GamepadIcon>()->gamepadButton(), GamepadButton::Cancel);
        Press(engine::PadButton::Cancel);
        ASSERT_GE(FramesUntil([&] { return !open; }, 120), 0);
        VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
        Frames(1);
    }
}

}  // namespace
