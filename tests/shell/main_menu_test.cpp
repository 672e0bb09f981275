// The main menu by taps on its scene: a new game on an empty slot through the difficulty choice, continuing a
// used slot, deleting one after the question, the language switch, a repeated tap while the curtain comes up,
// and the display window with the resolution change and its confirmation.
#include <gtest/gtest.h>

#include "content/tome1/tome1.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "engine/platform/fake_game_service.h"
#include "engine/platform/web_address.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/credits/credits_popup.h"
#include "shell/display/change_resolution_screen.h"
#include "shell/display/main_menu_settings_display_popup.h"
#include "shell/display/main_menu_settings_popup.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_screen.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/shell/comics_fixture.h"
#include "tests/shell/game_content_fixture.h"
#include "ui/alert_popup.h"
#include "ui/prompt_popup.h"

namespace {

using Kestrava::ChangeResolutionScreen;
using Kestrava::MainMenuScreen;
using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;

using shelltest::TapInFrame;

// Tests load the real b1_mainmenu scene, tap its buttons by their path in the scene, and read the
// outcome from the panels, the saved slots, the player prefs and the log of loaded scenes.
// OpenMenu comes first in tests that need the menu on screen, after any slot has been stored or
// any service replaced. Since a language or display change loads the menu again, a MainMenuScreen
// pointer is good only until then.
class MainMenuTest : public shelltest::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        engine::Screen::SetSize({1366, 768});
        // Slots are written to a temporary folder held by the fixture, so every test begins with
        // empty slots.
        SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(tmp_.path().string()));
        eng().SetBuildList({"b1_mainmenu", "change_resolution"});
    }
    void TearDown() override { GameContentTest::TearDown(); }

    // Loads the menu and runs it until its curtain is gone and its questions are asked.
    MainMenuScreen* OpenMenu() {
        if (!eng().LoadScene("b1_mainmenu")) return nullptr;
        // The limit of 300 frames turns a menu that never becomes ready into a null result, which
        // the tests assert on, and not into an endless loop.
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            if (auto* menu = eng().FindComponent<MainMenuScreen>(); menu && menu->isReady()) return menu;
        }
        return nullptr;
    }
    engine::Object* ObjectAt(const std::string& path) {
        // The part before the first slash names a root object and the rest is looked up beneath
        // it: Start/Buttons/Play becomes the root Start and the child path Buttons/Play. Without a
        // slash, substr takes the whole string and the root itself is returned.
        const std::size_t slash = path.find('/');
        engine::Object* root = eng().FindObject(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->Find(path.substr(slash + 1));
    }
    VoTech::VoButtonBase* Button(const std::string& path) {
        // Null stands both for a missing object and for one without a button component. Tap turns
        // either into a failure that prints the path.
        engine::Object* at = ObjectAt(path);
        return at ? at->GetComponent<VoTech::VoButtonBase>() : nullptr;
    }
    // A tap as a finger gives it (nothing on a hidden or disabled button), made inside the next frame so that
    // whatever polls the button that frame sees it fire.
    void Press(VoTech::VoButtonBase* button) {
        // A dynamic_cast of null gives null, so a missing button and a button that is no sprite
        // button both stop at the assertion below.
        auto* sprite = dynamic_cast<VoTech::VoSpriteButton*>(button);
        ASSERT_NE(sprite, nullptr);
        engine::Object::Create("Finger")->AddComponent<TapInFrame>()->button =
            engine::Ref<VoTech::VoSpriteButton>(sprite);
        Frames(1);
    }
    void Tap(const std::string& path) {
        VoTech::VoButtonBase* button = Button(path);
        ASSERT_NE(button, nullptr) << path;
        Press(button);
    }
    // Answers the open question once its buttons are bound.
    void Answer(bool yes) {
        VoTech::PromptPopup* question = nullptr;
        // The window is searched for after every frame, up to 120 of them, and must be visible
        // before it is answered, since a tap on a hidden button does nothing.
        for (int i = 0; i < 120 && !(question && question->isVisible()); ++i) {
            Frames(1);
            question = eng().FindComponent<VoTech::PromptPopup>();
        }
        ASSERT_NE(question, nullptr);
        Press((yes ? question->yesButton : question->noButton).get());
        // These frames give the answer time to be acted on and the window time to go, so callers
        // can check the result at once.
        Frames(40);
    }
    // Writes a saved game into a slot, as a played campaign leaves it.
    void StoreSlot(int slot, int gold) {
        SaveManager* saves = SaveManager::current();
        // The order matters: the slot is selected, its data reloaded, and only then is
        // Save::Current changed. Without the first two steps the gold would go into whichever save
        // was current before.
        saves->SetCurrentSlot(slot);
        saves->ReloadSlotData();
        Save* save = Save::Current();
        save->Player().SetGold(gold);
        save->Store();
        Frames(1);
    }
    int ScenesLoaded(const std::string& name) const {
        int n = 0;
        // Each log line adds 0 or 1. The name is matched as the start of what follows the prefix,
        // so b1_mainmenu would also count a scene whose name merely begins that way.
        for (const std::string& line : logged) n += line.find("scene loaded: " + name) != std::string::npos;
        return n;
    }

    platformtest::TempFolder tmp_;
};

TEST_F(MainMenuTest, ANewGameOnAnEmptySlotGoesThroughTheDifficultyAndStoresTheSlot) {
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(eng().FindComponents<Kestrava::Loader>(true).empty());  // the menu hid the curtain
    Tap("Start/Buttons/Play");
    EXPECT_EQ(menu->difficulties->opacityController->opacity(), 1);  // no dated slot: straight to difficulty
    Tap("Difficulties/Hard");
    EXPECT_TRUE(menu->isLeaving());
    Tap("Difficulties/Easy");  // a repeat while the curtain comes up starts nothing
    Frames(2);
    const std::unique_ptr<Save> stored = Save::PeekSaveAtSlot(0);
    ASSERT_NE(stored, nullptr);
    // Hard is stored as 2. The later tap on Easy must not have changed it.
    EXPECT_EQ(stored->Progress().difficulty(), 2);
    // The date is what marks a slot as used. Without it the menu would treat the slot as empty and
    // offer a new game.
    EXPECT_TRUE(Kestrava::IsDated(stored.get()));
    Frames(40);
    // Exactly one load is expected; a second would mean that the repeated tap had started another
    // game.
    EXPECT_EQ(ScenesLoaded("b1_comics_start"), 1);
    EXPECT_FALSE(Logged("Easy"));
}

TEST_F(MainMenuTest, ANewGameNeverInheritsAnOldUndatedDocumentOfTheSlot) {
    // The document is written straight under the slot's name and carries no date, so the menu
    // takes the slot for empty although data is stored there.
    SaveManager::current()->Save(SaveManager::MakeSlotName(Save::Id(), 0),
                                 Kestrava::GameData::Json{{"player", {{"gold", 9999}}}, {"worldMap", {{"node", "x"}}}});
    ASSERT_NE(OpenMenu(), nullptr);
    Tap("Start/Buttons/Play");
    Tap("Difficulties/Normal");
    Frames(2);
    const std::unique_ptr<Save> stored = Save::PeekSaveAtSlot(0);
    ASSERT_NE(stored, nullptr);
    // Both the gold and the world map node are checked, because a new game has to start from fresh
    // data in every section and not lay its values over the old document.
    EXPECT_NE(stored->Player().gold(), 9999);
    EXPECT_FALSE(stored->WorldMap().data().contains("node"));
}

TEST_F(MainMenuTest, AUsedSlotShowsItsDayAndContinuesOnTheWorldMap) {
    // The save is written before the menu opens, so its gold and date are there when the slot
    // panel is filled.
    StoreSlot(1, 321);
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    auto* slot = menu->slots->slots[1].get();
    EXPECT_EQ(slot->gold->text(), "321");
    EXPECT_FALSE(slot->date->text().empty());
    EXPECT_EQ(slot->continueGame->opacity(), 1);
    // Being enabled and being active are checked apart: the first decides whether a tap works, the
    // second whether the button is shown at all.
    EXPECT_TRUE(slot->deleteButton->IsEnabled);
    EXPECT_FALSE(menu->slots->slots[0]->deleteButton->IsEnabled);
    EXPECT_TRUE(slot->deleteButton->object()->activeSelf());
    EXPECT_FALSE(menu->slots->slots[0]->deleteButton->object()->activeSelf()) << "an empty slot offers no delete";
    Tap("Start/Buttons/Play");
    // One dated slot is enough for Play to lead to the slot panel instead of straight to the
    // difficulty choice.
    EXPECT_EQ(menu->slots->opacityController->opacity(), 1);
    Tap("Slots/Slot1/Button");
    EXPECT_EQ(SaveManager::current()->currentSlot(), 1);
    EXPECT_TRUE(menu->isLeaving());
    Frames(40);
    EXPECT_EQ(ScenesLoaded("b1_worldmap"), 1);
}

TEST_F(MainMenuTest, DeletingASlotAsksAndOnlyAYesDeletesIt) {
    StoreSlot(2, 50);
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Tap("Start/Buttons/Play");
    Tap("Slots/Slot2/Delete");
    // A no must leave the save untouched and the menu able to ask again, which the second tap on
    // Delete relies on.
    Answer(false);
    EXPECT_NE(Save::PeekSaveAtSlot(2), nullptr);
    Tap("Slots/Slot2/Delete");
    Answer(true);
    EXPECT_EQ(Save::PeekSaveAtSlot(2), nullptr);
    // The panel is read again without reopening the menu, so the deletion itself has to refresh
    // the slot's display.
    auto* slot = menu->slots->slots[2].get();
    EXPECT_EQ(slot->continueGame->opacity(), 0);
    EXPECT_FALSE(slot->deleteButton->IsEnabled);
    EXPECT_FALSE(slot->deleteButton->object()->activeSelf()) << "the emptied slot no longer offers it";
}

// Buttons answer visibly: Sign in goes once the player is signed in and says so when it fails, and a page
// that cannot be opened is named in a message.
TEST_F(MainMenuTest, SignInAndThePagesAnswerVisibly) {
    // This opener records each address and returns the answer the test has chosen, so no browser
    // is started. It begins by refusing, which drives the failure message.
    struct Opener final : engine::UrlOpener {
        bool OpenWebAddress(const std::string& address) override {
            opened.push_back(address);
            return accept;
        }
        std::vector<std::string> opened;
        bool accept = false;
    };
    auto made = std::make_unique<Opener>();
    // Ownership passes to the engine in the next line. The raw pointer serves to change the answer
    // and read the list, and must not be used once the opener is uninstalled at the end.
    Opener* opener = made.get();
    engine::UrlOpener::Install(std::move(made));
    // A service the player is not signed in to (the desktop's own signs in at once).
    engine::GameService::Install(std::make_unique<engine::FakeGameService>());
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->socialButton, nullptr);
    ASSERT_TRUE(menu->socialButton->object()->activeSelf());

    // The service's answers, as it reports them after the tap.
    Tap("Social/SignIn");
    // The test hands the result to the screen itself, so it decides when the answer comes and what
    // it is.
    menu->OnAchievementAuthenticated(false);
    Frames(2);
    auto* failed = eng().FindComponent<VoTech::AlertPopup>();
    ASSERT_NE(failed, nullptr) << "a failed sign-in says so";
    EXPECT_TRUE(menu->socialButton->object()->activeSelf());
    failed->Close();
    Frames(30);
    // No tap came before this report. The earlier failure has used up the player's request, so a
    // further one must stay silent.
    menu->OnAchievementAuthenticated(false);
    Frames(2);
    EXPECT_EQ(eng().FindComponent<VoTech::AlertPopup>(), nullptr) << "a report nobody asked for shows nothing";
    Tap("Social/SignIn");
    menu->OnAchievementAuthenticated(true);
    Frames(2);
    EXPECT_FALSE(menu->socialButton->object()->activeSelf()) << "signed in: the button goes";
    EXPECT_EQ(eng().FindComponent<VoTech::AlertPopup>(), nullptr);

    Tap("Social/Facebook");
    Frames(2);
    auto* message = eng().FindComponent<VoTech::AlertPopup>();
    ASSERT_NE(message, nullptr) << "a failed page says so";
    // The opener refused both, so the count shows that the second address is tried after the first
    // has failed, and that the message comes only after that.
    EXPECT_EQ(opener->opened.size(), 2u) << "the two web addresses were tried";
    EXPECT_TRUE(Logged("could not open https://www.facebook.com/kestrava.game"));
    message->Close();
    Frames(30);

    // From here on pages open, so the same kind of tap must bring up no message.
    opener->accept = true;
    Tap("Social/Twitter");
    Frames(2);
    EXPECT_EQ(eng().FindComponent<VoTech::AlertPopup>(), nullptr) << "an opened page needs no message";
    // The opener and the service are installed for the whole engine, so both are taken out again
    // for the tests that follow.
    engine::UrlOpener::Install(nullptr);
    engine::GameService::Install(nullptr);
}

TEST_F(MainMenuTest, SwitchingTheLanguageRelabelsTheMenuAndIsRemembered) {
    // The locale is set before the menu loads, since the first label check expects English text.
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
    ASSERT_NE(OpenMenu(), nullptr);
    // The label is looked up on every call because the language switch loads the scene again. A
    // pointer kept from before would belong to a destroyed object.
    auto label = [&] { return ObjectAt("Start/Buttons/Play/Label")->GetComponent<VoTech::VoTextMesh>()->text(); };
    EXPECT_EQ(label(), "Play");
    auto vk = [&] { return ObjectAt("Social/VK")->GetComponent<VoTech::VoOpacityController>()->opacity(); };
    EXPECT_EQ(vk(), 0);  // the Russian network's page is offered only in Russian
    Tap("Language");
    Tap("Languages/ru");
    // The active scene has the same name before and after the switch, so the number of loads is
    // the sign to wait for: the first came from OpenMenu, the second from the language change.
    for (int i = 0; i < 200 && ScenesLoaded("b1_mainmenu") < 2; ++i) Frames(1);
    ASSERT_EQ(ScenesLoaded("b1_mainmenu"), 2);
    // The component is fetched again in each round and checked for null, as the earlier menu
    // screen went away with its scene.
    for (int i = 0;
         i < 200 && !(eng().FindComponent<MainMenuScreen>() && eng().FindComponent<MainMenuScreen>()->isReady()); ++i)
        Frames(1);
    EXPECT_EQ(label(), "Играть");
    EXPECT_EQ(vk(), 1);
    EXPECT_EQ(VoTech::VoPlayerPrefs::current()->GetString("Language", ""), "ru");
    EXPECT_FALSE(Button("Languages/ru")->IsEnabled);  // the current language is not offered again
}

TEST_F(MainMenuTest, TheDisplayListMergesRefreshRatesAndSortsBySize) {
    // Three modes go in and two come out: 1024x768 at 60 and at 75 become one entry, and 800x600
    // moves to the front although it was given last.
    const std::vector<Kestrava::ResolutionInfo> list =
        Kestrava::DistinctResolutions({{1024, 768, 60}, {1024, 768, 75}, {800, 600, 60}});
    EXPECT_EQ(list, (std::vector<Kestrava::ResolutionInfo>{{800, 600}, {1024, 768}}));
    // The sign between the numbers is the multiplication sign, not the letter x.
    EXPECT_EQ(Kestrava::ResolutionText({1024, 768}), "1024\u00d7768");
}

TEST_F(MainMenuTest, AResolutionChangeAsksOnReturnAndARevertGoesBackWithoutLosingThePreviousMode) {
    // The backend on the stack gives the engine a display with a size that can be changed and read
    // back. It has to outlive every frame of the test.
    engine::HeadlessBackend backend({1366, 768});
    // This matches the last argument passed to ChangeResolution below, so that asking for 1366x768
    // again later is no change at all.
    eng().time().vSyncCount = 1;
    ASSERT_NE(OpenMenu(), nullptr);
    ChangeResolutionScreen::ChangeResolution(1024, 768, false, 1);
    for (int i = 0; i < 10; ++i) Frames(1);
    EXPECT_EQ(backend.screenSize(), (engine::ScreenSize{1024, 768}));
    EXPECT_TRUE(ChangeResolutionScreen::shouldConfirm());
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    // While the new mode is on trial the prefs still hold the old width, which is what a revert
    // goes back to.
    EXPECT_EQ(prefs->GetInt(ChangeResolutionScreen::WidthKey), 1366);
    // Back in the menu the question waits; no answer for 15 s reverts.
    for (int i = 0; i < 120 && eng().activeScene().name() == "b1_mainmenu"; ++i) Frames(1, 0.2f);
    // Frames of 0.2 s reach the 15 s after 75 steps, within the 120 allowed above, and that loop
    // stops once the revert leaves the menu. These ordinary frames let the old mode be set again.
    for (int i = 0; i < 20; ++i) Frames(1);
    EXPECT_EQ(backend.screenSize(), (engine::ScreenSize{1366, 768}));
    EXPECT_FALSE(ChangeResolutionScreen::shouldConfirm());
    // The rejected width of 1024 must not have replaced the stored 1366, or the next revert would
    // lead to the wrong mode.
    EXPECT_EQ(prefs->GetInt(ChangeResolutionScreen::WidthKey), 1366);
    // Applying the mode in use stays in the menu.
    ASSERT_NE(OpenMenu(), nullptr);
    ChangeResolutionScreen::ChangeResolution(1366, 768, false, 1);
    Frames(3);
    EXPECT_FALSE(ChangeResolutionScreen::shouldConfirm());
    EXPECT_EQ(backend.screenSize(), (engine::ScreenSize{1366, 768}));
}

TEST_F(MainMenuTest, TheDisplayWindowStepsThroughTheModesAndAKeptChangeIsConfirmed) {
    engine::HeadlessBackend backend({1366, 768});
    eng().time().vSyncCount = 1;
    ASSERT_NE(OpenMenu(), nullptr);
    Tap("Settings");
    Frames(30);
    auto* settings = eng().FindComponent<Kestrava::MainMenuSettingsPopup>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isVisible());
    Press(settings->_displayButton.get());
    Press(settings->_displayButton.get());  // one sub-window at a time
    // The settings window stays locked while its sub-window is up, which is how the second press
    // above is kept from opening another.
    EXPECT_TRUE(settings->isLocked());
    auto* window = eng().FindComponent<Kestrava::MainMenuSettingsDisplayPopup>();
    for (int i = 0; i < 60 && !(window && window->isVisible()); ++i) {
        Frames(1);
        window = eng().FindComponent<Kestrava::MainMenuSettingsDisplayPopup>();
    }
    ASSERT_NE(window, nullptr);
    // The modes are sorted by size, and the steps below show where some of them stand: 1366x768 is
    // at index 3, 1600x900 at 4 and 1920x1080 at 5.
    ASSERT_EQ(window->resolutions().size(), 6u);
    EXPECT_EQ(window->resolutions()[window->resolutionIndex()], (Kestrava::ResolutionInfo{1366, 768}));
    EXPECT_EQ(window->_resolutionText->text(), "1366\u00d7768");
    // The index goes from 3 to 4, then to 5, and the third step wraps it to 0, the 800x600 mode.
    Press(window->_rightButton.get());
    Press(window->_rightButton.get());
    Press(window->_rightButton.get());  // past the last mode: back to the first
    EXPECT_EQ(window->resolutions()[window->resolutionIndex()], (Kestrava::ResolutionInfo{800, 600}));
    // A step to the left from index 0 wraps the other way, to 5.
    Press(window->_leftButton.get());
    EXPECT_EQ(window->_resolutionText->text(), "1920\u00d71080");
    // The setting starts at 1, as set on the engine's time above, so one press turns it to 0 and
    // hides the tick.
    Press(window->_vSyncButton.get());
    EXPECT_EQ(window->vSync(), 0);
    EXPECT_EQ(window->_vSyncTick->opacity(), 0);
    // Two more presses go to 1 and back to 0, which shows that the button toggles and does not
    // just switch off.
    Press(window->_vSyncButton.get());
    Press(window->_vSyncButton.get());
    EXPECT_EQ(window->vSync(), 0);
    Press(window->_leftButton.get());  // 1600x900, windowed, no vertical sync
    Press(window->_applyButton.get());
    // Applying leaves the menu and comes back to it, so the second load of b1_mainmenu marks the
    // return, where the question is asked.
    for (int i = 0; i < 60 && ScenesLoaded("b1_mainmenu") < 2; ++i) Frames(1);
    EXPECT_EQ(backend.screenSize(), (engine::ScreenSize{1600, 900}));
    EXPECT_EQ(eng().time().vSyncCount, 0);
    Answer(true);
    EXPECT_FALSE(ChangeResolutionScreen::shouldConfirm());
    // After a yes the prefs hold the kept mode, in contrast to the trial period, when they hold
    // the previous one.
    EXPECT_EQ(VoTech::VoPlayerPrefs::current()->GetInt(ChangeResolutionScreen::VSyncKey), 0);
    EXPECT_EQ(backend.screenSize(), (engine::ScreenSize{1600, 900}));
}

TEST_F(MainMenuTest, WithoutDisplayModesTheArrowsDoNothingAndApplyKeepsTheSizeInUse) {
    ASSERT_NE(OpenMenu(), nullptr);  // no backend display: the screen offers no modes
    // The window is created directly from its prefab, without the settings window that normally
    // opens it.
    engine::Object* made = eng().Instantiate("MainMenuSettingsDisplayPopup", {0, 0, 5});
    ASSERT_NE(made, nullptr);
    auto* window = made->GetComponent<Kestrava::MainMenuSettingsDisplayPopup>();
    for (int i = 0; i < 60 && !window->isVisible(); ++i) Frames(1);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->resolutions().empty());
    // With an empty list there is no index to step to, so both arrows must leave the index at 0
    // and the text empty.
    Press(window->_leftButton.get());
    Press(window->_rightButton.get());
    EXPECT_EQ(window->resolutionIndex(), 0);
    EXPECT_EQ(window->_resolutionText->text(), "");
    Press(window->_applyButton.get());  // nothing changed: nothing happens
    EXPECT_EQ(ScenesLoaded("change_resolution"), 0);
    // Switching the window mode gives Apply a difference to act on, which it lacked at the first
    // press.
    Press(window->_windowModeButton.get());
    EXPECT_TRUE(window->fullScreenState());
    Press(window->_applyButton.get());
    // No mode could be chosen from the empty list, so the request falls back to the screen size
    // that SetUp gave.
    EXPECT_EQ(ChangeResolutionScreen::requestedWidth(), 1366);
    EXPECT_EQ(ChangeResolutionScreen::requestedHeight(), 768);
    EXPECT_EQ(ScenesLoaded("change_resolution"), 1);
}

TEST_F(MainMenuTest, TheLogoFillsTheBandAboveTheButtonsAndKeepsItsAuthoredScaleOnARefit) {
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Kestrava::MainMenuPanel* panel = menu->startSmall.get();
    engine::Object* logo = panel->logo->object();
    // The scale and height are noted before the refit, as the menu laid them out when it opened.
    const engine::Vec3 authored = logo->transform().localScale();
    const float y = logo->transform().position().y;
    // The old and the new size are the same, so this only makes the menu fit the logo again. A
    // repeated fit must not shrink or move a logo that already fits.
    menu->OnResolutionChange({1366, 768}, {1366, 768});
    EXPECT_FLOAT_EQ(logo->transform().localScale().y, authored.y);
    EXPECT_FLOAT_EQ(logo->transform().position().y, y);

    // A logo taller than the room between the button block and the top of the screen is shrunk to fill it.
    panel->logo->SetScale({4.5f, 8.0f});
    // The logo has just been made larger, so the same call now has to scale it down.
    menu->OnResolutionChange({1366, 768}, {1366, 768});
    // The sprite area is relative to the object, before scale and position, so an edge in the
    // world is the position plus the area's edge times the scale.
    const engine::Rect area = panel->logo->GetSpriteArea();
    const float scale = logo->transform().localScale().y, at = logo->transform().position().y;
    engine::Object* block = panel->startButton->object()->parent();
    // The button block's top is worked out from its sprite area and position without a scale, so
    // this holds as long as the block is drawn at scale 1.
    const engine::Rect blockArea = block->GetComponent<VoTech::VoSprite>()->GetSpriteArea();
    const float blockTop = block->transform().position().y + blockArea.y + blockArea.height;
    // The top of the screen is at 384, half of 768, with the world's origin in the middle. The
    // logo's upper edge must touch it and its lower edge the button block.
    EXPECT_NEAR(at + (area.y + area.height) * scale, 384.0f, 0.01f);
    EXPECT_NEAR(at + area.y * scale, blockTop, 0.01f);
    EXPECT_LT(scale, authored.y);
}

TEST_F(MainMenuTest, TheSettingsWindowOpensOneCreditsWindowAndGivesWayToIt) {
    ASSERT_NE(OpenMenu(), nullptr);
    Tap("Settings");
    Frames(30);
    auto* settings = eng().FindComponent<Kestrava::MainMenuSettingsPopup>();
    ASSERT_NE(settings, nullptr);
    // The window closes itself later in the test, so a Ref is kept to see it go. The raw settings
    // pointer must not be used after that.
    const engine::Ref<Kestrava::MainMenuSettingsPopup> kept(settings);
    Press(settings->_creditsButton.get());
    // The second press comes before the credits have had time to show, and must not create another
    // window.
    Press(settings->_creditsButton.get());
    Frames(60);
    EXPECT_EQ(eng().FindComponents<Kestrava::CreditsPopup>().size(), 1u);
    EXPECT_EQ(kept.get(), nullptr);  // closed once the credits showed
}

}  // namespace
