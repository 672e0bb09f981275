/*
 * Counts the levels the hero can gain, then shows a window for each in turn. Show waits for
 * running firings before every window and yields ShowOne, which uses the map's template when it
 * yields a real popup and otherwise falls back to the plain message. The template's window is left
 * to take the level itself, while the fallback applies and stores it here.
 */
#include "campaign/map/map_level_ups.h"

#include "campaign/map/map_windows.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/data/tables.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"
#include "ui/alert_popup.h"
#include "ui/popup.h"

namespace Kestrava {
namespace {

// Without a current save nothing is pending, so both callers end without a window.
std::int32_t PendingLevels() {
    GameData::Save* save = GameData::Save::Current();
    return save ? save->Player().ShouldLevelUp() : 0;
}

// The stand-in: a message, and the level taken with the first attribute of its pair once it closes.
engine::Routine ShowStandIn() {
    Tome1::GameData::Player* hero = Tome1::GameData::Player::Current();
    if (!hero) co_return;
    GameData::PlayerAttribute first{}, second{};
    if (hero->GetAttributesToLevelUp(hero->level(), first, second) == 0) {
        engine::Log::Error("map: no more attributes available for the hero's next level");
        co_return;
    }
    const std::string text = VoTech::Localization::GetMessageFormat(
        "WorldMap.LevelUp", hero->level() + 1, GameData::Tables::GetAttribute(first).GetLocalizedTitle());
    VoTech::AlertPopup* alert = VoTech::AlertPopup::Create(MapLevelUps::PopupZ, text);
    if (!alert) co_return;
    co_yield MapWindows::UntilGone(alert->object());
    // The message may have stayed up for many frames, so the player and save are looked up again.
    // The level is applied before Store so that the stored save includes it.
    if (Tome1::GameData::Player* h = Tome1::GameData::Player::Current()) {
        h->LevelUp(first, 1);
        if (GameData::Save* save = GameData::Save::Current()) save->Store();
    }
}

}  // namespace

engine::Routine MapLevelUps::ShowOne() const {
    // Counted afresh for each window: when an earlier one has used up the levels, the remaining
    // turns of Show's loop pass without showing anything.
    if (PendingLevels() <= 0) co_return;
    engine::Object* o =
        prototype_.empty() ? nullptr : engine::Engine::current().Instantiate(prototype_, engine::Vec3{0, 0, PopupZ});
    if (o && o->GetComponent<VoTech::Popup>()) {
        o->SetActive(true);
        co_yield MapWindows::UntilGone(o);
        co_return;
    }
    if (o) {
        engine::Log::Error("map: the level-up window's template holds no window; the plain one is shown");
        // The rejected instance has to go, or it would stay on the map behind the plain message.
        engine::Destroy(o);
    }
    co_yield ShowStandIn();
}

engine::Routine MapLevelUps::Show(MapLevelUps levelUps) {
    // The count is fixed here, so a window closed without taking its level is not shown again
    // endlessly: with 2 levels pending, at most 2 windows appear.
    const std::int32_t levels = PendingLevels();
    for (std::int32_t i = 0; i < levels; ++i) {
        while (levelUps.firing_ && levelUps.firing_()) co_yield engine::NextFrame{};
        co_yield levelUps.ShowOne();
    }
}

}  // namespace Kestrava
