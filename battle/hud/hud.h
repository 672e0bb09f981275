// The battle screen's own interface: the action buttons, the rage button and the battle's gamepad cursors.
#pragma once

namespace Kestrava {

void RegisterBattleHudComponents();

}  // namespace Kestrava
