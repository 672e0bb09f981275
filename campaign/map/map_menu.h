// MapMenu: the map's two menu buttons. The hero button opens the hero window (from the map's template), the
// settings button the settings window, both in front of the map; they answer only while the map's controls
// are on, and take input exactly then. On the pad, Special stands for the hero button and Start for the
// settings button, each with its glyph on the button's corner in the pad's mode.
#pragma once

#include <functional>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "shell/gamepad/gamepad.h"

namespace VoTech {
class VoInputLayer;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class MapMenu {
public:
    static constexpr float PopupZ = 20;
    static constexpr GamepadButton HeroPadButton = GamepadButton::Special;
    static constexpr GamepadButton SettingsPadButton = GamepadButton::Start;

    // `controlsOn` tells whether the map's controls are on now.
    void Bind(engine::Ref<VoTech::VoSpriteButton> hero, engine::Ref<VoTech::VoSpriteButton> settings,
              engine::Template heroPopup, std::function<bool()> controlsOn);
    // The buttons take input while the controls are on.
    void SetEnabled(bool enabled) const;

    void OpenHero() const;
    void OpenSettings() const;
    // A press of a button's pad button on the layer does what its tap does; true when one went down.
    bool ReadPad(const Gamepad& pad, const VoTech::VoInputLayer* layer) const;

private:
    engine::Ref<VoTech::VoSpriteButton> hero_;
    engine::Ref<VoTech::VoSpriteButton> settings_;
    engine::Template heroPopup_;
    std::function<bool()> controlsOn_;
};

}  // namespace Kestrava
