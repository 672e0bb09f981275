// Placeholder pictures of the battle board: the hex tile with its move accents ("tile", "tile_move_middle",
// "tile_move_end"), the hover border ("plah_hover"), the pulsing target markers ("target_enemy",
// "target_enemy_half", "target_ally", "target_any", "target_infernal"), the movement outline's "dot", and
// the effect indicators' arrows ("arrow_up", "arrow_down") and attribute icons ("attr_damage",
// "attr_defense", "attr_speed", "attr_initiative"), and what stands on tiles: a "trap", a healing "flask", a
// "chest" and the same chest opened ("chest_open"). A tile is 100 × 84 pixels with 44-pixel vertical edges,
// the size of the demo board's hexes.
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> BoardAnimations();

}  // namespace Kestrava::Tools
