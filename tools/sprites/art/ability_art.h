// Placeholder art of the abilities and spells: one 72 × 72 picture each for the battle screen's special
// button, the rage popup and the help window, named "ability_<class name in snake case>" for a creature's
// support ability ("ability_call_of_the_pack") and "spell_<class name in snake case>" for a hero spell
// ("spell_fire_arrow"). Each shows the motif of what it does (a paw for a summons, a shield for a defence,
// a flame for fire ...) on a tile of that motif's colour.
#pragma once

#include <string>
#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

// The picture names, in atlas order.
const std::vector<std::string>& AbilityIconNames();
std::vector<SheetAnimation> AbilityIconAnimations();

}  // namespace Kestrava::Tools
