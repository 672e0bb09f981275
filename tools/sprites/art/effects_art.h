// Placeholder pictures of battle effects: the projectiles ("arrow", pointing right with its tip at the
// origin's right; "stone", a thrown rock) and the hit ("impact", a six-frame burst that fades to nothing).
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace kestrava::tools {

std::vector<SheetAnimation> EffectAnimations();

}  // namespace kestrava::tools
