// The hint mode's routine and the contents of its explanation windows.
#include "battle/hud/help_state.h"

#include <functional>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "battle/state_end.h"
#include "engine/core/connection.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/run_context.h"
#include "framework/input/vo_input_manager.h"
#include "framework/localization/localization.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"
#include "ui/info_popup.h"
#include "ui/unit_info_full_popup.h"

namespace Kestrava {

namespace {

void SetIconOpacity(VoTech::VoButtonBase& icon, float value) {
    if (auto* controller = icon.object()->GetComponent<VoTech::VoOpacityController>()) controller->SetOpacity(value);
}

}  // namespace

HelpState& HelpState::instance() {
    static engine::RunScoped<HelpState> state;
    return state.get();
}

// Picks a key prefix and an icon by the button's Index, then builds both message keys from the
// prefix. HelpWait, for instance, gives "Popups.Wait.Title" and "Popups.Wait.Text" with the sprite
// "hourglass".
HelpState::Help HelpState::ConfigureHelp(const VoTech::VoButtonBase& button) const {
    Help help;
    if (!scene) return help;
    std::string prefix;
    // The bundle for the cases that name only a sprite; the special action and courage cases
    // replace it where their icon lives elsewhere.
    help.bundle = scene->hud().uiSpriteBundle;
    switch (button.Index) {
        case BattleHudPresenter::HelpSpecialAction: {
            const ActionButton* special = scene->hud().specialButton.get();
            const CreatureAction* action = special ? special->action() : nullptr;
            if (!action) {
                prefix = "Popups.NoAbility";
                help.bundle = scene->hud().abilitiesSpriteBundle;
                help.sprite = "ability_none";
            } else if (action->isLocked) {
                prefix = "Popups.AbilityLocked";
                help.bundle = scene->hud().abilitiesSpriteBundle;
                help.sprite = "ability_locked";
            } else {
                prefix = "Actions." + action->className;
                // An action without a bundle path gets a null bundle, not the default one set
                // above.
                help.bundle = action->iconSpriteBundle.empty()
                                  ? nullptr
                                  : VoTech::VoSpriteBundle::LoadPath(action->iconSpriteBundle);
                help.sprite = action->iconSprite;
            }
            break;
        }
        case BattleHudPresenter::HelpWait: prefix = "Popups.Wait", help.sprite = "hourglass"; break;
        case BattleHudPresenter::HelpDefense: prefix = "Popups.Defense", help.sprite = "shield"; break;
        case BattleHudPresenter::HelpRage: prefix = "Popups.Rage", help.sprite = "flash"; break;
        case BattleHudPresenter::HelpMana: prefix = "Popups.Mana", help.sprite = "magic_button"; break;
        // The rage button explains itself through the virtual GetHelp. The plain one returns an
        // empty prefix and no bundle, so title and text stay empty.
        case BattleHudPresenter::HelpCourage: {
            const RageButton* rage = scene->hud().rageButton.get();
            RageButton::Help own = rage ? rage->GetHelp() : RageButton::Help{};
            prefix = own.prefix;
            help.bundle = own.bundle;
            help.sprite = own.sprite;
            break;
        }
        default: help.bundle = nullptr; return help;
    }
    // Without this test an empty prefix would look up the bare keys ".Title" and ".Text".
    if (!prefix.empty()) {
        help.title = VoTech::Localization::GetMessage(prefix + ".Title");
        help.text = VoTech::Localization::GetMessage(prefix + ".Text");
    }
    return help;
}

void HelpState::ShowCursor(bool show) const {
    if (BattleGamepadCursor* cursor = scene ? scene->hud().gamepadCursor() : nullptr) cursor->Show(show);
}

// Follows a change between touch and pad while the icons are up. It shows or hides the glyphs that
// Logic collected in gamepadIcons_; empty slots are passed over.
void HelpState::OnInputModeChanged(VoTech::VoInputManager*, VoTech::VoInputMode, VoTech::VoInputMode to) {
    const bool gamepad = to == VoTech::VoInputMode::Gamepad;
    ShowCursor(gamepad);
    for (const engine::Ref<GamepadIcon>& glyph : gamepadIcons_)
        if (GamepadIcon* g = glyph.get()) g->SetOpacity(gamepad ? 1.0f : 0.0f, true);
}

// Runs in three phases: switch the help look on and remember what it replaces, wait frame by frame
// for one choice, then undo everything through `ending`. Past the scene check, the ways out of the
// loop are breaks, so they all reach the undo.
engine::Routine HelpState::Logic() {
    BattleScene* s = scene;
    if (!s) co_return;
    // The flag is a member and still holds true from a run that was ended by a tap, which would
    // end this one at once.
    finish_ = false;
    ShowCursor(false);
    VoTech::VoInputManager* inputManager = VoTech::VoInputManager::current();
    const VoTech::VoInputLayer* layer = inputManager ? inputManager->groundLayer() : nullptr;
    const GamepadManager* pads = GamepadManager::current();
    const bool isGamepad = inputManager && inputManager->mode() == VoTech::VoInputMode::Gamepad;
    // The help button's tap that began hint mode fires in this frame; only a later one ends it.
    const std::int64_t startFrame = engine::Engine::current().time().frameCount;

    s->feedback().ShowIndication();
    // With a pad, stacks are asked through the cursor's tile and Act instead, so their information
    // buttons stay off.
    if (!isGamepad)
        for (CreatureStack* stack : s->aliveCreatures())
            if (stack && !stack->isDead) stack->SetHelpEnabled(true);

    // A copy, because gamepadIcons_, savedOpacity, controls and controlInput are all indexed by
    // position in this list and must stay aligned with it until the undo.
    const std::vector<engine::Ref<VoTech::VoButtonBase>> icons = s->hud().helpIconButtons;
    gamepadIcons_.assign(icons.size(), {});
    std::vector<float> savedOpacity(icons.size(), 0);
    // The control under each help icon takes no touch while its icon explains it: else the control, which
    // updates first, would take the tap on the icon and leave it ignored.
    std::vector<engine::Ref<VoTech::VoButtonBase>> controls(icons.size());
    std::vector<bool> controlInput(icons.size(), true);
    const BattlePlayer* player = s->roster().currentPlayer.get();
    const bool hasSpecial = player && player->hasSpecialButton();
    const engine::Ref<ActionButton> special = s->hud().specialButton;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        VoTech::VoButtonBase* icon = icons[i].get();
        if (!icon) continue;
        const bool heroOnly = icon->Index == BattleHudPresenter::HelpRage ||
                              icon->Index == BattleHudPresenter::HelpMana ||
                              icon->Index == BattleHudPresenter::HelpCourage;
        // A player without the special button gets no help on rage, mana or courage. The icon's
        // slots stay empty and it is not enabled here.
        if (heroOnly && !hasSpecial) continue;
        engine::Object* parent = icon->object()->parent();
        GamepadIcon* glyph = parent ? parent->GetComponentInChildren<GamepadIcon>(true) : nullptr;
        SetIconOpacity(*icon, 1);
        if (glyph && isGamepad) {
            savedOpacity[i] = glyph->opacity();
            glyph->SetOpacity(1, true);
            glyph->isLock = true;
            // While the special action is selected its glyph is Cancel, the button that ends hint
            // mode. Left so, a press would leave the mode instead of opening the explanation, so
            // the glyph becomes Special until the undo.
            if (icon->Index == BattleHudPresenter::HelpSpecialAction && special && special->isSelected())
                glyph->SetGamepadButton(GamepadButton::Special);
        }
        // Kept even when no pad is in use, so that OnInputModeChanged can show the glyph if the
        // player takes one up later.
        gamepadIcons_[i] = engine::Ref<GamepadIcon>(glyph);
        icon->IsEnabled = true;
        if (VoTech::VoButtonBase* control = parent ? parent->GetComponent<VoTech::VoButtonBase>() : nullptr) {
            controls[i] = engine::Ref<VoTech::VoButtonBase>(control);
            // The old value has to be read before it is cleared; the undo gives back exactly this,
            // so a control that took no input before takes none afterwards.
            controlInput[i] = control->ShouldReceiveInput;
            control->ShouldReceiveInput = false;
        }
    }
    engine::Connection modeChanged;
    // Listening starts after the loop, when gamepadIcons_ is filled.
    if (inputManager) modeChanged = inputManager->modeChanged.Listen({this, &HelpState::OnInputModeChanged});

    // The lists and flags are captured by value, but the glyphs are read from gamepadIcons_, which
    // must therefore not be cleared or resized before this runs. isGamepad is the mode at the
    // start, the one savedOpacity was recorded for.
    StateEnd ending([this, s, icons, savedOpacity, controls, controlInput, isGamepad, special]() mutable {
        for (CreatureStack* stack : s->aliveCreatures())
            if (stack && !stack->isDead) stack->SetHelpEnabled(false);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            VoTech::VoButtonBase* icon = icons[i].get();
            if (!icon) continue;
            SetIconOpacity(*icon, 0);
            icon->IsEnabled = false;
            if (VoTech::VoButtonBase* control = controls[i].get()) control->ShouldReceiveInput = controlInput[i];
            if (GamepadIcon* glyph = gamepadIcons_[i].get()) {
                glyph->SetOpacity(isGamepad ? savedOpacity[i] : 0.0f, true);
                glyph->isLock = false;
                // The counterpart of the swap to Special above: a special action that is still
                // selected shows Cancel again.
                if (icon->Index == BattleHudPresenter::HelpSpecialAction && special && special->isSelected())
                    glyph->SetGamepadButton(GamepadButton::Cancel);
            }
        }
        // Only after the loop, which still needs the glyphs by index.
        gamepadIcons_.clear();
        if (isGamepad) ShowCursor(true);
        s->feedback().HideIndication();
        if (HelpButton* help = s->hud().helpButton.get()) help->SetSelected(false);
    });

    // Each pass asks in a fixed order: leave the mode, a stack, then an icon. The first that
    // applies decides and the later ones are not looked at.
    for (;;) {
        const Gamepad* pad = pads ? pads->currentGamepad() : nullptr;
        const HelpButton* help = s->hud().helpButton.get();
        // If the mode began in frame 500, fireAction may still be true in that frame and is
        // ignored; a tap in frame 620 differs from startFrame and ends the mode.
        const bool helpTapped = help && help->fireAction && engine::Engine::current().time().frameCount != startFrame;
        if (helpTapped || (pad && pad->GetButtonDown(GamepadButton::Cancel, layer))) finish_ = true;
        if (finish_) break;
        // The cursor moves before hoverTile is read below, so Act asks about the tile it has just
        // reached.
        if (input) input->ProcessGamepadCursor();

        CreatureStack* asked = nullptr;
        for (CreatureStack* stack : s->aliveCreatures())
            if (stack && !stack->isDead && stack->CheckHelpClicked()) {
                asked = stack;
                break;
            }
        // Act on an occupied tile replaces a stack found by touch in the same frame; an empty tile
        // leaves that choice as it was.
        if (pad && input && pad->GetButtonDown(GamepadButton::Act, layer))
            if (FieldTile* tile = input->hoverTile())
                if (CreatureStack* standing = tile->creature.get()) asked = standing;
        if (asked) {
            const Creature* c = asked->creature();
            // The reference turns empty once the card is gone, which ends the wait. If no card was
            // opened it is empty from the start and the mode ends without waiting.
            const engine::Ref<VoTech::UnitInfoFullPopup> card(
                s->hud().ShowUnitInfoFull(c ? c->metadata() : nullptr, asked));
            while (card) co_yield engine::NextFrame{};
            break;
        }

        VoTech::VoButtonBase* chosen = nullptr;
        // The first match in list order wins. Icons passed over during set-up are skipped by the
        // IsEnabled test.
        for (std::size_t i = 0; i < icons.size() && !chosen; ++i) {
            VoTech::VoButtonBase* icon = icons[i].get();
            if (!icon || !icon->IsEnabled) continue;
            const GamepadIcon* glyph = gamepadIcons_[i].get();
            // An icon answers to its own tap or to the pad button its glyph shows, so the glyph
            // set during set-up also decides which press opens it.
            if (icon->fireAction || (glyph && pad && pad->GetButtonDown(glyph->gamepadButton(), layer))) chosen = icon;
        }
        if (chosen) {
            // An Index that ConfigureHelp does not know still reaches ShowInfo, with empty texts
            // and no bundle.
            const Help shown = ConfigureHelp(*chosen);
            const engine::Ref<VoTech::InfoPopup> window(
                s->hud().ShowInfo(shown.title, shown.text, shown.bundle, shown.sprite));
            while (window) co_yield engine::NextFrame{};
            break;
        }
        co_yield engine::NextFrame{};
    }
    ending.Run();
}

}  // namespace Kestrava
