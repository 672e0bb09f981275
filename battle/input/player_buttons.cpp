// The player's input state: the battle screen's buttons and the pad's buttons, read in a fixed order each
// frame; the first that applies decides.
#include "battle/input/waiting_for_player_action_state.h"

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "framework/input/vo_input_manager.h"
#include "framework/localization/localization.h"
#include "model/board/creature_stack.h"
#include "model/creatures/creature_action.h"
#include "render/buttons/vo_button_base.h"
#include "shell/gamepad/gamepad.h"
#include "shell/gamepad/gamepad_manager.h"
#include "ui/alert_popup.h"
#include "ui/prompt_popup.h"

namespace Kestrava {
namespace {

// The depth of the escape question and the explanation.
constexpr float PopupZ = 20;

// Turns button presses into a decision for the turn. ProcessUI tests the buttons in order and
// returns true once a decision has been chosen, which ends the input loop; false means the loop
// goes on, even if a popup was opened or a mode was switched. Work that has to wait is left in
// members for the frame loop: escape_ and info_ hold open popups that block input, and
// openPlayerSpecial_ asks for the rage window.
bool Tapped(const VoTech::VoButtonBase* button) { return button && button->fireAction; }

// A pad button pressed in this frame, read on the ground layer.
bool PadDown(GamepadButton button) {
    // Without a pad manager, a current pad or an input manager the button counts as not pressed.
    const GamepadManager* pads = GamepadManager::current();
    const Gamepad* pad = pads ? pads->currentGamepad() : nullptr;
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    return pad && input && pad->GetButtonDown(button, input->groundLayer());
}

}  // namespace

// Rage is recognised by its missing owner: a current action that belongs to no stack.
bool WaitingForPlayerActionState::IsRageSelected(const BattleScene& battle) {
    const ActionBase* action = battle.turns().currentAction.get();
    return action && !action->owner();
}

// True just when the special action was selected. An unavailable one may open its explanation
// instead, and info_ then holds back further input until that popup is gone.
bool WaitingForPlayerActionState::OnSpecialSelectTap(BattleScene& battle) {
    ActionButton* special = battle.hud().specialButton.get();
    CreatureAction* action = special ? special->action() : nullptr;
    if (!action) return false;
    if (action->IsAvailable()) {
        battle.decision().Choose(BattleScenePlayerAction::SelectSpecialAction);
        return true;
    }
    if (action->HasAvailabilityDescription())
        info_ = VoTech::AlertPopup::Create(PopupZ, action->GetAvailabilityDescription());
    return false;
}

bool WaitingForPlayerActionState::OnRageTap(BattleScene& battle) {
    if (IsRageSelected(battle)) {
        battle.decision().Choose(BattleScenePlayerAction::SelectDefaultAction);
        return true;
    }
    // The window runs as a routine, which this plain function can't wait for. Logic sees the flag
    // after ProcessUI returns false and runs the player's ProcessSpecialButton.
    openPlayerSpecial_ = true;
    return false;
}

bool WaitingForPlayerActionState::ProcessUI(BattleScene& battle) {
    if (Tapped(battle.hud().exitButton.get())) {
        // The answer is read later: Logic polls escape_ and chooses Exit when it says "yes".
        escape_ = VoTech::PromptPopup::Create(PopupZ, VoTech::Localization::GetMessage("Popups.EscapeBattlePrompt"), 0);
        return false;
    }
    if (Tapped(battle.hud().helpButton.get())) {
        battle.decision().Choose(BattleScenePlayerAction::HintMode);
        return true;
    }
    if (Tapped(battle.hud().eyeButton.get())) {
        // Switching the eye or speed mode is no decision, so control falls through and the
        // remaining buttons are still read in this frame.
        showBarsEye_ = !battle.hud().eyeMode();
        battle.hud().SetEyeMode(showBarsEye_);
        RefreshBars();
    }
    if (Tapped(battle.hud().speedButton.get())) battle.hud().SetSpeedMode(!battle.hud().speedMode());

    const ActionButton* special = battle.hud().specialButton.get();
    const bool specialSelected = special && special->isSelected();
    const bool specialEnabled = special && special->IsEnabled;
    if (special && special->fireSelect()) return OnSpecialSelectTap(battle);
    // The pad's Special button toggles: this line takes the unselected case, and the branch below,
    // shared with Cancel, takes the selected one.
    if (PadDown(GamepadButton::Special) && specialEnabled && !specialSelected) return OnSpecialSelectTap(battle);
    if (special && special->fireUnselect()) {
        battle.decision().Choose(BattleScenePlayerAction::SelectDefaultAction);
        return true;
    }
    const bool cancel = PadDown(GamepadButton::Cancel);
    if ((cancel || PadDown(GamepadButton::Special)) && specialEnabled && specialSelected) {
        battle.decision().Choose(BattleScenePlayerAction::SelectDefaultAction);
        return true;
    }
    const CreatureStack* stack = battle.roster().currentStack.get();
    // A pad's wait is ignored while the stack's isWaiting is set; the on-screen button goes by its
    // own fireAction.
    if (Tapped(battle.hud().waitButton.get()) || (PadDown(GamepadButton::LShoulder) && stack && !stack->isWaiting)) {
        battle.decision().Choose(BattleScenePlayerAction::Wait);
        return true;
    }
    if (Tapped(battle.hud().defenseButton.get()) || PadDown(GamepadButton::RShoulder)) {
        battle.decision().Choose(BattleScenePlayerAction::Defend);
        return true;
    }
    const RageButton* rage = battle.hud().rageButton.get();
    const bool rageEnabled = rage && rage->IsEnabled;
    // Counts as selected just while the button is enabled; otherwise Cancel passes on to the
    // cursor's return below.
    const bool rageSelected = rageEnabled && IsRageSelected(battle);
    if (Tapped(rage) || (PadDown(GamepadButton::SpecialUp) && rageEnabled) || (cancel && rageSelected))
        return OnRageTap(battle);
    // Cancel gets this far when neither the special action nor an enabled rage was there to undo.
    // Without an acting stack home is null, which clears the hover.
    if (cancel && !specialSelected) {
        // Back to the acting stack.
        FieldTile* home = stack ? stack->tile() : nullptr;
        if (BattleGamepadCursor* cursor = battle.hud().gamepadCursor())
            cursor->SetPosition(cursor->position(), home, BattleGamepadCursor::Action::Return);
        SetHover(home);
    }
    return false;
}

}  // namespace Kestrava
