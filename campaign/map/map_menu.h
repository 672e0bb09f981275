// MapMenu: the map's two menu buttons. The hero button opens the hero window (from the map's template), the
// settings button the settings window, both in front of the map; they answer only while the map's controls
// are on, and take input exactly then.
#pragma once

#include <functional>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace VoTech {
class VoSpriteButton;
}

namespace Kestrava {

class MapMenu {
public:
    static constexpr float PopupZ = 20;

    // `controlsOn` tells whether the map's controls are on now.
    void Bind(engine::Ref<VoTech::VoSpriteButton> hero, engine::Ref<VoTech::VoSpriteButton> settings,
              engine::Template heroPopup, std::function<bool()> controlsOn);
    // The buttons take input while the controls are on.
    void SetEnabled(bool enabled) const;

    void OpenHero() const;
    void OpenSettings() const;

private:
    engine::Ref<VoTech::VoSpriteButton> hero_;
    engine::Ref<VoTech::VoSpriteButton> settings_;
    engine::Template heroPopup_;
    std::function<bool()> controlsOn_;
};

}  // namespace Kestrava
