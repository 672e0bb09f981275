/*
 * Offers each frame to the arena player, then to the campaign player, and times a lone battle's
 * end window only when both decline. The constructor and destructor switch the same shared flag
 * that AutoplayBattles sets, so whichever ran last decides.
 */
#include "app/autoplay.h"

#include "battle/battle_hand_over.h"
#include "battle/battle_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Kestrava::App {

void AutoplayBattles(bool on) { Kestrava::BattleHandOver::autoplay() = on; }

Autoplay::Autoplay(engine::Engine& engine, engine::Input& input)
    : engine_(engine), arena_(engine), campaign_(engine, input) {
    Kestrava::BattleHandOver::autoplay() = true;
}

Autoplay::~Autoplay() { Kestrava::BattleHandOver::autoplay() = false; }

void Autoplay::Frame() {
    if (quitting_ || arena_.Frame() || campaign_.Frame()) return;
    Kestrava::BattleScene* battle = Kestrava::BattleScene::current();
    if (!battle || !battle->outcome().winPopup.get()) {
        windowShown_ = 0;
        return;
    }
    windowShown_ += engine_.time().unscaledDeltaTime;
    if (windowShown_ < EndWindowSeconds) return;
    quitting_ = true;
    engine::Log::Info("autoplay: the battle is over; the run ends");
    engine_.Quit();
}

}  // namespace Kestrava::App
