/*
 * Plays an arena run by calling the screens' own tap handlers directly instead of sending input.
 * Frame tries the finish screen first, then a battle, then the lobby, and the first that applies
 * claims the frame. The lobby buys and starts a wave, the battle step answers its end window, and
 * started_ links the two: it is set with the start tap and cleared once a battle exists. After
 * quitting_ is set, Frame does nothing but claim frames.
 */
#include "app/arena_autoplay.h"

#include "app/autoplay_windows.h"

#include "arena/screens/arena_finish_screen.h"
#include "arena/screens/arena_screen.h"
#include "arena/screens/arena_shop_row.h"
#include "battle/battle_scene.h"
#include "battle/result/battle_end_popup.h"
#include "campaign/windows/level_up_popup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "model/saves/arena_session.h"
#include "render/buttons/vo_button_base.h"
#include "ui/unit_info_popup.h"

namespace Kestrava::App {

using Kestrava::Tome1::UI::LevelUpPopup;

bool ArenaAutoplay::Frame() {
    if (quitting_) return true;
    // Asked before the session test, so a finish screen is still served when no run is current.
    if (Finish()) return true;
    if (!Kestrava::GameData::ArenaSession::Current()) return false;
    for (VoTech::UnitInfoShortPopup* card : engine_.FindComponents<VoTech::UnitInfoShortPopup>())
        if (card->isReady()) card->Close();
    return Battle() || Lobby();
}

bool ArenaAutoplay::Lobby() {
    Kestrava::ArenaScreen* lobby = engine_.FindComponent<Kestrava::ArenaScreen>();
    if (!lobby) return false;
    for (LevelUpPopup* window : engine_.FindComponents<LevelUpPopup>())
        if (window->isReady() && !window->taken()) TakeLevel(*window);
    Kestrava::ArenaShop* shop = lobby->shop.get();
    // The countdown comes last in the test, so it runs only while the shop is shown and unlocked.
    // From 0 the first pass goes straight through; after a reset to 4 the next three frames give
    // 3, 2 and 1 and wait, and the fourth reaches 0. The start tap below keeps to the same rhythm.
    if (started_ || !lobby->isShopShown() || !shop || shop->locked || --framesToPurchase_ > 0) return true;
    framesToPurchase_ = FramesPerPurchase;
    for (const auto& held : shop->slots()) {
        Kestrava::ArenaShopItemSlot* slot = held.get();
        const VoTech::VoButtonBase* buy = slot ? slot->buyButton.get() : nullptr;
        if (buy && buy->IsEnabled) {
            slot->OnBuyTap();
            return true;
        }
    }
    if (!lobby->CheckCanStart()) return true;
    engine::Log::Info("autoplay: the arena's wave " +
                      std::to_string(Kestrava::GameData::ArenaSession::Current()->Wave() + 1) + " starts");
    started_ = true;
    lobby->OnStartTap();
    return true;
}

bool ArenaAutoplay::Battle() {
    Kestrava::BattleScene* battle = Kestrava::BattleScene::current();
    if (!battle) return false;
    started_ = false;
    Kestrava::BattleEndPopup* window =
        EndWindowToTap(*battle, windowShown_, EndWindowSeconds, engine_.time().unscaledDeltaTime);
    if (!window) return true;
    if (battle->outcome().sceneToReturn == Kestrava::BattleOutcome::MainMenuScene) {
        // The first wave lost: the run stays for another try, and this one ends.
        quitting_ = true;
        engine::Log::Info("autoplay: the arena's first wave is lost; the run ends");
        engine_.Quit();
        return true;
    }
    window->OnButtonOKTap(nullptr);
    return true;
}

bool ArenaAutoplay::Finish() {
    Kestrava::ArenaFinishScreen* finish = engine_.FindComponent<Kestrava::ArenaFinishScreen>();
    // A screen still counting claims the frame but adds no time.
    if (!finish || !finish->isCounted()) return finish != nullptr;
    finishShown_ += engine_.time().unscaledDeltaTime;
    if (finishShown_ < FinishSeconds) return true;
    quitting_ = true;
    engine::Log::Info("autoplay: the arena run is over; the run ends");
    engine_.Quit();
    return true;
}

}  // namespace Kestrava::App
