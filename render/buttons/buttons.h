// Touch areas, buttons and their state modifiers: registering them for scene files.
#pragma once

#include "render/buttons/state_modifiers.h"
#include "render/buttons/touch_layer_area.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/buttons/vo_state_button.h"

namespace VoTech {

// Registers TouchLayerArea, VoButton, VoSpriteButton, VoStateButton and the state modifiers under their names.
void RegisterButtonComponents();

}  // namespace VoTech
