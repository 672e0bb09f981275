// Placeholder interface pictures: labelled buttons in their normal, pressed and disabled states ("<name>",
// "<name>_tap", "<name>_disabled"), icons, hex tiles of the battle field, nine-slice panels and the windows'
// frames, buttons and tooltip bubble.
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace kestrava::tools {

std::vector<SheetAnimation> ButtonAnimations();
std::vector<SheetAnimation> IconAnimations();
std::vector<SheetAnimation> TileAnimations();
std::vector<SheetAnimation> PanelAnimations();
// The windows' art: "popup_panel", "popup_card", "popup_icon_frame", "tooltip_bubble" and the blank-faced
// "button_yes", "button_no" and "button_more" in their three states.
std::vector<SheetAnimation> PopupAnimations();

}  // namespace kestrava::tools
