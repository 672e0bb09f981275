// The back key (Escape) does each screen's and each window's back or close action: every window closes (a
// question answers no), the main menu's panels step back one at a time and its start panel leaves the game,
// the map goes back to the main menu and every dialogue box moves its story on. A pad's Cancel steps back
// through the main menu's panels too, but never leaves the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/battle_scene.h"
#include "campaign/map/world_map.h"
#include "engine/input/input_types.h"
#include "framework/input/vo_input_manager.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/player_parts.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/chat/chat_box.h"
#include "shell/chat/chat_message.h"
#include "shell/credits/credits_popup.h"
#include "shell/display/main_menu_settings_popup.h"
#include "shell/gamepad/gamepad_manager.h"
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
    // A tap on the button at the path (a root object's name, then its children's), made inside the next frame.
    bool TapAt(const std::string& path) {
        const std::size_t slash = path.find('/');
        engine::Object* at = eng().FindObject(path.substr(0, slash));
        if (at && slash != std::string::npos) at = at->Find(path.substr(slash + 1));
        auto* button = at ? at->GetComponent<VoTech::VoSpriteButton>() : nullptr;
        if (!button) return false;
        engine::Object::Create("Finger")->AddComponent<shelltest::TapInFrame>()->button =
            engine::Ref<VoTech::VoSpriteButton>(button);
        Frames(1);
        return true;
    }
    // The window of that kind once it has appeared, or null.
    template <class T>
    T* Appeared() {
        T* found = nullptr;
        FramesUntil([&] {
            for (T* w : eng().FindComponents<T>())
                if (w->isReady() && !w->isAppearing()) found = w;
            return found != nullptr;
        });
        return found;
    }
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
        {"item card", [this] { return Make("Popups/ItemInfoPopup"); }},
        {"creature card", [this] { return Make("Popups/UnitInfoShortPopup"); }},
        {"full creature card", [this] { return Make("Popups/UnitInfoFullPopup"); }},
        {"reward", [this] { return Make("RewardPopup"); }},
        {"rage window", [this] { return Make("Tome 1/Prefabs/RagePopup"); }},
        {"end of battle", [this] { return Make("Battle/BattleEndPopup"); }},
        {"cross-promotion", [this] { return Make("Popups/CrossPromoPopup"); }},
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

// A pad's Cancel steps back through the main menu's panels as the back key does, but on the start panel it
// leaves the game open: it cancels windows and panels, never the screen under them.
TEST_F(BackKeyTest, ThePadsCancelStepsBackThroughTheMainMenusPanelsAndNeverLeavesTheGame) {
    Kestrava::GamepadManager::Initialize();  // as the start-up screens do
    eng().SetBuildList({"b1_mainmenu", "b1_comics_start"});
    Kestrava::MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const int pad = input->PadConnected("Test pad", "test");
    const auto cancel = [&] {
        input->PadButtonChanged(pad, engine::PadButton::Cancel, true);
        Frames(1);
        input->PadButtonChanged(pad, engine::PadButton::Cancel, false);
        Frames(2);
    };
    menu->OnStartTap(nullptr);  // no saved game: straight to the difficulty
    Frames(1);
    ASSERT_EQ(Opacity(menu->difficulties->opacityController.get()), 1);
    cancel();
    EXPECT_EQ(Opacity(menu->difficulties->opacityController.get()), 0) << "back from the difficulty";
    EXPECT_EQ(Opacity(menu->slots->opacityController.get()), 1) << "to the slots";
    cancel();
    EXPECT_EQ(Opacity(menu->slots->opacityController.get()), 0) << "back from the slots";
    EXPECT_EQ(Opacity(menu->startSmall->opacityController.get()), 1) << "to the start panel";
    cancel();
    Frames(5);
    EXPECT_FALSE(eng().quitRequested()) << "the pad's Cancel does not leave the game";
    VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
}

// The main menu's windows and notices, opened by their buttons as a player opens them, close on the back key
// and leave the menu where it was; the new game's question about the tutorials answers no.
TEST_F(BackKeyTest, TheMainMenusWindowsAndNoticesCloseOnTheBackKeyAndTheMenuStays) {
    eng().SetBuildList({"b1_mainmenu", "b1_comics_start"});
    Kestrava::MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* name;
        const char* button;
        std::function<VoTech::Popup*()> appeared;
    } cases[] = {
        {"credits", "Start/Buttons/Credits", [this] { return Appeared<Kestrava::CreditsPopup>(); }},
        {"settings", "Settings", [this] { return Appeared<Kestrava::MainMenuSettingsPopup>(); }},
        {"the arena's notice", "Start/Buttons/Arena", [this] { return Appeared<VoTech::AlertPopup>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TapAt(c.button));
        VoTech::Popup* window = c.appeared();
        ASSERT_NE(window, nullptr);
        const engine::Ref<VoTech::Popup> open(window);
        Back();
        EXPECT_GE(FramesUntil([&] { return !open; }), 0);
        EXPECT_EQ(Opacity(menu->startSmall->opacityController.get()), 1) << "the start panel stays";
        EXPECT_FALSE(eng().quitRequested());
        EXPECT_FALSE(menu->isLeaving());
    }
}

TEST_F(BackKeyTest, TheBackKeyAnswersTheNewGamesTutorialQuestionNo) {
    SaveManager* saves = SaveManager::current();
    saves->SetCurrentSlot(0);
    saves->ReloadSlotData();
    Save::Current()->Store();  // a dated slot: a new game asks about the tutorials
    eng().SetBuildList({"b1_mainmenu", "b1_comics_start"});
    Kestrava::MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TapAt("Start/Buttons/Play"));
    ASSERT_TRUE(TapAt("Slots/Slot1/Button"));
    ASSERT_EQ(Opacity(menu->difficulties->opacityController.get()), 1);
    ASSERT_TRUE(TapAt("Difficulties/Normal"));
    VoTech::PromptPopup* question = Appeared<VoTech::PromptPopup>();
    ASSERT_NE(question, nullptr);
    const engine::Ref<VoTech::PromptPopup> open(question);
    Back();
    EXPECT_GE(FramesUntil([&] { return !open; }), 0);
    EXPECT_GE(FramesUntil([&] { return menu->isLeaving(); }, 30), 0) << "the new game starts";
    EXPECT_TRUE(Save::Current()->Progress().disableTutorial) << "without the tutorials";
}

// In a battle the back key asks whether to leave; on the question it answers no and the battle goes on. The
// battle's settings close on it too.
TEST_F(BackKeyTest, InABattleTheBackKeyAsksWhetherToLeaveAndOnTheQuestionStays) {
    auto& hero = Save::Current()->Player();
    // The forest's enemies were met before, so that their cards do not hold the battle's start-up.
    for (const char* kind : {"Orc", "Wolf", "Bandit", "ArcherBandit"})
        Save::Current()->Progress().encounteredCreatures.Add(kind);
    hero.SetEquippedArmy(0, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{
                                Kestrava::GameData::CreatureMetadata::Find("Footman"), 10}));
    ASSERT_TRUE(eng().LoadScene("b1_mission_forest"));
    Kestrava::BattleScene* battle = nullptr;
    ASSERT_GE(FramesUntil(
                  [&] {
                      battle = eng().FindComponent<Kestrava::BattleScene>();
                      const VoTech::VoButtonBase* defend = battle ? battle->hud().defenseButton.get() : nullptr;
                      return defend && defend->IsEnabled && battle->roster().currentStack;
                  },
                  1500),
              0);
    const engine::Ref<Kestrava::BattleScene> fighting(battle);
    Back();
    VoTech::PromptPopup* question = Appeared<VoTech::PromptPopup>();
    ASSERT_NE(question, nullptr) << "the back key asks whether to leave";
    const engine::Ref<VoTech::PromptPopup> asking(question);
    Back();
    EXPECT_GE(FramesUntil([&] { return !asking; }), 0);
    Frames(30);
    EXPECT_TRUE(fighting) << "answered no, the battle goes on";
    EXPECT_EQ(eng().activeScene().name(), "b1_mission_forest");

    auto* settingsButton = dynamic_cast<VoTech::VoSpriteButton*>(battle->hud().settingsButton.get());
    ASSERT_NE(settingsButton, nullptr);
    engine::Object::Create("Finger")->AddComponent<shelltest::TapInFrame>()->button =
        engine::Ref<VoTech::VoSpriteButton>(settingsButton);
    Kestrava::SettingsPopup* settings = Appeared<Kestrava::SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    const engine::Ref<Kestrava::SettingsPopup> open(settings);
    Back();
    EXPECT_GE(FramesUntil([&] { return !open; }), 0);
    Frames(30);
    EXPECT_TRUE(fighting);
    EXPECT_EQ(eng().FindComponent<VoTech::PromptPopup>(), nullptr) << "closing the settings asks nothing";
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

// Every dialogue box (the comics' caption box and its big one, the map's scroll) takes the back key as a tap.
TEST_F(BackKeyTest, EveryDialogueBoxMovesItsStoryOnAsATapDoes) {
    LoadPlainScene();
    Frames(1);
    for (const char* path : {"Tome 1/Prefabs/ComicsChat", "Tome 1/Prefabs/ComicsChatBig", "Tome 1/Prefabs/MapChat"}) {
        SCOPED_TRACE(path);
        engine::Object* made = eng().Instantiate(path, {0, 0, 50});
        ASSERT_NE(made, nullptr);
        auto* chat = made->GetComponent<Kestrava::ChatBox>();
        ASSERT_NE(chat, nullptr);
        const engine::Ref<Kestrava::ChatBox> box(chat);
        engine::WaitHandle line = chat->SpeakEmpty("The storm came down from the north at night", 0);
        ASSERT_GE(FramesUntil([&] { return chat->isOpened() && chat->currentMessage(); }), 0);
        Back();  // completes the line being typed
        EXPECT_FALSE(line.finished());
        Frames(5);
        Back();  // and ends it
        EXPECT_TRUE(line.finished());
        chat->Close();
        ASSERT_GE(FramesUntil([&] { return !box; }), 0);
    }
}

}  // namespace
