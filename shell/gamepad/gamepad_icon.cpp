/*
 * Shows the current pad's picture for a button and fades it in or out with the input state. The
 * final opacity is the product of two factors: one follows the input mode and the button's
 * disabled state, the other whether the icon's input layer accepts keyboard input. Start
 * subscribes to the input manager and then applies the present state; later events go through the
 * same handlers. AddCornerGlyph builds such an icon as a child of an existing button.
 */
#include "shell/gamepad/gamepad_icon.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/graphics/renderer.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/touch_layer_area.h"
#include "render/sprites/sprite.h"
#include "shell/gamepad/gamepad_manager.h"

namespace Kestrava {

namespace {

VoTech::VoInputMode IconInputMode() {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    // Without an input manager the mode is Unknown, which the callers treat as not being Gamepad.
    return input ? input->mode() : VoTech::VoInputMode::Unknown;
}

}  // namespace

void GamepadIcon::Start() {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (followInput && input) {
        modeListener_ = input->modeChanged.Listen({this, &GamepadIcon::OnInputModeChanged});
        layersListener_ = input->layersChanged.Listen({this, &GamepadIcon::OnStateLayersChanged});
    }
    // Both handlers are called once by hand, because the listeners report only later changes. This
    // also sets up an icon that does not follow input.
    OnInputModeChanged(nullptr, VoTech::VoInputMode::Unknown, IconInputMode());
    OnStateLayersChanged(input);
}

// Looks the sprite up once and remembers even a failure, so the sprite must be on the object
// before the first call.
VoTech::VoSprite* GamepadIcon::icon() {
    if (!iconLooked_) {
        iconLooked_ = true;
        icon_ = engine::Ref<VoTech::VoSprite>(object()->GetComponent<VoTech::VoSprite>());
    }
    return icon_.get();
}

// Also looked up only once, so spriteButton has to be set before the first call.
VoTech::VoSprite* GamepadIcon::iconButton() {
    if (!iconButtonLooked_) {
        iconButtonLooked_ = true;
        if (VoTech::VoSpriteButton* b = spriteButton.get())
            iconButton_ = engine::Ref<VoTech::VoSprite>(b->object()->GetComponent<VoTech::VoSprite>());
    }
    return iconButton_.get();
}

// A layer, once found, is kept; while there is none, each call searches again. An enclosing touch
// area wins over the ground layer.
VoTech::VoInputLayer* GamepadIcon::Layer() {
    if (!layer_) {
        if (VoTech::TouchLayerArea* area = VoTech::TouchLayerArea::FindLayer(this))
            layer_ = VoTech::VoInputLayerRef(area->Layer());
        else if (VoTech::VoInputManager* input = VoTech::VoInputManager::current())
            layer_ = VoTech::VoInputLayerRef(input->groundLayer());
    }
    return layer_.get();
}

// An icon without a button counts as enabled.
bool GamepadIcon::ButtonDisabled() const {
    const VoTech::VoSpriteButton* b = spriteButton.get();
    return b && b->state() == VoTech::VoButtonState::Disabled;
}

void GamepadIcon::PlayGlyph() {
    VoTech::VoSprite* sprite = icon();
    if (!sprite) return;
    GamepadManager* manager = GamepadManager::current();
    const Gamepad* pad = manager ? manager->currentGamepad() : nullptr;
    const auto name = pad ? pad->GetButtonSprite(gamepadButton_) : std::nullopt;
    // Set before Play so the glyph's bundle is known by then; a path already on the sprite is
    // kept.
    if (name && sprite->spriteBundlePath.empty()) sprite->spriteBundlePath = std::string(GlyphBundlePath);
    sprite->Play(name.value_or(std::string()));
}

void GamepadIcon::SetGamepadButton(GamepadButton button) {
    gamepadButton_ = button;
    // In other modes only the button is recorded, and OnInputModeChanged plays its glyph when the
    // pad takes over.
    if (IconInputMode() == VoTech::VoInputMode::Gamepad) PlayGlyph();
}

void GamepadIcon::SetOpacity(float value, bool force) {
    opacity_ = std::clamp(value, 0.0f, 1.0f);
    // The zero is stored, so enabling the button does not bring the requested value back by
    // itself; OnSpriteButtonStateChanged works it out anew.
    if (!force && ButtonDisabled()) opacity_ = 0;
    RecalculateOpacity();
}

// Kept apart from opacity_ so that a covered layer can hide the icon without losing its value: 1
// times 0 hides it, and when the layer returns 1 times 1 shows it again.
void GamepadIcon::SetOpacityLayer(float value) {
    opacityLayer_ = std::clamp(value, 0.0f, 1.0f);
    RecalculateOpacity();
}

void GamepadIcon::RecalculateOpacity() {
    if (VoTech::VoSprite* sprite = icon()) sprite->SetOpacity(opacity_ * opacityLayer_);
}

void GamepadIcon::OnInputModeChanged(VoTech::VoInputManager* /*manager*/, VoTech::VoInputMode /*from*/,
                                     VoTech::VoInputMode to) {
    if (!icon() || isLock) return;
    const bool gamepad = to == VoTech::VoInputMode::Gamepad;
    // The pad's picture of the button, as the mode comes.
    if (gamepad) PlayGlyph();
    float target = 0;
    if (showAlways || (gamepad && !ButtonDisabled())) target = gamepad ? 1.0f : 0.0f;
    SetOpacity(target, false);
    VoTech::VoSprite* own = iconButton();
    // The button's own picture gives way to the glyph. If both were the same sprite, this would
    // undo the opacity just set, hence the comparison with icon().
    if (own && own != icon() && hiddenIconButton) own->SetOpacity(gamepad ? 0.0f : 1.0f);
}

// A locked icon still follows the layers, since isLock is not tested here. Without a manager the
// icon is hidden.
void GamepadIcon::OnStateLayersChanged(VoTech::VoInputManager* manager) {
    const bool accepts = manager && manager->CheckAcceptsKeyboardInput(Layer());
    SetOpacityLayer(accepts ? 1.0f : 0.0f);
}

void GamepadIcon::OnSpriteButtonStateChanged(VoTech::VoSpriteButton* /*button*/, VoTech::VoButtonState from,
                                             VoTech::VoButtonState to) {
    if (isLock) return;
    // Only entering or leaving Disabled matters; a change between two enabled states is ignored.
    if ((from == VoTech::VoButtonState::Disabled) != (to == VoTech::VoButtonState::Disabled))
        OnInputModeChanged(nullptr, VoTech::VoInputMode::Unknown, IconInputMode());
}

void GamepadIcon::OnHardwareChanged(VoTech::VoInputManager* /*manager*/, const std::string& /*fromGuid*/,
                                    const std::string& /*toGuid*/) {
    // Another pad may have a different glyph for the same button, so it is played again whatever
    // the mode or lock.
    PlayGlyph();
}

GamepadIcon* AddCornerGlyph(VoTech::VoSpriteButton& button, GamepadButton padButton, std::string_view name,
                            float scale) {
    engine::Object* owner = button.object();
    const engine::Renderer* picture = owner->GetComponent<engine::Renderer>();
    const engine::Vec3 half = picture ? picture->bounds().extents : engine::Vec3{24, 24, 0};
    const engine::Vec3 ownerScale = owner->transform().worldScale();
    engine::Object* glyph = engine::Object::Create(std::string(name), owner);
    glyph->SetLayer(owner->layer());
    // Half the picture's size is divided by the owner's world scale, because the child's position
    // is scaled by it again: a half width of 48 at scale 2 gives a local 24. A zero scale skips
    // the division. The offset is from the owner's origin, so it meets the corner when the picture
    // is centred there.
    glyph->transform().SetLocalPosition(
        {ownerScale.x != 0 ? half.x / ownerScale.x : half.x, ownerScale.y != 0 ? half.y / ownerScale.y : half.y, -2});
    glyph->transform().SetLocalScale({scale, scale, 1});
    // The sprite is added before the icon is used, because SetGamepadButton may already trigger
    // its one-time lookup.
    glyph->AddComponent<VoTech::VoSprite>();
    auto* icon = glyph->AddComponent<GamepadIcon>();
    icon->spriteButton = engine::Ref<VoTech::VoSpriteButton>(&button);
    icon->followInput = true;
    icon->SetGamepadButton(padButton);
    return icon;
}

}  // namespace Kestrava
