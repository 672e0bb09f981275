// The rage button's tap: the first campaign's hero side opens the rage popup inside the player's input
// state, which waits for the popup until a spell is picked or the popup is closed.
#include "battle/battle_scene.h"
#include "battle/input/waiting_for_player_action_state.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/creatures/spell.h"

namespace Kestrava::Tome1 {

engine::Routine BattlePlayer::ProcessSpecialButton(WaitingForPlayerActionState* state) {
    if (!state) co_return;
    engine::Object* made =
        engine::Engine::current().Instantiate(std::string(RagePopupPath), {0, 0, BattleHudPresenter::PopupZ});
    auto* popup = made ? made->GetComponent<UI::RagePopup>() : nullptr;
    if (!popup) {
        engine::Log::Error(std::string("battle: ") + RagePopupPath + " makes no rage popup");
        if (made) engine::Destroy(made);
        co_return;
    }
    popup->spells = availableSpells;
    popup->maxRage = maxRage;
    popup->currentRage = rage;
    popup->select = [state](UI::RagePopup* picked) {
        state->OnPlayerSpellSelect(picked ? picked->selectedSpell.get() : nullptr);
    };
    popup->close = [state](UI::RagePopup*) { state->OnPlayerSpecialClose(); };
    currentRagePopup = popup;
    state->Wait();

    BattleScene* battle = BattleScene::current();
    if (!battle || !battle->tutorials().tutorial) co_return;
    const engine::Ref<BattleScene> held(battle);
    held->tutorials().skipPhase = false;
    while (held && held->tutorials().tutorial &&
           held->tutorials().tutorial->ProcessPhase(*held, BattleTutorialPhase::SpecialPopupStart))
        co_yield engine::NextFrame{};
    if (!held || !held->tutorials().skipPhase) co_return;
    // The tutorial does not let the popup open: it goes away at once, and the input state, which would wait
    // for it, takes it as closed.
    if (UI::RagePopup* open = currentRagePopup.get()) {
        open->close = nullptr;
        open->select = nullptr;
        engine::Destroy(open->object());
    }
    currentRagePopup = nullptr;
    state->OnPlayerSpecialClose();
}

}  // namespace Kestrava::Tome1
