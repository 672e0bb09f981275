// What the unattended player does in the windows that both the arena and the campaign open.
#pragma once

namespace Kestrava {
class BattleEndPopup;
class BattleScene;
}  // namespace Kestrava
namespace Kestrava::Tome1::UI {
class LevelUpPopup;
}

namespace Kestrava::App {

// Takes a level-up window's first offered choice, or its continue when nothing is offered.
void TakeLevel(Kestrava::Tome1::UI::LevelUpPopup& window);

// The battle's end-of-battle window once it has stood `seconds` (counted in `shown`, which this frame's `delta`
// adds to): given once, after which `shown` stays below 0; null before and after, and while there is none.
Kestrava::BattleEndPopup* EndWindowToTap(Kestrava::BattleScene& battle, float& shown, float seconds, float delta);

}  // namespace Kestrava::App
