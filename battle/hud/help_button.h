// HelpButton: the small toggle button of the battle screen (help, eye and speed). It is a sprite button whose
// look says whether its mode is on: the plain set of state animations while off, the "help" set while on.
#pragma once

#include <array>
#include <string>

#include "render/buttons/vo_sprite_button.h"

namespace Kestrava {

class HelpButton final : public VoTech::VoSpriteButton {
public:
    // The animations of the states Normal, Pressed, Disabled and Hover, in that order.
    using SpriteSet = std::array<std::string, 4>;
    static const SpriteSet& normalSprites();
    static const SpriteSet& selectedSprites();

    // The sprite button's own set-up, then the normal set.
    void Awake() override;

    bool isSelected() const { return isSelected_; }
    // A new value applies its set at once; the present value changes nothing.
    void SetSelected(bool value);

    // Takes the four animations as the state animations and, once the button shows a state, plays that
    // state's entry at once.
    void ConfigureState(const SpriteSet& sprites);

private:
    bool isSelected_ = false;
};

}  // namespace Kestrava
