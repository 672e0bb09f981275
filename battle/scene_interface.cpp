// The battle's interface around the board: the bottom buttons before and during a decision, the gamepad
// glyphs, the settings cursor and popup, and the dialogue box, cards, information popup and tutorial
// bubbles that scene scripts, tutorials and the input states open.
#include <string>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/rage_button.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/chat/chat_base.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/settings/settings_popup.h"
#include "ui/info_popup.h"
#include "ui/unit_info_full_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {

namespace {

// Half the room a tile bubble keeps from either edge of the view.
constexpr float BubbleHalfWidth = 200;
// Height of a tile bubble above an empty tile, and above a stack's picture.
constexpr float BubbleTileHeight = 50;
constexpr float BubbleAboveCreature = 10;

// A null button is accepted, so callers pass scene references unchecked. The flag is set on every
// kind of button, but the drawn state changes only for sprite buttons; other kinds get the flag
// alone.
void EnableButton(VoTech::VoButtonBase* button, bool enabled) {
    if (!button) return;
    button->IsEnabled = enabled;
    if (auto* sprite = dynamic_cast<VoTech::VoSpriteButton*>(button))
        sprite->ChangeState(enabled ? VoTech::VoButtonState::Normal : VoTech::VoButtonState::Disabled);
}

// A glyph that has no icon yet is skipped, as is a null one.
void SetGlyphOpacity(GamepadIcon* glyph, float opacity) {
    if (glyph && glyph->icon()) glyph->SetOpacity(opacity, false);
}

// A plain button's glyph is the gamepad icon among its children.
void SetGlyphOpacity(const VoTech::VoButtonBase* button, float opacity) {
    // The search may find no glyph among the children; the overload above takes that null, so
    // buttons without one need no special case.
    if (button) SetGlyphOpacity(button->object()->GetComponentInChildren<GamepadIcon>(true), opacity);
}

// The flag is set before the refresh so that Refresh already sees the new value. The caller's
// handle is passed by reference: EnableBottomButtons returns it, DisableBottomButtons drops it.
void RefreshSpecial(ActionButton* special, bool disabled, engine::WaitHandle& wait) {
    if (!special) return;
    special->isDisabled = disabled;
    special->Refresh(wait);
}

// A window of kind T copied from the scene's template at the popups' depth, still to be switched on; null
// (logged) without a template or when the copy is not a T.
template <class T>
T* CopyWindow(const engine::Template& prototype, std::string_view what) {
    if (prototype.empty()) {
        engine::Log::Error("battle: the scene has no " + std::string(what) + " template");
        return nullptr;
    }
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, {0, 0, BattleScene::PopupZ});
    T* window = copy ? copy->GetComponent<T>() : nullptr;
    if (!window) {
        // A copy without the wanted component is destroyed here, so a failed call leaves no stray
        // object in the scene.
        if (copy) engine::Destroy(copy);
        engine::Log::Error("battle: the " + std::string(what) + " template makes no " + std::string(what));
    }
    return window;
}

// Moves the group in depth only; its x and y are read back and kept.
void SetDepth(engine::Object* group, float z) {
    if (!group) return;
    const engine::Vec3 at = group->transform().position();
    group->transform().SetPosition({at.x, at.y, z});
}

}  // namespace

// Prepares the buttons for the current player's decision. With two players the turn's owner always
// gets them; otherwise only the Player side does, so on the other side's turn the defence,
// settings and wait buttons are switched off. The returned handle is the one passed through the
// special button's refresh, for a caller that must wait for it.
engine::WaitHandle BattleScene::EnableBottomButtons() {
    engine::WaitHandle wait;
    BattlePlayer* player = currentPlayer_.get();
    const bool mayAct = twoPlayer || (player && player->playerSide() == PlayerSide::Player);
    EnableButton(defenseButton.get(), mayAct);
    EnableButton(settingsButton.get(), mayAct);
    const CreatureStack* stack = currentStack.get();
    // Waiting asks for more than the right to act: the actor must be a creature, and its stack
    // must not be waiting already. A stack with isWaiting set therefore still gets the defence
    // button but not this one.
    EnableButton(waitButton.get(), mayAct && currentActor && currentActor->actorType() == BattleSceneActorType::Creature &&
                                       stack && !stack->isWaiting);
    RefreshSpecial(specialButton.get(), false, wait);
    RageButton* rage = rageButton.get();
    const BattlePlayer* hero = userPlayer_.get();
    // The test looks at the user's player, while the update below is given the player whose turn
    // it is. The update also runs on turns where mayAct is false; only Enable depends on it.
    if (rage && hero && hero->hasSpecialButton()) {
        if (mayAct) rage->Enable();
        rage->UpdatePlayer(player);
    }
    // With two players the rage button's visibility follows whoever is on turn, so it can appear
    // for one side and vanish for the other. In a battle against the computer this method leaves
    // the visibility alone.
    if (twoPlayer) {
        if (player && player->hasSpecialButton()) {
            player->RefreshSpecialButton();
            if (rage) rage->Show();
        } else if (rage) {
            rage->Hide();
        }
    }
    return wait;
}

// The counterpart of EnableBottomButtons, for the time when no decision is open. It does not
// depend on whose turn it is, and it disables the rage button without hiding it.
void BattleScene::DisableBottomButtons() {
    engine::WaitHandle ignored;
    RefreshSpecial(specialButton.get(), true, ignored);
    EnableButton(defenseButton.get(), false);
    EnableButton(settingsButton.get(), false);
    EnableButton(waitButton.get(), false);
    if (RageButton* rage = rageButton.get()) rage->Disable();
}

// Glyphs are switched through their opacity, so their objects stay as they are and can be shown
// again at once.
void BattleScene::ShowGamepadIcon(bool show) {
    const float opacity = show ? 1.0f : 0.0f;
    if (ActionButton* special = specialButton.get()) SetGlyphOpacity(special->gamepadIcon.get(), opacity);
    SetGlyphOpacity(waitButton.get(), opacity);
    SetGlyphOpacity(defenseButton.get(), opacity);
    SetGlyphOpacity(settingsButton.get(), opacity);
    const BattlePlayer* player = currentPlayer_.get();
    if (RageButton* rage = rageButton.get())
        SetGlyphOpacity(rage->gamepadIcon.get(), show && player && player->hasSpecialButton() ? 1.0f : 0.0f);
}

// The top button groups change depth together with the cursor: TopButtonsCursorZ while it shows,
// TopButtonsZ afterwards. Without a cursor in the scene the groups keep their depth.
void BattleScene::ShowSettingsGamepadCursor(bool show) {
    BattleSettingsGamepadCursor* cursor = gamepadSettingsCursor_.get();
    if (!cursor) return;
    cursor->Show(show);
    const float z = show ? TopButtonsCursorZ : TopButtonsZ;
    SetDepth(rightTopButtons.get(), z);
    SetDepth(leftTopButtons.get(), z);
}

void BattleScene::OnButtonSettingsTap() {
    SettingsPopup* settings = SettingsPopup::Create(PopupZ);
    if (!settings) return;
    settings->disableDifficulty = true;
    // The callback holds a Ref rather than a bare pointer and checks it when called, because the
    // popup may still be open after the scene is gone; in that case the choice does nothing.
    settings->onMainMenu = [self = engine::Ref<BattleScene>(this)] {
        if (BattleScene* battle = self.get()) battle->LeaveToMainMenu();
    };
}

// Leaving counts only while the battle is running; once either end flag is set the call is
// ignored, so the battle is not ended twice.
void BattleScene::LeaveToMainMenu() {
    if (battleEnded_ || ended_) return;
    engine::Log::Info("battle: left for the main menu");
    // The battle's own exit (its rules for leaving, its exit and return hooks), then the main menu.
    sceneToReturn = std::string(MainMenuScene);
    // The scene to return to is stored before this call, so whatever the ending starts finds it
    // already set.
    EndBattle(cpuPlayer(), true);
}

// Unlike the cards and the information popup, the dialogue box is handed back still switched off;
// the caller has to switch it on.
ChatBase* BattleScene::OpenChat() { return CopyWindow<ChatBase>(chatPrototype, "dialogue box"); }

// Shared by the short and the full card. The creature is checked before anything is copied, and
// the card is filled before it is switched on, so it never appears empty.
VoTech::UnitInfoShortPopup* BattleScene::ShowUnitCard(const engine::Template& prototype,
                                                      const GameData::CreatureMetadata* creature, CreatureStack* stack) {
    if (!creature) return nullptr;
    auto* card = CopyWindow<VoTech::UnitInfoShortPopup>(prototype, "creature card");
    if (!card) return nullptr;
    card->SetCreature(creature, stack);
    card->object()->SetActive(true);
    return card;
}

VoTech::UnitInfoShortPopup* BattleScene::ShowUnitInfo(const GameData::CreatureMetadata* creature, CreatureStack* stack) {
    return ShowUnitCard(unitInfoPopupPrototype, creature, stack);
}

VoTech::UnitInfoFullPopup* BattleScene::ShowUnitInfoFull(const GameData::CreatureMetadata* creature, CreatureStack* stack) {
    // The full card is a kind of short card, so the same path builds it; the cast gives null when
    // the template holds another kind.
    return dynamic_cast<VoTech::UnitInfoFullPopup*>(ShowUnitCard(unitInfoFullPopupPrototype, creature, stack));
}

VoTech::InfoPopup* BattleScene::ShowInfo(const std::string& title, const std::string& text,
                                         std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                         const std::string& iconSprite) {
    auto* popup = CopyWindow<VoTech::InfoPopup>(infoPopupPrototype, "information popup");
    if (!popup) return nullptr;
    popup->title = title;
    popup->description = text;
    // The popup takes over the caller's share of the bundle, which keeps the sprites loaded while
    // it needs them.
    popup->iconSpriteBundle = std::move(iconSpriteBundle);
    popup->iconSprite = iconSprite;
    popup->object()->SetActive(true);
    return popup;
}

// Common end of all the tutorial bubble methods. Only x and y of the position are used; the depth
// is zMagical + 10, so the callers here, which pass 0, get a bubble at depth 10. A scene without
// the template gets null with no log entry, while a template without the bubble component is
// logged.
BattleTutorialMessage* BattleScene::ShowTutorialMessageLocalized(const engine::Template& prototype, engine::Vec3 position,
                                                                 const BattleTutorialMessageData& data,
                                                                 engine::Transform* follow, float zMagical) {
    if (prototype.empty()) return nullptr;
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, {position.x, position.y, zMagical + 10});
    if (!copy) return nullptr;
    auto* bubble = copy->GetComponent<BattleTutorialMessage>();
    if (!bubble) {
        engine::Log::Error("battle: the tutorial bubble template makes no bubble");
        engine::Destroy(copy);
        return nullptr;
    }
    // The text goes in before the bubble is switched on, so it never shows the template's own.
    bubble->SetLocalizedText(data);
    engine::Log::Info("battle: tutorial bubble " + data.baseId);
    copy->SetActive(true);
    if (follow) copy->SetParent(follow->object());
    return bubble;
}

// Null means the bubble stays where it was placed: following was not asked for, there is no tile,
// or no stack stands on it.
engine::Transform* BattleScene::FollowOf(FieldTile* tile, bool follow) {
    CreatureStack* stack = follow && tile ? tile->creature.get() : nullptr;
    return stack ? &stack->transform() : nullptr;
}

// Finds where a bubble belongs in the interface camera's world, going through screen coordinates
// because the board is drawn by another camera. No value means the tile or a camera is missing.
std::optional<engine::Vec3> BattleScene::TutorialMessagePosition(FieldTile* tile) const {
    const engine::Camera* world = worldCamera_.get();
    const engine::Camera* ui = uiCamera_.get();
    if (!tile || !world || !ui) return std::nullopt;
    const CreatureStack* stack = tile->creature.get();
    const Creature* creature = stack ? stack->creature() : nullptr;
    // The height is added in the board's world, before projection: a creature with visualHeight
    // 120 gives 130, an empty tile 50.
    const float height = creature ? creature->visualHeight + BubbleAboveCreature : BubbleTileHeight;
    const engine::Vec3 at = tile->transform().position();
    engine::Vec3 point = ui->ScreenToWorldPoint(world->WorldToScreenPoint({at.x, at.y + height, at.z}));
    const float centre = ui->transform().position().x;
    const float half = ui->aspect() * ui->orthographicSize();
    // Keeps the bubble inside the view sideways. With centre 0 and half 600, a point at x = -550
    // would reach -750, so it moves to 0 + 200 - 600 = -400; a point at 550 moves to 400. The y
    // value is not limited.
    if (point.x - BubbleHalfWidth < centre - half) point.x = centre + BubbleHalfWidth - half;
    else if (point.x + BubbleHalfWidth > centre + half) point.x = centre + half - BubbleHalfWidth;
    return point;
}

BattleTutorialMessage* BattleScene::ShowTutorialMessageLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                                 bool follow) {
    const std::optional<engine::Vec3> at = TutorialMessagePosition(tile);
    if (!at) return nullptr;
    return ShowTutorialMessageLocalized(tutorialMessagePrototype, *at, data, FollowOf(tile, follow), 0);
}

BattleTutorialMessage* BattleScene::ShowTutorialMessageArrowLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                                      bool follow) {
    // The arrow bubble places itself from the tile's world position with both cameras.
    if (!tile) return nullptr;
    const engine::Vec3 at = tile->transform().position();
    BattleTutorialMessage* bubble =
        ShowTutorialMessageLocalized(tutorialMessageArrowPrototype, at, data, FollowOf(tile, follow), 0);
    // Runs after the bubble exists, since the position passed above is the tile's raw board
    // position. A bubble of another kind keeps that position.
    if (auto* arrow = dynamic_cast<BattleTutorialMessageArrow*>(bubble)) arrow->SetupPosition(at, worldCamera_.get(), uiCamera_.get());
    return bubble;
}

// Places the bubble exactly on the tile's projected point, without the added height or the
// sideways limit of TutorialMessagePosition. The wait and centre variants differ only in the
// template they pass.
BattleTutorialMessage* BattleScene::ShowTutorialMessageAtTileScreen(const engine::Template& prototype, FieldTile* tile,
                                                                    const BattleTutorialMessageData& data, bool follow) {
    const engine::Camera* world = worldCamera_.get();
    const engine::Camera* ui = uiCamera_.get();
    if (!tile || !world || !ui) return nullptr;
    const engine::Vec3 at = ui->ScreenToWorldPoint(world->WorldToScreenPoint(tile->transform().position()));
    return ShowTutorialMessageLocalized(prototype, at, data, FollowOf(tile, follow), 0);
}

BattleTutorialMessage* BattleScene::ShowTutorialMessageWaitLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                                     bool follow) {
    return ShowTutorialMessageAtTileScreen(tutorialMessageWaitPrototype, tile, data, follow);
}

BattleTutorialMessage* BattleScene::ShowTutorialMessageCenterLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                                       bool follow) {
    return ShowTutorialMessageAtTileScreen(tutorialMessageCenterPrototype, tile, data, follow);
}

}  // namespace Kestrava
