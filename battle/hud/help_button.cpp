/*
 * Holds two sets of four state animations and swaps the whole set when the selection changes.
 * Awake and SetSelected both hand their set to ConfigureState, which stores it and replays the
 * state on show, so a toggle is seen at once instead of at the next change of state.
 */
#include "battle/hud/help_button.h"

#include "engine/core/object.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

const HelpButton::SpriteSet& HelpButton::normalSprites() {
    static const SpriteSet sprites{"button_little", "button_little_tap", "button_little", "button_little_hover"};
    return sprites;
}

const HelpButton::SpriteSet& HelpButton::selectedSprites() {
    static const SpriteSet sprites{"button_little_help", "button_little_help_tap", "button_little_help",
                                   "button_little_help_hover"};
    return sprites;
}

void HelpButton::Awake() {
    VoSpriteButton::Awake();
    ConfigureState(normalSprites());
}

void HelpButton::SetSelected(bool value) {
    if (value == isSelected_) return;
    isSelected_ = value;
    ConfigureState(value ? selectedSprites() : normalSprites());
}

void HelpButton::ConfigureState(const SpriteSet& sprites) {
    NormalState = sprites[0];
    PressedState = sprites[1];
    DisabledState = sprites[2];
    HoverState = sprites[3];
    const VoTech::VoButtonState shown = state();
    // Unknown has no entry in the set, so the four fields are stored and nothing is played.
    if (shown == VoTech::VoButtonState::Unknown) return;
    VoTech::VoSprite* visual = object()->GetComponent<VoTech::VoSprite>();
    if (!visual) return;
    // Normal 1, Pressed 2, Disabled 3 and Hover 4 play entries 0 to 3.
    visual->Play(sprites[static_cast<std::size_t>(shown) - 1]);
}

}  // namespace Kestrava
