// Placeholder art of the first campaign's hero windows (bundle "Tome1Windows"): the panels of the level-up,
// army, hero and items windows; the level-up choice button; the attributes' icons ("icon_<attribute>"); the
// star rows by creature level ("star_1" .. "star_5") and the single "star"; the army's slot frames, the
// locked place and the remove mark; the hero's item-slot buttons ("button_hat", "button_sword",
// "button_belt", "button_armour", "hero_shoes_button", "hero_medal_button" and "button_glass", each with
// "_tap" and "_hover"); the experience bar; the item rows with their equipped overlay and mark; the small
// blank-faced buttons and the info, up and down buttons (each with "_tap" and "_disabled").
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> HeroWindowsAnimations();

}  // namespace Kestrava::Tools
