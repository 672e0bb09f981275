// The gamepad layer: the manager's two idle pads and its bounds-checked indexes, handlers that latch the
// first press and fire it as a tap (the two-player one passing on the pad and Cancel), the left/right switch,
// and the glyph's rules for the input mode, a Disabled control and the owner's lock.
#include <gtest/gtest.h>

#include <set>

#include "content/tome1/tome1.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_builder.h"
#include "framework/input/vo_input_manager.h"
#include "render/sprites/sprite.h"
#include "shell/gamepad/gamepad_button_handler.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"
#include "tests/shell/game_content_fixture.h"

namespace {

using namespace Kestrava;
using VoTech::VoInputMode;

// A pad whose buttons went down as the test says.
class ScriptedPad final : public Gamepad {
public:
    bool isConnected() const override { return true; }
    bool GetButton(GamepadButton b, const VoTech::VoInputLayer*) const override { return down.count(b) > 0; }
    // Both queries answer from the same set, so a button left in `down` counts as freshly pressed
    // at every check. A test changes the input by assigning a new set, and the layer argument
    // plays no part, which is why the tests can pass null.
    bool GetButtonDown(GamepadButton b, const VoTech::VoInputLayer*) const override { return down.count(b) > 0; }
    float GetAxis(GamepadAxis, const VoTech::VoInputLayer*) const override { return 0; }
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return !down.empty(); }
    std::set<GamepadButton> down;
};

// Each test gets the same small scene and one log, `taps`, into which the buttons write their taps
// and cancels in the order they arrive. Comparing the whole log therefore checks the order and the
// absence of extra taps as well.
class GamepadTest : public shelltest::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        // The differences between the objects carry the tests: Ok has an information button and
        // Plain has none, Left takes input and Right is switched off, and the glyph hangs under
        // Info, the button that Ok's handler refers to.
        eng().builder().LoadSceneNow("pads", nlohmann::json::parse(R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -100],
             "components": [{"type": "Camera", "orthographicSize": 384}]},
            {"name": "Ok", "components": [{"type": "VoSpriteButton"},
                                          {"type": "Gamepad2PButtonHandler", "button": {"ref": "Ok"},
                                           "infoButton": {"ref": "Info"}}]},
            {"name": "Info", "components": [{"type": "VoSpriteButton"}],
             "children": [{"name": "Glyph", "components": [
               {"type": "VoSprite", "spriteBundle": "SpriteBundles/PopupInterface", "startSprite": "popup_panel"},
               {"type": "GamepadIcon", "gamepadButton": 4}]}]},
            {"name": "Left", "components": [{"type": "VoSpriteButton"}]},
            {"name": "Right", "components": [{"type": "VoSpriteButton", "IsEnabled": false}]},
            {"name": "Switch", "components": [{"type": "GamepadSwitchLeftRight", "left": {"ref": "Left"},
                                               "right": {"ref": "Right"}, "area": [10, 20, 40, 60]}]},
            {"name": "Plain", "components": [{"type": "VoSpriteButton"}, {"type": "GamepadButtonHandler",
                                             "button": {"ref": "Plain"}}]}]})"));
        Frames(1);
        for (const char* name : {"Ok", "Info", "Left", "Right", "Plain"}) {
            auto* button = eng().FindObject(name)->GetComponent<VoTech::VoSpriteButton>();
            // The lambda keeps the pointer `name`, not a copy of the text. This holds because the
            // names are string literals, which outlive the scene.
            button->TapHandler = [this, name](VoTech::VoButtonBase*) { taps.push_back(std::string("tap ") + name); };
            button->TapCancelHandler = [this, name](VoTech::VoButtonBase*) {
                taps.push_back(std::string("cancel ") + name);
            };
        }
    }
    void TearDown() override { GameContentTest::TearDown(); }
    template <class T>
    T* Find(const char* object) {
        return eng().FindObject(object)->GetComponent<T>();
    }
    // Puts an idle pad at index 0 and the scripted one at index 1, so a handler that reads the
    // wrong index sees no press. The raw pointer is taken before the move. The manager owns the
    // pad from then on, so the pointer must not be used after the pads are replaced again.
    ScriptedPad* UseScriptedPads() {
        std::vector<std::unique_ptr<Gamepad>> pads;
        pads.push_back(std::make_unique<DummyGamepad>());
        auto scripted = std::make_unique<ScriptedPad>();
        ScriptedPad* pad = scripted.get();
        pads.push_back(std::move(scripted));
        GamepadManager::current()->SetGamepads(std::move(pads));
        return pad;
    }
    std::vector<std::string> taps;
};

TEST_F(GamepadTest, TheManagersTwoDummyPadsReportNothingAndItsIndexesAreChecked) {
    GamepadManager* manager = GamepadManager::current();
    ASSERT_TRUE(manager->isActive());
    ASSERT_EQ(manager->gamepads().size(), 2u);
    EXPECT_FALSE(manager->IsAllPlayersAssigned());
    auto* handler = Find<GamepadButtonHandler>("Plain");
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    // Beside the two real indexes 0 and 1, the list has the first one past the end, 2, and values
    // far out on both sides. Each must give false, with a layer and without one.
    for (int index : {-1, 0, 1, 2, -7, 100}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(handler->Check(input->groundLayer(), index));
        EXPECT_FALSE(handler->Check(nullptr, index));
    }
    // No check has latched a press, so firing has nothing to deliver. The frame after it gives a
    // late tap time to reach the log before the log is expected to be empty.
    handler->Fire(0);
    Frames(1);
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(manager->SwitchGamepad(2));
    EXPECT_FALSE(manager->SwitchGamepad(-1));
    EXPECT_EQ(manager->currentGamePadId(), 0);
    EXPECT_TRUE(manager->SwitchGamepad(1));
    EXPECT_EQ(manager->currentGamepad(), manager->gamepads()[1].get());
    // The current index is still 1 from the switch above, and the list is now empty. The current
    // pad must come back as null instead of being read past the end, and with no pads at all every
    // player counts as assigned.
    manager->SetGamepads({});
    EXPECT_TRUE(manager->IsAllPlayersAssigned());
    EXPECT_EQ(manager->currentGamepad(), nullptr);
    EXPECT_FALSE(handler->Check(nullptr, -1));
}

TEST_F(GamepadTest, ALatchedPressFiresOnceAndCancelReachesOnlyTheTwoPlayerButton) {
    ScriptedPad* pad = UseScriptedPads();
    auto* plain = Find<GamepadButtonHandler>("Plain");
    auto* twoPlayer = Find<Gamepad2PButtonHandler>("Ok");

    // With both buttons down at once the latch has to choose one. Firing then clears it to None,
    // so the same press cannot be fired a second time without another check.
    pad->down = {GamepadButton::Cancel, GamepadButton::Act};
    EXPECT_TRUE(plain->Check(nullptr, 1));
    EXPECT_EQ(plain->appliedButton(), GamepadButton::Act);  // Act wins over Cancel
    plain->Fire(0);
    EXPECT_EQ(plain->appliedButton(), GamepadButton::None);
    Frames(1);

    pad->down = {GamepadButton::Cancel};
    // The plain handler does latch Cancel, and the check returns true, but firing it leaves no
    // entry in the log. Only the two-player handler turns Cancel into a call of the button's
    // cancel handler.
    EXPECT_TRUE(plain->Check(nullptr, 1));
    plain->Fire(0);
    EXPECT_FALSE(twoPlayer->Check(nullptr, 0));  // the dummy pad
    EXPECT_TRUE(twoPlayer->Check(nullptr, 1));
    // This call must also leave the latch alone: the Cancel latched by the check above is still
    // there for the next line to deliver.
    twoPlayer->Fire(0);  // the two-player handler fires only by pad
    twoPlayer->FireByGamepad(0, 1);
    // The second argument of the call above, pad 1, ends up in the button's Index, so whoever
    // handles the tap or cancel can tell which pad it came from.
    EXPECT_EQ(Find<VoTech::VoSpriteButton>("Ok")->Index, 1);
    Frames(1);

    pad->down = {GamepadButton::SpecialUp};
    EXPECT_FALSE(plain->Check(nullptr, 1));  // no information button
    EXPECT_TRUE(twoPlayer->Check(nullptr, 1));
    twoPlayer->FireByGamepad(0, 1);
    Frames(1);
    // One entry for each press that was delivered: Act on the plain button, Cancel on the
    // two-player one, and SpecialUp, which goes to Info and not to Ok itself. A Fire that should
    // have done nothing would show up here as an extra entry.
    EXPECT_EQ(taps, (std::vector<std::string>{"tap Plain", "cancel Ok", "tap Info"}));
}

TEST_F(GamepadTest, TheSwitchTapsTheArrowOfItsDirectionWhenThatArrowTakesInput) {
    auto* sw = Find<GamepadSwitchLeftRight>("Switch");
    EXPECT_TRUE(sw->CheckDirectional(GamepadSwitchLeftRight::Left));
    EXPECT_FALSE(sw->CheckDirectional(GamepadSwitchLeftRight::Right));  // switched off
    EXPECT_FALSE(sw->CheckDirectional(2));
    sw->Fire(GamepadSwitchLeftRight::Left);
    // A value that names no usable arrow is ignored: after the frame the log holds the single tap
    // from the line before.
    sw->Fire(4);
    Frames(1);
    EXPECT_EQ(taps, (std::vector<std::string>{"tap Left"}));
    // The area is read as x, y, width, height and the result is its centre: 10 + 40 / 2 = 30 and
    // 20 + 60 / 2 = 50. A handler given no area, like Plain, stays at 0, 0. Both have z at -1.
    EXPECT_EQ(sw->GetLocalPosition(), (engine::Vec3{30, 50, -1}));
    EXPECT_EQ(Find<GamepadButtonHandler>("Plain")->GetLocalPosition(), (engine::Vec3{0, 0, -1}));
}

TEST_F(GamepadTest, TheGlyphShowsOnlyInGamepadModeNeverForADisabledControlAndALockedOneIgnoresTheMode) {
    auto* icon = Find<GamepadIcon>("Glyph");
    auto* sprite = Find<VoTech::VoSprite>("Glyph");
    EXPECT_FLOAT_EQ(sprite->opacity(), 0.0f);  // started outside Gamepad mode
    // The test calls the listener directly, without changing the input manager's mode. The last
    // argument is the new mode and decides the opacity; the one before it is the mode being left.
    icon->OnInputModeChanged(nullptr, VoInputMode::Touch, VoInputMode::Gamepad);
    EXPECT_FLOAT_EQ(sprite->opacity(), 1.0f);
    icon->OnInputModeChanged(nullptr, VoInputMode::Gamepad, VoInputMode::Touch);
    EXPECT_FLOAT_EQ(sprite->opacity(), 0.0f);

    icon->spriteButton = engine::Ref<VoTech::VoSpriteButton>(Find<VoTech::VoSpriteButton>("Right"));  // Disabled
    Frames(1);
    // Even `showAlways` does not bring the glyph back while its button is disabled, whichever mode
    // is announced.
    icon->showAlways = true;
    for (VoInputMode mode : {VoInputMode::Gamepad, VoInputMode::Touch, VoInputMode::MouseAndKeyboard}) {
        icon->OnInputModeChanged(nullptr, VoInputMode::Unknown, mode);
        EXPECT_FLOAT_EQ(sprite->opacity(), 0.0f);
    }
    // Both settings are undone here, so that in the next part the lock alone can keep the glyph
    // hidden.
    icon->spriteButton = {};
    icon->showAlways = false;

    // The handler with an information button locks its glyph and drives it alone.
    auto* twoPlayer = Find<Gamepad2PButtonHandler>("Ok");
    twoPlayer->Initialize(nullptr, nullptr, {});
    EXPECT_TRUE(icon->isLock);
    icon->OnInputModeChanged(nullptr, VoInputMode::Touch, VoInputMode::Gamepad);
    EXPECT_FLOAT_EQ(sprite->opacity(), 0.0f);
    // The glyph appears although the mode passed is Touch: the owner's request decides here, while
    // the mode change two lines earlier had no effect.
    twoPlayer->ShowGamepadInfoButton(true, VoInputMode::Touch);
    EXPECT_FLOAT_EQ(sprite->opacity(), 1.0f);
    twoPlayer->HideInfoButton();
    EXPECT_FLOAT_EQ(sprite->opacity(), 0.0f);

    // Under a layer that blocks keyboard input the glyph is hidden whatever its own opacity.
    icon->SetOpacity(1, true);
    icon->SetOpacityLayer(0);
    EXPECT_FLOAT_EQ(sprite->opacity(), 0.0f);
}

}  // namespace
