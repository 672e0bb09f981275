// The help, eye and speed toggles and the rage button: their looks and when they take taps.
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "tests/battle/hud/hud_fixture.h"

namespace battletest {
namespace {

// A side that can cast or not, as the test says.
class CastingSide final : public Kestrava::BattlePlayer {
public:
    // Constant, so a change in the side's answers comes from canCast alone.
    bool hasSpecialButton() const override { return true; }
    bool isSpecialButtonAvailable() const override { return canCast; }
    bool canCast = true;
};

// The disabled look shares the normal sprite in both sets, so only the tap and hover names differ
// from it.
TEST_F(HudTest, AHelpButtonSwitchesBetweenItsTwoSpriteSets) {
    EXPECT_FALSE(speed->isSelected());
    EXPECT_EQ(speed->NormalState, "button_little");
    EXPECT_EQ(speed->PressedState, "button_little_tap");
    EXPECT_EQ(speed->DisabledState, "button_little");
    EXPECT_EQ(speed->HoverState, "button_little_hover");

    speed->SetSelected(true);
    EXPECT_TRUE(speed->isSelected());
    EXPECT_EQ(speed->NormalState, "button_little_help");
    EXPECT_EQ(speed->PressedState, "button_little_help_tap");
    EXPECT_EQ(speed->DisabledState, "button_little_help");
    EXPECT_EQ(speed->HoverState, "button_little_help_hover");

    speed->SetSelected(false);
    EXPECT_EQ(speed->NormalState, "button_little");
}

TEST_F(HudTest, SettingAHelpButtonToItsPresentValueChangesNothing) {
    speed->SetSelected(true);
    // A marker that neither sprite set contains: had the second SetSelected(true) assigned the set
    // again, this would read "button_little_help".
    speed->NormalState = "untouched";
    speed->SetSelected(true);
    EXPECT_EQ(speed->NormalState, "untouched");
}

// ConfigureState plays the entry for the current state at once, without waiting for the next state
// change.
TEST_F(HudTest, ConfiguringAShownHelpButtonPlaysTheEntryOfItsState) {
    ASSERT_EQ(speed->state(), VoTech::VoButtonState::Normal);
    speed->ConfigureState({"button_menu", "button_menu_tap", "button_menu_disabled", "button_menu"});
    EXPECT_TRUE(Plays("Speed", "button_menu"));
    // Moves the button out of Normal so the next call has to choose by state. "button_back" stands
    // only in the third place, the disabled one, so playing any other entry fails the check.
    speed->ApplyState(VoTech::VoButtonState::Disabled);
    speed->ConfigureState({"button_ok", "button_ok_tap", "button_back", "button_ok"});
    EXPECT_TRUE(Plays("Speed", "button_back"));
}

// The four flags of the rage button and what they make of it.
struct RageLook {
    const char* name;
    bool visible;
    bool enabled;
    bool canCast;
    bool selected;
    // Expected IsEnabled: true only in the rows where visible, enabled and canCast all hold.
    bool takesTaps;
    // Expected opacity of the waiter: 1 when enabled is set and canCast is not, otherwise 0,
    // whatever visible says.
    float waiter;
};

TEST_F(HudTest, TheRageButtonDerivesItsTapsWaiterAndFrameFromItsFlags) {
    auto* side = engine::Object::Create("Hero")->AddComponent<CastingSide>();
    const RageLook looks[] = {
        {"shown and ready", true, true, true, false, true, 0},
        {"shown, selected", true, true, true, true, true, 0},
        {"cannot cast", true, true, false, false, false, 1},
        // Hidden: never tappable, but the waiter still follows the flags.
        {"hidden, cannot cast", false, true, false, false, false, 1},
        {"hidden, ready", false, true, true, true, false, 0},
        // Disabled: no waiter and the plain frame, even with a spell selected.
        {"disabled, selected", true, false, false, true, false, 0},
    };
    for (const RageLook& look : looks) {
        SCOPED_TRACE(look.name);
        // One button serves every row, so each pass sets all its flags again; otherwise the
        // "hidden, ready" row would leave it hidden for the disabled one.
        look.visible ? rage->Show() : rage->Hide();
        look.enabled ? rage->Enable() : rage->Disable();
        look.selected ? rage->Select() : rage->Unselect();
        side->canCast = look.canCast;
        // Comes after the flags and canCast: canCast is a plain field whose change notifies
        // nobody, so the button has to be handed the side again to ask it.
        rage->UpdatePlayer(side);
        EXPECT_EQ(rage->IsEnabled, look.takesTaps);
        EXPECT_EQ(Opacity("Rage/Waiter"), look.waiter);
        EXPECT_EQ(Opacity("Rage/Main"), look.visible ? 1 : 0);
        // Selection is kept apart from the other flags: it survives both hiding and disabling, as
        // the last two rows show.
        EXPECT_EQ(rage->selected(), look.selected);
    }
}

TEST_F(HudTest, TheRageButtonGlyphChangesOncePerSelection) {
    auto* glyph = Find<Kestrava::GamepadIcon>("Rage/Glyph");
    rage->Select();
    EXPECT_EQ(glyph->gamepadButton(), Kestrava::GamepadButton::Cancel);
    // None is a value neither Select nor Unselect sets, so it stays only if the repeated Select
    // leaves the glyph alone.
    glyph->SetGamepadButton(Kestrava::GamepadButton::None);
    rage->Select();
    EXPECT_EQ(glyph->gamepadButton(), Kestrava::GamepadButton::None);
    rage->Unselect();
    EXPECT_EQ(glyph->gamepadButton(), Kestrava::GamepadButton::SpecialUp);
    EXPECT_FALSE(rage->selected());
}

TEST_F(HudTest, TheRageCounterIsRewrittenOnlyForANewValue) {
    auto* counter = Find<VoTech::VoTextMesh>("Rage/Counter");
    rage->SetValue(12);
    EXPECT_EQ(rage->value(), 12);
    EXPECT_EQ(counter->text(), "12");
    // The text now disagrees with the stored 12. It survives the next SetValue(12) because the
    // comparison is made on the number, not on the shown text.
    counter->SetText("kept");
    rage->SetValue(12);
    EXPECT_EQ(counter->text(), "kept");
    // Zero is a value like the others and is written as a digit, not left blank.
    rage->SetValue(0);
    EXPECT_EQ(counter->text(), "0");
}

TEST_F(HudTest, TheRageButtonOfASideThatCannotSayIsUnavailable) {
    // Shown first, so that being hidden cannot be the reason the taps are refused below.
    rage->Show();
    rage->UpdatePlayer(nullptr);
    EXPECT_FALSE(rage->IsEnabled);
    rage->UpdatePlayer(user);  // the plain side casts nothing
    EXPECT_FALSE(rage->IsEnabled);
    EXPECT_EQ(rage->GetHelp().prefix, "");
    EXPECT_EQ(rage->GetHelp().bundle, nullptr);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// The step is given the burst and the event but no button: it has to find the button through the
// current battle's hud.
TEST_F(HudTest, TheRageGainStepPutsItsBurstOnTheBattlesRageButton) {
    rage->transform().SetPosition({-300, -200, 5});
    auto* battle = engine::Object::Create("Battle")->AddComponent<Kestrava::BattleScene>();
    ASSERT_EQ(Kestrava::BattleScene::current(), battle);
    // Must be in place before Play, which takes the burst's position from this button.
    battle->hud().rageButton = engine::Ref<Kestrava::RageButton>(rage);
    engine::Object* burst = engine::Object::Create("Burst");
    auto* step = engine::Object::Create("Step")->AddComponent<Kestrava::RageConfigureAnimation>();
    step->burst = engine::Ref<engine::Object>(burst);
    step->signalEvent = "rage";
    step->Play();
    // Checked with no frame run since Play: the burst is moved and the step finished within the
    // call itself.
    EXPECT_FLOAT_EQ(burst->transform().position().x, -300);
    EXPECT_FLOAT_EQ(burst->transform().position().y, -200);
    EXPECT_TRUE(step->isFinished());
    // The event comes as a pointer, so it is checked for null before the next line reads through
    // it.
    ASSERT_NE(step->currentEvent(), nullptr);
    EXPECT_EQ(*step->currentEvent(), "rage");
}

}  // namespace
}  // namespace battletest
