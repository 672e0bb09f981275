/*
 * Fits the items tutorial into the first campaign's hero and items windows. Each window looks the
 * tutorial up through the current map's script when it starts or opens and asks it for a step; an
 * empty routine means there is none, and the window behaves as the general one.
 */
#include "campaign/story/tome1_hero_windows.h"

#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/story/tome1_world_map_script.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"

namespace Kestrava::Tome1::UI {

// Null without a map, and also when the map's script is of another class, since the cast then
// fails.
ItemsTutorial* CurrentItemsTutorial() {
    const Kestrava::WorldMap* map = Kestrava::WorldMap::current();
    auto* script = map ? dynamic_cast<Tome1::WorldMapScript*>(map->script.get()) : nullptr;
    return script ? &script->itemsTutorial() : nullptr;
}

// The general start runs exactly once on either path: at once when there is no step, otherwise at
// the end of TutorialThenStart.
void HeroPopup::StartLogic() {
    ItemsTutorial* tutorial = CurrentItemsTutorial();
    engine::Routine step = tutorial ? tutorial->HeroStep(*this) : engine::Routine{};
    if (!step) {
        Kestrava::HeroPopup::StartLogic();
        return;
    }
    StartRoutine(TutorialThenStart(std::move(step)), "ItemsTutorial");
}

// The general start waits for the step to finish; if the routine is stopped during the step, it
// does not run.
engine::Routine HeroPopup::TutorialThenStart(engine::Routine step) {
    co_yield std::move(step);
    Kestrava::HeroPopup::StartLogic();
}

// Slots whose handle is empty are left out, so the list may be shorter than slots().
std::vector<std::pair<Kestrava::GameData::PlayerItemSlot, VoTech::VoButtonBase*>> HeroPopup::slotButtons() {
    std::vector<std::pair<Kestrava::GameData::PlayerItemSlot, VoTech::VoButtonBase*>> out;
    for (const engine::Ref<HeroPopupSlot>& slot : slots())
        if (slot) out.emplace_back(slot->slot, slot->button.get());
    return out;
}

void StartItemsStep(Kestrava::HeroItemsPopup& window, ItemsScreen& screen) {
    ItemsTutorial* tutorial = CurrentItemsTutorial();
    if (engine::Routine step = tutorial ? tutorial->ItemsStep(screen) : engine::Routine{})
        window.StartRoutine(std::move(step), "ItemsTutorial");
}

// At most the row that is the window's accepted one is marked so, by comparing pointers; rows
// already gone are skipped.
std::vector<ItemsScreen::Row> TutorialRows(const Kestrava::HeroItemsPopup& window) {
    std::vector<ItemsScreen::Row> out;
    for (const engine::Ref<HeroItemsPopupItem>& row : window.rows())
        if (row)
            out.push_back(
                {row->isNew, row.get() == window.acceptedRow(), row->itemButton, row->iconButton, row->sellButton});
    return out;
}

}  // namespace Kestrava::Tome1::UI
