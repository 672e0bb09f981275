/*
 * Moves the number shown on the rage button in one step at the moment it plays, while the hero's
 * actual rage is only read as the upper limit.
 */
#include "content/tome1/battle/rage_counter_animation.h"

#include <algorithm>

#include "battle/battle_scene.h"
#include "battle/hud/rage_button.h"
#include "content/tome1/battle/battle_player.h"
#include "engine/core/object.h"

namespace Kestrava::Tome1 {

void RageCounterAnimation::Fields(engine::FieldSet& f) { f("signalEvent", signalEvent)("delta", delta); }

void RageCounterAnimation::Play() {
    BattleScene* battle = BattleScene::current();
    auto* hero = battle ? dynamic_cast<BattlePlayer*>(battle->userPlayer()) : nullptr;
    RageButton* button = hero ? hero->specialButton() : nullptr;
    if (!button) return;
    // At rage 10, a counter at 8 with delta 5 shows 10, not 13. The inner max keeps the upper
    // bound at 0 or more, as std::clamp requires.
    button->SetValue(std::clamp(button->value() + delta, 0, std::max(0, hero->rage)));
}

void RageCounterAnimation::ReleaseAnimationSequence(AnimationSequence*) {
    if (destroyWhenReleased) engine::Destroy(object());
}

}  // namespace Kestrava::Tome1
