// Placeholder interface pictures: labelled buttons in their normal, pressed and disabled states ("<name>",
// "<name>_tap", "<name>_disabled"), icons, hex tiles of the battle field and nine-slice panels.
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace kestrava::tools {

std::vector<SheetAnimation> ButtonAnimations();
std::vector<SheetAnimation> IconAnimations();
std::vector<SheetAnimation> TileAnimations();
std::vector<SheetAnimation> PanelAnimations();

}  // namespace kestrava::tools
