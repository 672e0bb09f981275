// The menu navigator's walk through the toolkit's windows.
#include "shell/gamepad/popup_pad_walk.h"

#include "engine/core/object.h"
#include "engine/graphics/renderer.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/popup.h"
#include "ui/popup_pad.h"

namespace Kestrava {

namespace {

constexpr const char* MarkName = "PadMark";
constexpr const char* BackGlyphName = "PadBack";
constexpr float BackGlyphScale = 0.8f;

VoTech::VoSpriteButton* SpriteButton(VoTech::VoButtonBase* button) {
    return dynamic_cast<VoTech::VoSpriteButton*>(button);
}

// The pad's Cancel glyph on the back button's upper right corner, in front of it.
void AddBackGlyph(VoTech::VoSpriteButton& back) {
    engine::Object* button = back.object();
    const engine::Renderer* picture = button->GetComponent<engine::Renderer>();
    const engine::Vec3 half = picture ? picture->bounds().extents : engine::Vec3{24, 24, 0};
    const engine::Vec3 scale = button->transform().worldScale();
    engine::Object* glyph = engine::Object::Create(BackGlyphName, button);
    glyph->SetLayer(button->layer());
    glyph->transform().SetLocalPosition(
        {scale.x != 0 ? half.x / scale.x : half.x, scale.y != 0 ? half.y / scale.y : half.y, -2});
    glyph->transform().SetLocalScale({BackGlyphScale, BackGlyphScale, 1});
    glyph->AddComponent<VoTech::VoSprite>();
    auto* icon = glyph->AddComponent<GamepadIcon>();
    icon->spriteButton = engine::Ref<VoTech::VoSpriteButton>(&back);
    icon->followInput = true;
    icon->SetGamepadButton(GamepadButton::Cancel);
}

void Walk(VoTech::Popup& window, const std::vector<VoTech::PopupPadButton>& buttons, VoTech::VoButtonBase* back) {
    engine::Object* o = window.object();
    if (!o || o->GetComponent<GamepadUINavigator>()) return;
    auto* navigator = o->AddComponent<GamepadUINavigator>();
    navigator->cancelButton = engine::Ref<VoTech::VoSpriteButton>(SpriteButton(back));
    if (VoTech::VoSpriteButton* backButton = SpriteButton(back)) AddBackGlyph(*backButton);
    navigator->highlight = engine::Ref<engine::Object>(o->Find(MarkName));
    navigator->highlightOffset = {0, 0, -2};
    for (const VoTech::PopupPadButton& entry : buttons)
        if (VoTech::VoSpriteButton* button = SpriteButton(entry.button))
            navigator->AddButton(button, SpriteButton(entry.info));
}

}  // namespace

void RegisterPopupPadWalk() { VoTech::RegisterPopupPadWalk(&Walk); }

}  // namespace Kestrava
