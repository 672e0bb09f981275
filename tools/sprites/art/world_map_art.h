// Placeholder art of the first campaign's world map: the nodes' spots ("spot_common", "spot_active"), the
// road dot, the walk's target marker, the hero walking and standing, the figures that stand by the nodes with
// their rare animations, the nodes' decorations ("icon_<name>"), the tutorial arrow, the moving decorations
// (birds, clouds, fireflies, a boat) and the bars of the map's interface.
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> WorldMapAnimations();

}  // namespace Kestrava::Tools
