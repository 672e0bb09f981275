// Placeholder pictures of the end-of-battle window, in two sizes: the layout for up to five kinds a side and
// the wider one for more. Both sheets name their pictures alike ("end_panel", "end_slot", "end_xp_back",
// "end_xp_fill", "end_badge_gold", "end_badge_heal", "end_heart_empty" and the animation "heart"), so the
// window switches between them by changing the bundle only.
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> BattleEndAnimations(bool large);

}  // namespace Kestrava::Tools
