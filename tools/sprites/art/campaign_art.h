// Placeholder art of the first campaign: its creature kinds (folk in tunics and hats with their weapons,
// and wolves), and the icons of its items.
//
// Creature animations are named "<kind>_<action>" after the kind's class name in snake case ("wulf_leader"):
// "idle" and "move" loop; "attack" raises "apply" on the frame the blow lands or the arrow flies; "damaged",
// "death" and "rare" play once; "icon" is one picture for cards and army slots. Item icons are named
// "item_<name in snake case>" ("item_helm_straw_hat").
#pragma once

#include <string>
#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

// The creature kinds' animation prefixes, in atlas order.
const std::vector<std::string>& CampaignCreatureKinds();
std::vector<SheetAnimation> CampaignCreatureAnimations(const std::string& kind);

// The item names in snake case, in atlas order.
const std::vector<std::string>& CampaignItems();
std::vector<SheetAnimation> CampaignItemIcons();

}  // namespace Kestrava::Tools
