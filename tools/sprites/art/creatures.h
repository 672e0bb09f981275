// Placeholder creatures: a knight, an archer and a slime, each drawn from simple shapes in every pose its
// animations need, facing right, and a nameplate.
//
// Animations per creature (names "<kind>_<action>"): "idle" and "move" loop; "attack" raises "apply" on the
// frame the blow lands; "damaged", "death" and "rare" play once; "name" is the plate with the creature's name,
// whose origin is the middle of its top edge, to hang under the creature's feet.
#pragma once

#include <string>
#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

// The creature kinds in atlas order.
const std::vector<std::string>& CreatureKinds();
// Every animation of one kind.
std::vector<SheetAnimation> CreatureAnimations(const std::string& kind);

// The picture size and the foot point (the sprite's origin), in pixels from the lower left.
inline constexpr int kCreatureSize = 96;
inline constexpr int kCreatureFeet = 16;

}  // namespace Kestrava::Tools
