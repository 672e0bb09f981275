/*
 * Holds the two window steps shared by both players: choosing in a level-up window and timing the
 * end-of-battle window, whose whole state lives in the caller's counter.
 */
#include "app/autoplay_windows.h"

#include "battle/battle_scene.h"
#include "battle/result/battle_end_popup.h"
#include "campaign/windows/level_up_popup.h"

namespace Kestrava::App {

void TakeLevel(Kestrava::Tome1::UI::LevelUpPopup& window) {
    for (const auto& choice : {window.ability1, window.ability2}) {
        const auto* attribute = choice.get();
        if (attribute && attribute->choice().offered) {
            window.OnAbilityTap(attribute->button());
            return;
        }
    }
    window.OnContinueTap(window.continueButton.get());
}

Kestrava::BattleEndPopup* EndWindowToTap(Kestrava::BattleScene& battle, float& shown, float seconds, float delta) {
    Kestrava::BattleEndPopup* window = battle.outcome().winPopup.get();
    if (!window) {
        shown = 0;
        return nullptr;
    }
    if (shown < 0) return nullptr;  // given already
    shown += delta;
    if (shown < seconds) return nullptr;
    // The mark lasts until a call finds no window, which sets the counter back to 0 for the next
    // battle.
    shown = -1;
    return window;
}

}  // namespace Kestrava::App
