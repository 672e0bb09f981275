// The first campaign's hero window and items window: the general ones with the items tutorial's steps (see
// items_tutorial.h). While the tutorial is under way, the hero window points at the new item's slot before its
// own start, and the items window (either layout: the hero window opens the scrolling one) at the new item's row
// once it is open; otherwise they are the general ones.
// They find the tutorial through the map's story script.
#pragma once

#include "campaign/story/items_tutorial.h"
#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/hero_popup.h"

namespace Kestrava::Tome1::UI {

// The tutorial of the map's story script, when the map's script is the first campaign's; else null.
ItemsTutorial* CurrentItemsTutorial();

class HeroPopup final : public Kestrava::HeroPopup, private HeroScreen {
protected:
    void StartLogic() override;

private:
    engine::Routine TutorialThenStart(engine::Routine step);
    VoTech::VoButtonBase* okButton() override { return Kestrava::HeroPopup::okButton.get(); }
    VoTech::VoButtonBase* armyButton() override { return Kestrava::HeroPopup::armyButton.get(); }
    std::vector<std::pair<Kestrava::GameData::PlayerItemSlot, VoTech::VoButtonBase*>> slotButtons() override;
    void SetLocked(bool locked) override { locked_ = locked; }
    void OpenItemsWindow(Kestrava::GameData::PlayerItemSlot slot) override { OpenItems(slot); }
};

// The rows as the tutorial's items step sees them.
std::vector<ItemsScreen::Row> TutorialRows(const Kestrava::HeroItemsPopup& window);
// The items step, when the tutorial is under way; started by the window at its open.
void StartItemsStep(Kestrava::HeroItemsPopup& window, ItemsScreen& screen);

// An items window of either layout (the places of its template, or every item with scrolling) with the step.
template <class Layout>
class TutorialItemsPopup final : public Layout, private ItemsScreen {
protected:
    void OnOpen() override {
        Layout::OnOpen();
        StartItemsStep(*this, *this);
    }

private:
    VoTech::VoButtonBase* okButton() override { return Layout::okButton.get(); }
    std::vector<Row> rows() override { return TutorialRows(*this); }
};

using HeroItemsPopup = TutorialItemsPopup<Kestrava::HeroItemsPopup>;
using ExtendedItemsPopup = TutorialItemsPopup<Kestrava::ExtendedItemsPopup>;

}  // namespace Kestrava::Tome1::UI
