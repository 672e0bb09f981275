// The console main menu: its intro opens the slots on a touch that began or on the chord of both shoulder
// buttons, never on one shoulder button alone; an empty slot starts a new game at once at the difficulty its
// button carries, with no question; a used slot continues on the world map; back shows the intro again; and
// a deletion asks first.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "content/tome1/shell/main_menu_console_screen.h"
#include "engine/core/object.h"
#include "engine/platform/prefs.h"
#include "framework/input/vo_input_manager.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "shell/main_menu/main_menu_panels.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/shell/comics_fixture.h"
#include "ui/prompt_popup.h"

namespace {

using Kestrava::GamepadButton;
using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;
using Kestrava::Tome1::MainMenuConsoleScreen;

// A pad whose buttons the test holds and presses.
class TestPad final : public Kestrava::Gamepad {
public:
    bool isConnected() const override { return true; }
    // The layer is ignored, so the pad gives each asker the same answer. A button in down counts
    // as held too, which lets a chord be made of one held button and one just pressed.
    bool GetButton(GamepadButton b, const VoTech::VoInputLayer*) const override {
        return held.contains(b) || down.contains(b);
    }
    bool GetButtonDown(GamepadButton b, const VoTech::VoInputLayer*) const override { return down.contains(b); }
    float GetAxis(Kestrava::GamepadAxis, const VoTech::VoInputLayer*) const override { return 0; }
    // Only fresh presses count here; a button that is merely held does not.
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return !down.empty(); }
    // Press fills and empties down around one frame, while held is changed by the tests directly
    // and stays until they clear it.
    std::set<GamepadButton> held, down;
};

// The fixture builds a console menu scene out of parts of the ordinary main menu's scene,
// registers it as a resource override, and replaces the gamepads with one TestPad. Tests open the
// scene, act through Press, Tap or TapButton, then check the screen's state, the active scene and
// the stored slots. A test that needs a used slot stores it before opening the menu.
class MainMenuConsoleTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        engine::Prefs::Install(nullptr);
        ScreenTest::SetUp();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        // Saves go to a temporary folder owned by the fixture. gtest makes a new fixture for each
        // test, so a slot is empty unless the test itself fills it.
        SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        auto pad = std::make_unique<TestPad>();
        // The manager takes ownership of the pad below, so this raw pointer is kept first to let
        // the tests press its buttons. It is good only as long as the manager keeps the pad.
        pad_ = pad.get();
        std::vector<std::unique_ptr<Kestrava::Gamepad>> pads;
        pads.push_back(std::move(pad));
        Kestrava::GamepadManager::current()->SetGamepads(std::move(pads));
        Kestrava::GamepadManager::current()->SwitchGamepad(0);
        // The console menu: the main menu's camera and slot panel, each slot's button carrying its difficulty,
        // an intro layer, and the screen.
        auto menu = engine::Resources::LoadJson("scenes/b1_mainmenu");
        ASSERT_TRUE(menu);
        nlohmann::json scene{{"objects", nlohmann::json::array()}};
        // Just the camera and the slot panel are copied; the ordinary menu's other root objects
        // stay out, and the console screen added below takes charge instead.
        for (const auto& o : (*menu)["objects"])
            if (o["name"] == "Main Camera" || o["name"] == "Slots") scene["objects"].push_back(o);
        // This walks from Slots to each slot, to its Button child and to that child's
        // VoSpriteButton, and writes Index 0, 1 or 2 there. A new game takes its difficulty from
        // this number. Every level is matched by name, so renaming an object in the source scene
        // leaves Index unwritten without an error here.
        for (auto& o : scene["objects"])
            if (o["name"] == "Slots")
                for (int i = 0; i < 3; ++i)
                    for (auto& child : o["children"])
                        if (child["name"] == "Slot" + std::to_string(i))
                            for (auto& part : child["children"])
                                if (part["name"] == "Button")
                                    for (auto& c : part["components"])
                                        if (c["type"] == "VoSpriteButton") c["Index"] = i;
        scene["objects"].push_back({{"name", "Intro"}, {"components", {{{"type", "VoOpacityController"}}}}});
        // The refs name root objects by their scene names, so Slots and Intro have to be in the
        // same scene document.
        scene["objects"].push_back({{"name", "Screen"},
                                    {"components",
                                     {{{"type", "Kestrava.Tome1.MainMenuConsoleScreen"},
                                       {"slots", {{"ref", "Slots"}}},
                                       {"introOpacity", {{"ref", "Intro"}}}}}}});
        // The finished scene is registered under the name that Open loads. The last test reads it
        // back, extends it and overrides it again.
        engine::Resources::Override("scenes/b1_mainmenu_console", scene.dump());
        engine::Resources::Override("scenes/b1_worldmap", R"({"objects": [{"name": "Map"}]})");
    }
    void TearDown() override {
        ScreenTest::TearDown();
        engine::Prefs::Install(nullptr);
    }
    MainMenuConsoleScreen* Open() {
        if (!eng().LoadScene("b1_mainmenu_console")) return nullptr;
        // The screen is returned only once it reports ready. After 300 frames without that the
        // result is null, which is why each test asserts on it before going on.
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            if (auto* screen = eng().FindComponent<MainMenuConsoleScreen>(); screen && screen->isReady()) return screen;
        }
        return nullptr;
    }
    void Press(GamepadButton button) {
        // The button is down for exactly one frame, and a second frame without it follows, so two
        // calls in a row are two separate presses and never a chord.
        pad_->down.insert(button);
        Frames(1);
        pad_->down.erase(button);
        Frames(1);
    }
    void TapButton(const engine::Ref<VoTech::VoButtonBase>& button) {
        // The tapping component needs a sprite button, so a button of another kind, or an empty
        // reference, fails here. The assertion leaves only this helper, not the calling test.
        auto* sprite = dynamic_cast<VoTech::VoSpriteButton*>(button.get());
        ASSERT_NE(sprite, nullptr);
        engine::Object::Create("Finger")->AddComponent<shelltest::TapInFrame>()->button =
            engine::Ref<VoTech::VoSpriteButton>(sprite);
        Frames(1);
    }
    // The index must be 0, 1 or 2, as there is no range check.
    Kestrava::MainMenuSlot& SlotAt(MainMenuConsoleScreen& screen, int index) { return *screen.slots->slots[index]; }
    float Intro(MainMenuConsoleScreen& screen) { return screen.introOpacity->opacity(); }

    TestPad* pad_ = nullptr;

private:
    platformtest::TempFolder folder_;
};

TEST_F(MainMenuConsoleTest, OneShoulderButtonLeavesTheIntroAndTheChordOpensTheSlots) {
    MainMenuConsoleScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->areSlotsOpen());
    // Each Press releases its button before the next one starts, so the two shoulder buttons are
    // never down together here.
    Press(GamepadButton::LShoulder);
    Press(GamepadButton::RShoulder);
    EXPECT_FALSE(screen->areSlotsOpen());
    EXPECT_FLOAT_EQ(Intro(*screen), 1);
    // This button stays held across the next Press, so in the frame when the right one goes down
    // the pad reports both, which is the chord.
    pad_->held.insert(GamepadButton::LShoulder);
    Press(GamepadButton::RShoulder);
    EXPECT_TRUE(screen->areSlotsOpen());
    EXPECT_FLOAT_EQ(Intro(*screen), 0);
}

TEST_F(MainMenuConsoleTest, ATouchOpensTheSlotsAndBackShowsTheIntroAgain) {
    MainMenuConsoleScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap();
    EXPECT_TRUE(screen->areSlotsOpen());
    TapButton(screen->slots->backButton);
    // The back tap is given two further frames before the panel and the intro are checked.
    Frames(2);
    EXPECT_FALSE(screen->areSlotsOpen());
    EXPECT_FLOAT_EQ(Intro(*screen), 1);
    // The intro waits again, and opens again.
    Tap();
    EXPECT_TRUE(screen->areSlotsOpen());
}

TEST_F(MainMenuConsoleTest, AnEmptySlotStartsANewGameAtItsButtonsDifficultyWithoutAQuestion) {
    MainMenuConsoleScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap();
    TapButton(SlotAt(*screen, 2).button);
    EXPECT_TRUE(screen->isLeaving());
    // Unlike deletion, starting a game on an empty slot must not bring up a prompt.
    EXPECT_EQ(eng().FindComponent<VoTech::PromptPopup>(), nullptr);
    Frames(2);
    const std::unique_ptr<Save> stored = Save::PeekSaveAtSlot(2);
    ASSERT_NE(stored, nullptr);
    // The 2 comes from the Index that SetUp wrote on the button of slot 2.
    EXPECT_EQ(stored->Progress().difficulty(), 2);
    EXPECT_EQ(SaveManager::current()->currentSlot(), 2);
    // FramesUntil is compared with 0 here, so a negative result stands for a scene that did not
    // become active in time.
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_comics_start"; }), 0);
}

TEST_F(MainMenuConsoleTest, AUsedSlotContinuesOnTheWorldMap) {
    // The slot is chosen and reloaded before Save::Current is used, so that the gold goes into
    // slot 1. This happens before Open, so the menu finds the slot already used.
    SaveManager::current()->SetCurrentSlot(1);
    SaveManager::current()->ReloadSlotData();
    Save::Current()->Player().SetGold(75);
    Save::Current()->Store();
    Frames(1);
    MainMenuConsoleScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap();
    TapButton(SlotAt(*screen, 1).button);
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0);
    ASSERT_NE(Save::PeekSaveAtSlot(1), nullptr);
    // The gold still being 75 shows that the game was continued and not replaced by a new one.
    EXPECT_EQ(Save::PeekSaveAtSlot(1)->Player().gold(), 75);
}

TEST_F(MainMenuConsoleTest, DeletingASlotAsksFirstAndAYesDeletesIt) {
    SaveManager::current()->SetCurrentSlot(0);
    SaveManager::current()->ReloadSlotData();
    Save::Current()->Store();
    Frames(1);
    MainMenuConsoleScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap();
    TapButton(SlotAt(*screen, 0).deleteButton);
    VoTech::PromptPopup* question = nullptr;
    // The popup is looked up anew after each frame, and the wait goes on until it is visible,
    // because finding the object alone does not mean it can be tapped yet.
    for (int i = 0; i < 120 && !(question && question->isVisible()); ++i) {
        Frames(1);
        question = eng().FindComponent<VoTech::PromptPopup>();
    }
    ASSERT_NE(question, nullptr);
    // While the question is open the save must still be there.
    EXPECT_NE(Save::PeekSaveAtSlot(0), nullptr);
    TapButton(engine::Ref<VoTech::VoButtonBase>(question->yesButton.get()));
    Frames(40);
    EXPECT_EQ(Save::PeekSaveAtSlot(0), nullptr);
    // Deleting a slot keeps the player in the menu.
    EXPECT_EQ(eng().activeScene().name(), "b1_mainmenu_console");
}

// With a navigator over its slots, the console menu is played with the pad alone: the chord opens the slots
// with the hover on the first slot, and Act starts a new game there.
TEST_F(MainMenuConsoleTest, ThePadAloneOpensTheSlotsOnTheFirstSlotAndStartsANewGameThere) {
    auto loaded = engine::Resources::LoadJson("scenes/b1_mainmenu_console");
    ASSERT_TRUE(loaded);
    nlohmann::json scene = *loaded;
    // The navigator is given the three slot buttons in order, so Slot0 is the first one it can
    // hover.
    for (auto& o : scene["objects"])
        if (o["name"] == "Slots")
            o["components"].push_back({{"type", "GamepadUINavigator"},
                                       {"_buttons",
                                        {{{"ref", "Slots/Slot0/Button"}},
                                         {{"ref", "Slots/Slot1/Button"}},
                                         {{"ref", "Slots/Slot2/Button"}}}}});
    engine::Resources::Override("scenes/b1_mainmenu_console", scene.dump());
    // The input mode is switched before the menu opens, so the whole run, including the opening of
    // the slots, happens in gamepad mode.
    VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Gamepad);
    MainMenuConsoleScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* navigator = screen->slots->object()->GetComponent<Kestrava::GamepadUINavigator>();
    ASSERT_NE(navigator, nullptr);

    pad_->held.insert(GamepadButton::LShoulder);
    Press(GamepadButton::RShoulder);
    // The chord is let go before Act is pressed, so that Act arrives with no other button held.
    pad_->held.clear();
    ASSERT_TRUE(screen->areSlotsOpen());
    // The chord alone must leave the hover on slot 0, with no direction pressed, since the test
    // pad's axes stay at 0.
    EXPECT_EQ(navigator->currentHoveredItem().button.get(), SlotAt(*screen, 0).button.get());
    Press(GamepadButton::Act);
    EXPECT_TRUE(screen->isLeaving());
    Frames(2);
    // Act is pressed without naming a slot, so slot 0 being current shows that the press went to
    // the hovered button.
    EXPECT_EQ(SaveManager::current()->currentSlot(), 0);
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_comics_start"; }), 0);
    VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
}

}  // namespace
