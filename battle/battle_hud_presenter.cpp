// BattleHudPresenter: the battle's interface around the board: the bottom buttons before and during a
// decision, the gamepad glyphs and cursors, the settings cursor and popup, the speed and eye modes, and the
// dialogue box, cards and information popup that scene scripts, tutorials and the input states open.
#include "battle/battle_hud_presenter.h"

#include <string>

#include "battle/battle_player.h"
#include "battle/battle_roster.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/board/creature_stack.h"
#include "model/creatures/creature.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/core/vo_cameras.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/chat/chat_base.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/settings/settings_popup.h"
#include "ui/info_popup.h"
#include "ui/unit_info_full_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {

namespace {

// Puts the battle screen's buttons, glyphs, cursors and windows into the state the turn calls for,
// reading whose turn it is from the shared roster. EnableBottomButtons opens the controls for a
// decision and DisableBottomButtons closes them again. The windows copied from templates go
// through CopyWindow, which makes and checks the copy before the caller fills it. FindCameras and
// MakeGamepadCursors fill the camera and cursor references at start-up; without a cursor the calls
// that need one do nothing. The speed and eye modes are read from their buttons first, with fields
// and preferences behind them.
void EnableButton(VoTech::VoButtonBase* button, bool enabled) {
    if (!button) return;
    button->IsEnabled = enabled;
    if (auto* sprite = dynamic_cast<VoTech::VoSpriteButton*>(button))
        sprite->ChangeState(enabled ? VoTech::VoButtonState::Normal : VoTech::VoButtonState::Disabled);
}

// A missing glyph, or one without an icon, is skipped, so callers may pass whatever the scene has.
void SetGlyphOpacity(GamepadIcon* glyph, float opacity) {
    if (glyph && glyph->icon()) glyph->SetOpacity(opacity, false);
}

// A plain button's glyph is the gamepad icon among its children.
void SetGlyphOpacity(const VoTech::VoButtonBase* button, float opacity) {
    if (button) SetGlyphOpacity(button->object()->GetComponentInChildren<GamepadIcon>(true), opacity);
}

// The flag is set before Refresh, so the refresh already sees the new state. The handle goes in by
// reference and belongs to the caller, which decides whether anything waits on it.
void RefreshSpecial(ActionButton* special, bool disabled, engine::WaitHandle& wait) {
    if (!special) return;
    special->isDisabled = disabled;
    special->Refresh(wait);
}

// A window of kind T copied from the scene's template at the popups' depth, on the interface's layer, still
// to be switched on; null (logged) without a template or when the copy is not a T.
template <class T>
T* CopyWindow(const engine::Template& prototype, std::string_view what) {
    if (prototype.empty()) {
        engine::Log::Error("battle: the scene has no " + std::string(what) + " template");
        return nullptr;
    }
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, {0, 0, BattleHudPresenter::PopupZ});
    if (copy) VoTech::VoCameras::MoveToInterface(*copy);
    T* window = copy ? copy->GetComponent<T>() : nullptr;
    if (!window) {
        // Without the wanted component nobody would own the copy, so it is destroyed here instead
        // of staying in the scene.
        if (copy) engine::Destroy(copy);
        engine::Log::Error("battle: the " + std::string(what) + " template makes no " + std::string(what));
    }
    return window;
}

// Only the depth changes; x and y are read back first so that the group stays where the scene put
// it.
void SetDepth(engine::Object* group, float z) {
    if (!group) return;
    const engine::Vec3 at = group->transform().position();
    group->transform().SetPosition({at.x, at.y, z});
}

}  // namespace

engine::WaitHandle BattleHudPresenter::EnableBottomButtons() {
    engine::WaitHandle wait;
    BattlePlayer* player = roster_.currentPlayer.get();
    // In a two-player battle either side may use the buttons. Otherwise only the player's side
    // may, so on the computer's turn this is false and the defense, settings and wait buttons are
    // all disabled.
    const bool mayAct = roster_.twoPlayer || (player && player->playerSide() == PlayerSide::Player);
    EnableButton(defenseButton.get(), mayAct);
    EnableButton(settingsButton.get(), mayAct);
    const CreatureStack* stack = roster_.currentStack.get();
    const IBattleSceneActor* actor = roster_.currentActor.get();
    // Waiting needs more than the right side: the current actor must be a creature, and its stack
    // must not be waiting already. A missing actor or stack also disables the button.
    EnableButton(waitButton.get(),
                 mayAct && actor && actor->actorType() == BattleSceneActorType::Creature && stack && !stack->isWaiting);
    // Refresh may fill the handle, and that is what the method returns for the loop to wait on.
    // Without a special button it goes back as it was constructed.
    RefreshSpecial(specialButton.get(), false, wait);
    RageButton* rage = rageButton.get();
    const BattlePlayer* hero = roster_.userPlayer.get();
    // The test asks whether the user's own player has the special button, while UpdatePlayer is
    // given the player whose turn it is. The two differ on the other side's turn.
    if (rage && hero && hero->hasSpecialButton()) {
        if (mayAct) rage->Enable();
        rage->UpdatePlayer(player);
    }
    // Two players share one rage button, so it follows the side to move: shown when that side has
    // a special button, hidden when it has not. One-player battles leave its visibility alone
    // here.
    if (roster_.twoPlayer) {
        if (player && player->hasSpecialButton()) {
            player->RefreshSpecialButton();
            if (rage) rage->Show();
        } else if (rage) {
            rage->Hide();
        }
    }
    return wait;
}

void BattleHudPresenter::DisableBottomButtons() {
    // RefreshSpecial requires a handle, but nothing waits when the buttons are being shut, so this
    // one is dropped.
    engine::WaitHandle ignored;
    RefreshSpecial(specialButton.get(), true, ignored);
    EnableButton(defenseButton.get(), false);
    EnableButton(settingsButton.get(), false);
    EnableButton(waitButton.get(), false);
    if (RageButton* rage = rageButton.get()) rage->Disable();
}

void BattleHudPresenter::ShowGamepadIcon(bool show) {
    const float opacity = show ? 1.0f : 0.0f;
    if (ActionButton* special = specialButton.get()) SetGlyphOpacity(special->gamepadIcon.get(), opacity);
    SetGlyphOpacity(waitButton.get(), opacity);
    SetGlyphOpacity(defenseButton.get(), opacity);
    SetGlyphOpacity(settingsButton.get(), opacity);
    const BattlePlayer* player = roster_.currentPlayer.get();
    // The rage glyph needs a second condition: even while glyphs show, it stays at opacity 0 if
    // the current player is missing or has no special button.
    if (RageButton* rage = rageButton.get())
        SetGlyphOpacity(rage->gamepadIcon.get(), show && player && player->hasSpecialButton() ? 1.0f : 0.0f);
}

void BattleHudPresenter::ShowSettingsGamepadCursor(bool show) {
    BattleSettingsGamepadCursor* cursor = gamepadSettingsCursor_.get();
    // Without a settings cursor the button groups keep their depth as well, because they only move
    // to make way for the cursor.
    if (!cursor) return;
    cursor->Show(show);
    // Both top groups move together: to -30 while the cursor shows and back to 50 when it is
    // hidden.
    const float z = show ? TopButtonsCursorZ : TopButtonsZ;
    SetDepth(rightTopButtons.get(), z);
    SetDepth(leftTopButtons.get(), z);
}

void BattleHudPresenter::OnButtonSettingsTap() {
    SettingsPopup* settings = SettingsPopup::Create(PopupZ);
    if (!settings) return;
    settings->disableDifficulty = true;
    settings->onMainMenu = leaveToMainMenu;
}

// Unlike the cards and the information popup, the dialogue box is not switched on here; that is
// left to the caller.
ChatBase* BattleHudPresenter::OpenChat() { return CopyWindow<ChatBase>(chatPrototype, "dialogue box"); }

VoTech::UnitInfoShortPopup* BattleHudPresenter::ShowUnitCard(const engine::Template& prototype,
                                                             const GameData::CreatureMetadata* creature,
                                                             CreatureStack* stack) {
    // Checked before the copy is made, so a missing kind creates nothing and logs nothing.
    if (!creature) return nullptr;
    auto* card = CopyWindow<VoTech::UnitInfoShortPopup>(prototype, "creature card");
    if (!card) return nullptr;
    // The card is filled before it is switched on, so it already has its creature when it becomes
    // active.
    card->SetCreature(creature, stack);
    card->object()->SetActive(true);
    return card;
}

VoTech::UnitInfoShortPopup* BattleHudPresenter::ShowUnitInfo(const GameData::CreatureMetadata* creature,
                                                             CreatureStack* stack) {
    return ShowUnitCard(unitInfoPopupPrototype, creature, stack);
}

VoTech::UnitInfoFullPopup* BattleHudPresenter::ShowUnitInfoFull(const GameData::CreatureMetadata* creature,
                                                                CreatureStack* stack) {
    // ShowUnitCard returns the short card's type, so the result is cast down. The cast gives null
    // for a card that is not a full one, so the full template has to carry the full component.
    return dynamic_cast<VoTech::UnitInfoFullPopup*>(ShowUnitCard(unitInfoFullPopupPrototype, creature, stack));
}

VoTech::InfoPopup* BattleHudPresenter::ShowInfo(const std::string& title, const std::string& text,
                                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                                const std::string& iconSprite) {
    auto* popup = CopyWindow<VoTech::InfoPopup>(infoPopupPrototype, "information popup");
    if (!popup) return nullptr;
    popup->title = title;
    popup->description = text;
    popup->iconSpriteBundle = std::move(iconSpriteBundle);
    popup->iconSprite = iconSprite;
    popup->object()->SetActive(true);
    return popup;
}

bool BattleHudPresenter::gamepadMode() {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    // Without an input manager the answer is false, which makes ShowGamepadIconByMode hide the
    // glyphs.
    return input && input->mode() == VoTech::VoInputMode::Gamepad;
}

void BattleHudPresenter::ShowGamepadIconByMode() { ShowGamepadIcon(gamepadMode()); }

void BattleHudPresenter::SwitchDuelGamepad(const BattlePlayer* player) {
    if (!roster_.twoPlayer || !player) return;
    const int pad = player->playerSide() == PlayerSide::Player ? 0 : 1;
    if (GamepadManager* pads = GamepadManager::current()) pads->SwitchGamepad(pad);
    // gamepadCursor_ holds the base type, so the cast picks out the duel cursor; any other cursor,
    // or none, is passed over.
    if (auto* duel = dynamic_cast<BattleGamepadCursorDuel*>(gamepadCursor_.get())) duel->SetPlayer(pad);
    // This comes last, so whatever reacts to the hardware change finds the new pad and cursor side
    // already set.
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current()) input->ForceHardwareChanged();
}

bool BattleHudPresenter::speedMode() const {
    const HelpButton* button = speedButton.get();
    // The button's own state wins over the field, so a selection changed on the button counts at
    // once, even without a call to SetSpeedMode.
    return button ? button->isSelected() : speedMode_;
}

bool BattleHudPresenter::eyeMode() const {
    const HelpButton* button = eyeButton.get();
    return button ? button->isSelected() : eyeMode_;
}

void BattleHudPresenter::SetSpeedMode(bool on) {
    // The mode is written to three places that must agree: the field for scenes without the
    // button, the button itself, and the preference that LoadModes reads at the next start.
    speedMode_ = on;
    if (HelpButton* button = speedButton.get()) button->SetSelected(on);
    VoTech::VoPlayerPrefs::current()->SetInt(SpeedModeActiveKey, on ? 1 : 0);
}

// Keeps the same three places in step as SetSpeedMode, under the eye mode's own key.
void BattleHudPresenter::SetEyeMode(bool on) {
    eyeMode_ = on;
    if (HelpButton* button = eyeButton.get()) button->SetSelected(on);
    VoTech::VoPlayerPrefs::current()->SetInt(EyeModeActiveKey, on ? 1 : 0);
}

// The mode is read once, when the step begins. Switching it during the step leaves the running
// scale as it is, and the next step picks up the change.
BattleHudPresenter::PlayedStep::PlayedStep(const BattleHudPresenter& hud) {
    engine::Engine::current().time().timeScale = hud.playedStepTimeScale();
}

// The scale is set to a plain 1, not to what it was before, so these guards must not be nested:
// the inner one's end would also end the outer one's speed.
BattleHudPresenter::PlayedStep::~PlayedStep() { engine::Engine::current().time().timeScale = 1; }

void BattleHudPresenter::FindCameras() {
    const engine::Object* special = specialButton ? specialButton->object() : nullptr;
    for (engine::Camera* camera : engine::Camera::allCameras())
        if (!worldCamera_ && camera->Culls(0)) worldCamera_ = camera;
    // The interface camera is looked up by the special button's layer, so a scene without that
    // button leaves uiCamera_ empty.
    if (special) uiCamera_ = VoTech::VoCameras::Showing(special->layer());
    // The interface on a layer of its own is drawn by its own camera alone, whatever the board's camera
    // shows and however it zooms.
    engine::Camera* world = worldCamera_.get();
    // Each condition protects something. On layer 0 the interface shares the board's layer, and
    // clearing that bit would hide the board; if one camera draws both, clearing the bit would
    // hide the interface. Otherwise only this layer's bit is removed and the rest of the mask
    // stays.
    if (special && special->layer() != 0 && world && world != uiCamera_.get())
        world->SetCullingMask(world->cullingMask() & ~engine::LayerBit(special->layer()));
    // Checked once here: what needs a missing camera does nothing.
    if (!worldCamera_) engine::Log::Error("battle: no camera shows the board's layer 0; the board's camera is missing");
    if (!uiCamera_)
        engine::Log::Error(
            special ? "battle: no camera shows the special button's layer " + std::to_string(special->layer()) +
                          "; the interface camera is missing"
                    : std::string("battle: the scene has no special button; the interface camera is missing"));
}

void BattleHudPresenter::MakeGamepadCursors() {
    engine::Engine& eng = engine::Engine::current();
    const auto make = [&](std::string_view path) -> engine::Object* {
        engine::Object* copy = eng.Instantiate(path, {0, 0, 0});
        if (!copy) engine::Log::Error("battle: no gamepad cursor from \"" + std::string(path) + "\"");
        return copy;
    };
    // The two kinds of cursor are kept in one reference of the base type, which SwitchDuelGamepad
    // casts back when it needs the duel cursor.
    if (engine::Object* copy = make(roster_.twoPlayer ? GamepadCursorDuelPath : GamepadCursorPath))
        gamepadCursor_ = copy->GetComponent<BattleGamepadCursor>();
    engine::Object* copy = make(GamepadSettingsCursorPath);
    BattleSettingsGamepadCursor* cursor = copy ? copy->GetComponent<BattleSettingsGamepadCursor>() : nullptr;
    // Stored even when null; ShowSettingsGamepadCursor tests it and then does nothing.
    gamepadSettingsCursor_ = cursor;
    if (!cursor) return;
    // The cursor is configured with the eye button's layer; in a scene without that button this
    // step is skipped, but the buttons below are still added.
    if (const HelpButton* eye = eyeButton.get()) cursor->Configure(eye->object()->layer());
    // An exit button that is no sprite button, and a button the scene lacks, are left out.
    for (VoTech::VoSpriteButton* button : {static_cast<VoTech::VoSpriteButton*>(settingsButton.get()),
                                           dynamic_cast<VoTech::VoSpriteButton*>(exitButton.get()),
                                           static_cast<VoTech::VoSpriteButton*>(speedButton.get()),
                                           static_cast<VoTech::VoSpriteButton*>(eyeButton.get()),
                                           static_cast<VoTech::VoSpriteButton*>(helpButton.get())})
        if (button) cursor->AddButton(button);
}

void BattleHudPresenter::LoadBundles() {
    const auto at = [](const std::string& path) {
        return path.empty() ? nullptr : VoTech::VoSpriteBundle::LoadPath(path);
    };
    // A bundle that is already set is kept and its path ignored. An empty path loads nothing and
    // leaves the bundle null.
    if (!uiSpriteBundle) uiSpriteBundle = at(uiSpriteBundlePath);
    if (!abilitiesSpriteBundle) abilitiesSpriteBundle = at(abilitiesSpriteBundlePath);
}

void BattleHudPresenter::LoadModes() {
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    // A preference never stored reads as 0, so both modes start switched off. The values are only
    // read here and passed on to the buttons, not written back.
    eyeMode_ = prefs->GetInt(EyeModeActiveKey, 0) != 0;
    speedMode_ = prefs->GetInt(SpeedModeActiveKey, 0) != 0;
    if (HelpButton* button = eyeButton.get()) button->SetSelected(eyeMode_);
    if (HelpButton* button = speedButton.get()) button->SetSelected(speedMode_);
}

engine::Camera* BattleHudPresenter::worldCamera() const { return worldCamera_.get(); }
engine::Camera* BattleHudPresenter::uiCamera() const { return uiCamera_.get(); }
VoTech::VoInputLayer* BattleHudPresenter::touchLayer() const { return touchLayer_.get(); }
void BattleHudPresenter::SetTouchLayer(VoTech::VoInputLayer* layer) { touchLayer_ = layer; }
BattleGamepadCursor* BattleHudPresenter::gamepadCursor() const { return gamepadCursor_.get(); }
BattleSettingsGamepadCursor* BattleHudPresenter::gamepadSettingsCursor() const { return gamepadSettingsCursor_.get(); }

}  // namespace Kestrava
