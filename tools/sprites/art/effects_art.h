// Placeholder pictures of battle effects: the projectiles ("arrow", pointing right with its tip at the
// origin's right; "stone", a thrown rock) and the hit ("impact", a six-frame burst that fades to nothing);
// and the parts of a stack's badge: the count plates of the two sides ("fight_units_blue", "fight_units_red"),
// the effect arrows ("arrow_green", "arrow_red", "arrow_double"), the health bar ("health_frame",
// "health_fill", "health_chunk"), the boss mark ("boss_mark"), the help mark ("help_mark") and the damage
// hint's backing and icon ("hint_backing", "hint_sword").
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> EffectAnimations();
std::vector<SheetAnimation> BadgeAnimations();
// Effect visuals: a ring at a creature's feet ("aura_green") and a star over its head that opens
// ("curse_appear", four frames) and then stays ("curse_star").
std::vector<SheetAnimation> EffectVisualAnimations();

}  // namespace Kestrava::Tools
