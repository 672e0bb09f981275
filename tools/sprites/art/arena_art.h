// Placeholder art of the arena's screens: the back of a lobby card before it turns over ("card_back": two
// crossed swords over a shield on red cloth), the lobby's fight and leave buttons ("button", "button_tap",
// "button_disabled", a stone plate that greys out while it cannot be used) and the finish screen's medallion
// round the rank's creature ("medal").
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> ArenaAnimations();

}  // namespace Kestrava::Tools
