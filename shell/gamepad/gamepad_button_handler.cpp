/*
 * Translates pad presses into taps in two steps: Check records which button went down, and Fire or
 * FireByGamepad taps the matching sprite button and clears the record. The left/right variant
 * works from a direction instead and leaves the record alone. The remaining methods show or hide
 * the information button's picture and glyph, and give the area and position of the handler.
 */
#include "shell/gamepad/gamepad_button_handler.h"

#include "engine/core/object.h"
#include "render/sprites/sprite.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"

namespace Kestrava {

GamepadIcon* GamepadButtonHandler::InfoIcon() const {
    const VoTech::VoSpriteButton* info = infoButton.get();
    return info ? info->object()->GetComponentInChildren<GamepadIcon>(true) : nullptr;
}

void GamepadButtonHandler::Initialize(VoTech::VoSpriteButton* newButton, VoTech::VoSpriteButton* newInfoButton,
                                      engine::Rect newArea) {
    // Each value is filled only while unset, so a second call cannot replace a button or an area
    // that is already there.
    if (!button) button = engine::Ref<VoTech::VoSpriteButton>(newButton);
    if (!hasArea()) area = newArea;
    if (!infoButton) infoButton = engine::Ref<VoTech::VoSpriteButton>(newInfoButton);
    // Locking stops the glyph from reacting to input mode and button state changes, which would
    // overwrite the opacity set by ShowGamepadInfoButton. It follows the assignment above because
    // InfoIcon searches under infoButton.
    if (GamepadIcon* icon = InfoIcon()) icon->isLock = true;
}

bool GamepadButtonHandler::Check(const VoTech::VoInputLayer* layer, std::int32_t gamepadIndex) {
    GamepadManager* manager = GamepadManager::current();
    if (!manager) return false;
    const Gamepad* pad = gamepadIndex < 0 ? manager->currentGamepad() : manager->GetGamepad(gamepadIndex);
    if (!pad) return false;
    // The order is the priority: if Act and Cancel go down in the same frame, Act is latched and
    // Cancel is dropped.
    if (pad->GetButtonDown(GamepadButton::Act, layer)) {
        appliedButton_ = GamepadButton::Act;
    } else if (pad->GetButtonDown(GamepadButton::Cancel, layer)) {
        appliedButton_ = GamepadButton::Cancel;
    } else if (infoButton && pad->GetButtonDown(GamepadButton::SpecialUp, layer)) {
        // Without an information button SpecialUp is not claimed, and Check reports false for it.
        appliedButton_ = GamepadButton::SpecialUp;
    } else {
        // A miss leaves an earlier latch in place, so Fire belongs after a Check that returned
        // true.
        return false;
    }
    return true;
}

// A latched Cancel taps nothing here but is still cleared.
void GamepadButtonHandler::Fire(std::int32_t /*directional*/) {
    if (appliedButton_ == GamepadButton::Act) {
        if (VoTech::VoSpriteButton* b = button.get()) b->Tap();
    } else if (appliedButton_ == GamepadButton::SpecialUp) {
        if (VoTech::VoSpriteButton* b = infoButton.get()) b->Tap();
    }
    appliedButton_ = GamepadButton::None;
}

// Picture and glyph are set separately. With show, the glyph replaces the picture in any mode;
// without it the glyph is hidden, and the picture is visible only outside Gamepad mode.
void GamepadButtonHandler::ShowGamepadInfoButton(bool show, VoTech::VoInputMode mode) {
    VoTech::VoSpriteButton* info = infoButton.get();
    if (!info) return;
    if (auto* sprite = info->object()->GetComponent<VoTech::VoSprite>())
        sprite->SetOpacity(mode == VoTech::VoInputMode::Gamepad || show ? 0.0f : 1.0f);
    if (GamepadIcon* icon = InfoIcon()) icon->SetOpacity(show ? 1.0f : 0.0f, false);
}

void GamepadButtonHandler::HideInfoButton() {
    VoTech::VoSpriteButton* info = infoButton.get();
    if (!info) return;
    if (auto* sprite = info->object()->GetComponent<VoTech::VoSprite>()) sprite->SetOpacity(0);
    if (GamepadIcon* icon = InfoIcon()) icon->SetOpacity(0, false);
}

// Falls back from the set area to the button's sprite area, then to an empty rectangle.
engine::Rect GamepadButtonHandler::GetArea() const {
    if (hasArea()) return area;
    const VoTech::VoSpriteButton* b = button.get();
    const auto* sprite = b ? b->object()->GetComponent<VoTech::VoSprite>() : nullptr;
    return sprite ? sprite->GetSpriteArea() : engine::Rect{0, 0, 0, 0};
}

engine::Vec3 GamepadButtonHandler::GetLocalPosition() const {
    if (!hasArea()) return {0, 0, -1};
    // The centre of the area: x 10, y 20, width 100 and height 40 give (60, 40, -1). The sprite's
    // area is not used as a fallback here, unlike in GetArea.
    return {area.x + area.width / 2, area.y + area.height / 2, -1};
}

void Gamepad2PButtonHandler::FireByGamepad(std::int32_t /*directional*/, std::int32_t gamepadIndex) {
    // Written before the tap so that the button's handlers can read which pad pressed it. The
    // information button does not get the index.
    if (VoTech::VoSpriteButton* b = button.get()) b->Index = gamepadIndex;
    if (appliedButton_ == GamepadButton::Act) {
        if (VoTech::VoSpriteButton* b = button.get()) b->Tap();
    } else if (appliedButton_ == GamepadButton::Cancel) {
        if (VoTech::VoSpriteButton* b = button.get()) b->Cancel();
    } else if (appliedButton_ == GamepadButton::SpecialUp) {
        if (VoTech::VoSpriteButton* b = infoButton.get()) b->Tap();
    }
    appliedButton_ = GamepadButton::None;
}

// Directions other than left and right are refused, as is an arrow that is missing or not
// interactable.
bool GamepadSwitchLeftRight::CheckDirectional(std::int32_t directional) {
    if (directional == Right) return right && right->isInteractable();
    if (directional == Left) return left && left->isInteractable();
    return false;
}

// Does not ask isInteractable again; that test is made in CheckDirectional.
void GamepadSwitchLeftRight::Fire(std::int32_t directional) {
    if (directional == Right) {
        if (VoTech::VoSpriteButton* b = right.get()) b->Tap();
    } else if (directional == Left) {
        if (VoTech::VoSpriteButton* b = left.get()) b->Tap();
    }
}

}  // namespace Kestrava
