// The menu navigator's walk through the toolkit's windows.
#include "shell/gamepad/popup_pad_walk.h"

#include "engine/core/object.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/popup.h"
#include "ui/popup_pad.h"

namespace Kestrava {

namespace {

// Looked up below by name among the window's objects, so renaming it in a template leaves the
// navigator without its highlight.
constexpr const char* MarkName = "PadMark";
constexpr const char* BackGlyphName = "PadBack";
constexpr float BackGlyphScale = 0.8f;

// Gives null for a null button as well as for one that is not a sprite button; Walk relies on
// both.
VoTech::VoSpriteButton* SpriteButton(VoTech::VoButtonBase* button) {
    return dynamic_cast<VoTech::VoSpriteButton*>(button);
}

void Walk(VoTech::Popup& window, const std::vector<VoTech::PopupPadButton>& buttons, VoTech::VoButtonBase* back) {
    engine::Object* o = window.object();
    // The guard also makes a second walk over the same window do nothing, since the first one left
    // its navigator there.
    if (!o || o->GetComponent<GamepadUINavigator>()) return;
    auto* navigator = o->AddComponent<GamepadUINavigator>();
    navigator->cancelButton = engine::Ref<VoTech::VoSpriteButton>(SpriteButton(back));
    if (VoTech::VoSpriteButton* backButton = SpriteButton(back))
        AddCornerGlyph(*backButton, GamepadButton::Cancel, BackGlyphName, BackGlyphScale);
    navigator->highlight = engine::Ref<engine::Object>(o->Find(MarkName));
    navigator->highlightOffset = {0, 0, -2};
    // The navigator gets the buttons in the order of the list. An entry whose button is no sprite
    // button is skipped, while an info of another kind is passed on as null.
    for (const VoTech::PopupPadButton& entry : buttons)
        if (VoTech::VoSpriteButton* button = SpriteButton(entry.button))
            navigator->AddButton(button, SpriteButton(entry.info));
}

}  // namespace

void RegisterPopupPadWalk() { VoTech::RegisterPopupPadWalk(&Walk); }

}  // namespace Kestrava
