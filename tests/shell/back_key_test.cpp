// The back key (Escape) does each screen's and each window's back or close action: every window closes (a
// question answers no), the main menu's panels step back one at a time and its start panel leaves the game,
// the map's stand-in goes back to the main menu and the comics' box moves its story on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "campaign/map/world_map.h"
#include "engine/input/input_types.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "shell/chat/chat_comics.h"
#include "shell/chat/chat_message.h"
#include "shell/credits/credits_popup.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_screen.h"
#include "shell/settings/settings_popup.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/shell/comics_fixture.h"
#include "ui/alert_popup.h"
#include "ui/popup.h"
#include "ui/prompt_popup.h"

namespace {

using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;

class BackKeyTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        Save::Reload();
    }
    // Escape pressed and let go, as a keyboard gives it; the frame after the release acts on it.
    void Back() {
        input->KeyPressed(engine::kBackKey);
        Frames(1);
        input->KeyReleased(engine::kBackKey);
        Frames(2);
    }
    bool Shown(VoTech::Popup* window) {
        return FramesUntil([window] { return window->isReady() && !window->isAppearing(); }) >= 0;
    }
    Kestrava::MainMenuScreen* OpenMenu() {
        if (!eng().LoadScene("b1_mainmenu")) return nullptr;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            if (auto* menu = eng().FindComponent<Kestrava::MainMenuScreen>(); menu && menu->isReady()) return menu;
        }
        return nullptr;
    }
    static float Opacity(VoTech::VoOpacityController* panel) { return panel ? panel->opacity() : -1; }
    // A window from its template at depth 20, switched on.
    VoTech::Popup* Make(const std::string& path) {
        engine::Object* made = eng().Instantiate(path, {0, 0, 20});
        if (!made) return nullptr;
        made->SetActive(true);
        return made->GetComponent<VoTech::Popup>();
    }

    platformtest::TempFolder folder_;
};

// Every window made from its template closes on the back key, whatever else it holds.
TEST_F(BackKeyTest, EveryWindowClosesOnTheBackKey) {
    struct Case {
        const char* name;
        std::function<VoTech::Popup*()> open;
    };
    const Case cases[] = {
        {"message", [] { return VoTech::AlertPopup::Create(20, "The arena opens later."); }},
        {"question", [] { return VoTech::PromptPopup::Create(20, "Leave the battle?", 0); }},
        {"credits", [] { return Kestrava::CreditsPopup::Create(10); }},
        {"settings", [] { return Kestrava::SettingsPopup::Create(20); }},
        {"card", [this] { return Make("Popups/InfoPopup"); }},
        {"volume", [this] { return Make("Settings/SettingsVolumePopup"); }},
        {"difficulty", [this] { return Make("Settings/SettingsDifficultyPopup"); }},
        {"menu settings", [this] { return Make("MainMenuSettingsPopup"); }},
        {"display", [this] { return Make("MainMenuSettingsDisplayPopup"); }},
    };
    LoadPlainScene();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoTech::Popup* window = c.open();
        ASSERT_NE(window, nullptr);
        const engine::Ref<VoTech::Popup> open(window);
        ASSERT_TRUE(Shown(window));
        Back();
        EXPECT_TRUE(!open || window->isFinished());
        EXPECT_NE(window->currentEvent(), "yes") << "a question closed by the back key answers no";
        ASSERT_GE(FramesUntil([&] { return !open; }), 0);
    }
}

TEST_F(BackKeyTest, TheMainMenusPanelsStepBackOneAtATimeAndTheStartPanelLeavesTheGame) {
    eng().SetBuildList({"b1_mainmenu", "b1_comics_start"});
    Kestrava::MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->OnStartTap(nullptr);  // no saved game: straight to the difficulty
    Frames(1);
    ASSERT_EQ(Opacity(menu->difficulties->opacityController.get()), 1);
    Back();
    EXPECT_EQ(Opacity(menu->difficulties->opacityController.get()), 0) << "back from the difficulty";
    EXPECT_EQ(Opacity(menu->slots->opacityController.get()), 1) << "to the slots";
    EXPECT_FALSE(eng().quitRequested());
    Back();
    EXPECT_EQ(Opacity(menu->slots->opacityController.get()), 0) << "back from the slots";
    EXPECT_EQ(Opacity(menu->startSmall->opacityController.get()), 1) << "to the start panel";
    EXPECT_FALSE(eng().quitRequested());

    menu->OnLanguageTap(nullptr);
    Frames(1);
    ASSERT_EQ(Opacity(menu->languages->opacityController.get()), 1);
    Back();
    EXPECT_EQ(Opacity(menu->languages->opacityController.get()), 0) << "the language picker closes";
    EXPECT_FALSE(eng().quitRequested());

    Back();
    EXPECT_TRUE(eng().quitRequested()) << "back on the start panel is its exit";
}

TEST_F(BackKeyTest, TheMapGoesBackToTheMainMenu) {
    // The hero's first words heard: the map opens with its controls on.
    Kestrava::GameData::Save::Current()->WorldMap().SetEventEnabled("start", "Intro", false);
    eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
    ASSERT_TRUE(eng().LoadScene("b1_worldmap"));
    ASSERT_GE(FramesUntil(
                  [&] {
                      const Kestrava::WorldMap* map = Kestrava::WorldMap::current();
                      return map && map->mapControlsEnabled();
                  },
                  600),
              0);
    Back();
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }), 0);
}

TEST_F(BackKeyTest, TheComicsBoxMovesItsStoryOnAsATapDoes) {
    LoadPlainScene();
    Frames(1);
    engine::Object* made = eng().Instantiate("Tome 1/Prefabs/ComicsChat", {0, 0, 50});
    ASSERT_NE(made, nullptr);
    auto* chat = made->GetComponent<Kestrava::ChatComics>();
    ASSERT_NE(chat, nullptr);
    engine::WaitHandle line = chat->SpeakEmpty("The storm came down from the north at night", 0);
    ASSERT_GE(FramesUntil([&] { return chat->isOpened() && chat->currentMessage(); }), 0);
    Back();  // completes the line being typed
    EXPECT_FALSE(line.finished());
    Frames(5);
    Back();  // and ends it
    EXPECT_TRUE(line.finished());
}

}  // namespace
