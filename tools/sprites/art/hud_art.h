// Placeholder art of the battle screen: the small round toggles ("button_little", chosen:
// "button_little_help", each with "_tap" and "_hover"), the square action buttons ("button_action" with
// "_tap" and "_disabled") with their frames ("frame_action", "_selected", "_locked"), the counter panel,
// hourglass and cooldown gauge, the ability pictures ("ability_none", "ability_locked",
// "ability_background"), the control icons ("hourglass", "shield", "flash", "magic_button", "eye",
// "speed", "help", "settings", "exit"), the rage button's frames ("frame_big", "frame_big_choose") and
// waiting overlay ("rage_waiter"), the creature card's star ("card_star"), and the gamepad cursors'
// arrow and highlight ("cursor_arrow", "cursor_pulse", "cursor_glow").
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> BattleHudAnimations();

}  // namespace Kestrava::Tools
