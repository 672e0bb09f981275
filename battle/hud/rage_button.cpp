/*
 * Keeps shown, enabled, available and selected as separate flags, so that the battle and the
 * hero's side can change one without overwriting another. A setter stores its flag, and Refresh
 * then works out taps, overlay and frame from all four together. The counter stands apart:
 * SetValue touches only the text.
 */
#include "battle/hud/rage_button.h"

#include <string>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_icon.h"

namespace Kestrava {

void RageButton::Fields(engine::FieldSet& f) {
    VoSpriteButton::Fields(f);
    f("mainOpacityController", mainOpacityController)("counterText", counterText)("waiter", waiter)(
        "generateRageAnimation", generateRageAnimation)("frame", frame)("_gamepadIcon", gamepadIcon);
}

void RageButton::SetValue(std::int32_t value) {
    if (value == value_) return;
    value_ = value;
    if (VoTech::VoTextMesh* text = counterText.get()) text->SetText(std::to_string(value));
}

void RageButton::Show() {
    visible_ = true;
    if (VoTech::VoOpacityController* main = mainOpacityController.get()) main->SetOpacity(1);
    Refresh();
}

void RageButton::Hide() {
    visible_ = false;
    if (VoTech::VoOpacityController* main = mainOpacityController.get()) main->SetOpacity(0);
    Refresh();
}

void RageButton::Enable() {
    enabled_ = true;
    Refresh();
}

void RageButton::Disable() {
    enabled_ = false;
    Refresh();
}

void RageButton::Select() {
    if (selected_) return;
    selected_ = true;
    if (GamepadIcon* glyph = gamepadIcon.get()) glyph->SetGamepadButton(GamepadButton::Cancel);
    Refresh();
}

void RageButton::Unselect() {
    if (!selected_) return;
    if (GamepadIcon* glyph = gamepadIcon.get()) glyph->SetGamepadButton(GamepadButton::SpecialUp);
    selected_ = false;
    Refresh();
}

void RageButton::UpdatePlayer(BattlePlayer* player) {
    // No player counts as not available.
    available_ = player && player->isSpecialButtonAvailable();
    Refresh();
}

void RageButton::Refresh() {
    IsEnabled = visible_ && enabled_ && available_;
    // The overlay means "not now": enabled but unavailable gives 1, while a disabled button gives
    // 0 even if casting is impossible.
    if (VoTech::VoOpacityController* overlay = waiter.get()) overlay->SetOpacity(enabled_ && !available_ ? 1 : 0);
    // A selected button that is disabled shows the plain frame but keeps selected_, so Enable
    // brings the chosen frame back.
    if (VoTech::VoSprite* f = frame.get()) f->Play(IsEnabled && selected_ ? FrameChosenSprite : FrameSprite);
}

void RageConfigureAnimation::Play() {
    engine::Object* effect = burst.get();
    const BattleScene* battle = BattleScene::current();
    const RageButton* button = battle ? battle->hud().rageButton.get() : nullptr;
    // Without a burst, a running battle or its rage button, nothing is moved.
    if (effect && button) effect->transform().SetPosition(button->transform().position());
}

}  // namespace Kestrava
