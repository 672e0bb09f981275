/*
 * Runs the three steps as routines that each switch controls off, show an arrow, poll the target
 * button once a frame until it fires, then close the arrow and switch the controls back on. They
 * are linked by underWay_: the map step sets it, the hero and items steps return empty routines
 * without it, and Finish clears it. Buttons and arrows are held as Refs across frames, because a
 * window may go while a step waits.
 */
#include "campaign/story/items_tutorial.h"

#include "battle/tutorial/battle_tutorial.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "render/buttons/vo_button_base.h"
#include "ui/popup.h"

namespace Kestrava {

namespace {

void SetInput(VoTech::VoButtonBase* button, bool on) {
    if (button) button->ShouldReceiveInput = on;
}

// A button that has gone counts as not fired, so the waiting loops must also test the Ref itself
// or they would never end.
bool Fired(const engine::Ref<VoTech::VoButtonBase>& button) { return button && button->fireAction; }

void CloseArrow(engine::Object* arrow) {
    if (!arrow) return;
    if (auto* message = arrow->GetComponent<BattleTutorialMessageArrow>()) message->Close();
    else engine::Destroy(arrow);
}

}  // namespace

// Looser than ItemToPoint: a new item that is already worn makes this true, and HeroStep then ends
// the tutorial for want of a target.
bool ItemsTutorial::Due(GameData::Save& save) {
    if (save.Progress().disableTutorial || save.Progress().completedTutorials.Contains(Id)) return false;
    for (const auto& item : save.Player().Items())
        if (item && item->IsNew) return true;
    return false;
}

const GameData::PlayerItem* ItemsTutorial::ItemToPoint(const GameData::Player& hero) {
    for (const auto& item : hero.Items()) {
        if (!item || !item->IsNew || !item->Item) continue;
        // Compares the Item and not the hero's entry, so a new entry sharing the worn Item is
        // passed over too.
        if (hero.GetEquippedItem(item->Item->slot) == item->Item) continue;
        return item.get();
    }
    return nullptr;
}

// May return null, which callers accept: their Ref is empty, CloseArrow ignores it, and the step
// still waits for the tap without an arrow.
engine::Object* ItemsTutorial::ShowArrow(VoTech::VoButtonBase* at, std::string_view message, bool parent) {
    if (!at || arrow_.empty()) return nullptr;
    const engine::Vec3 p = at->transform().position();
    engine::Object* made =
        engine::Engine::current().Instantiate(arrow_, {p.x, p.y, p.z - 5}, parent ? at->object() : nullptr);
    auto* arrow = made ? made->GetComponent<BattleTutorialMessageArrow>() : nullptr;
    if (!arrow) {
        engine::Log::Error("items tutorial: the arrow template makes no arrow");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    arrow->SetLocalizedText(BattleTutorialLogic::GetMessage(message));
    // The side follows the sign of the button's position: at x = 300, y = -200 both SetRight and
    // SetDown get true, and at exactly 0 both get false.
    arrow->SetRight(p.x > 0);
    arrow->SetDown(p.y < 0);
    return made;
}

// The state is cleared even without a save. With `store` false the id is added in memory only, and
// writing it is left to a later Store.
void ItemsTutorial::Finish(GameData::Save* save, bool store) {
    underWay_ = false;
    if (!save) return;
    save->Progress().completedTutorials.Add(Id);
    if (store) save->Store();
}

engine::Routine ItemsTutorial::MapStep(VoTech::VoButtonBase* heroButton, std::function<void(bool)> enableMapControls,
                                       std::function<void()> openHeroWindow) {
    GameData::Save* save = GameData::Save::Current();
    if (!save || !Due(*save) || !heroButton) return {};
    // The lambda captures nothing and takes everything as parameters, since those live in the
    // coroutine's frame while captures would die with the temporary lambda. `self` is a reference,
    // so the tutorial object must outlive the routine.
    return [](ItemsTutorial& self, engine::Ref<VoTech::VoButtonBase> button, std::function<void(bool)> enable,
              std::function<void()> open) -> engine::Routine {
        self.underWay_ = true;
        enable(false);
        engine::Ref<engine::Object> arrow(self.ShowArrow(button.get(), MapMessage, true));
        // Read after enable(false), so that the button goes back to the state the map's switch
        // left it in, and enable(true) later restores all the controls together.
        const bool before = button->ShouldReceiveInput;
        SetInput(button.get(), true);
        while (button && !Fired(button)) co_yield engine::NextFrame{};
        SetInput(button.get(), before);
        CloseArrow(arrow.get());
        if (button) open();
        // The frame lets the window just opened be counted. Were the count still 0, the loop would
        // end at once and give the map its controls back behind the window.
        co_yield engine::NextFrame{};
        while (VoTech::Popup::popupsCount() > 0) co_yield engine::NextFrame{};
        enable(true);
    }(*this, engine::Ref<VoTech::VoButtonBase>(heroButton), std::move(enableMapControls), std::move(openHeroWindow));
}

engine::Routine ItemsTutorial::HeroStep(HeroScreen& screen) {
    if (!underWay_) return {};
    GameData::Save* save = GameData::Save::Current();
    const GameData::PlayerItem* item = save ? ItemToPoint(save->Player()) : nullptr;
    if (!item) {
        Finish(save, false);
        return {};
    }
    // The slot is copied out so that the routine need not keep a pointer into the hero's items
    // across frames.
    const GameData::PlayerItemSlot slot = item->Item->slot;
    return [](ItemsTutorial& self, HeroScreen& window, GameData::PlayerItemSlot kindOf) -> engine::Routine {
        std::vector<std::pair<GameData::PlayerItemSlot, engine::Ref<VoTech::VoButtonBase>>> slots;
        for (const auto& [kind, button] : window.slotButtons())
            slots.emplace_back(kind, engine::Ref<VoTech::VoButtonBase>(button));
        const auto all = [&](bool on) {
            SetInput(window.okButton(), on);
            SetInput(window.armyButton(), on);
            for (const auto& [kind, button] : slots) SetInput(button.get(), on);
        };
        all(false);
        // The step opens the items window itself after the tap, so the window's own handler must
        // stay quiet or the same tap would be answered twice.
        window.SetLocked(true);
        engine::Ref<VoTech::VoButtonBase> button;
        // If several live buttons share the slot's kind, the last one is used.
        for (const auto& [kind, candidate] : slots)
            if (kind == kindOf && candidate) button = candidate;
        if (button) {
            SetInput(button.get(), true);
            engine::Ref<engine::Object> arrow(self.ShowArrow(button.get(), SlotMessage, false));
            while (button && !Fired(button)) co_yield engine::NextFrame{};
            CloseArrow(arrow.get());
            if (button) window.OpenItemsWindow(kindOf);
            SetInput(button.get(), false);
        }
        all(true);
        window.SetLocked(false);
    }(*this, screen, slot);
}

engine::Routine ItemsTutorial::ItemsStep(ItemsScreen& screen) {
    if (!underWay_) return {};
    return [](ItemsTutorial& self, ItemsScreen& window) -> engine::Routine {
        const std::vector<ItemsScreen::Row> rows = window.rows();
        const auto all = [&](bool on) {
            SetInput(window.okButton(), on);
            for (const ItemsScreen::Row& row : rows) {
                SetInput(row.item.get(), on);
                SetInput(row.icon.get(), on);
                SetInput(row.sell.get(), on);
            }
        };
        all(false);
        for (const ItemsScreen::Row& row : rows) {
            // The first new row not worn is the target, and the break below ends the search. With
            // no such row the tutorial still finishes.
            if (!row.isNew || row.equipped) continue;
            const engine::Ref<VoTech::VoButtonBase> item = row.item, icon = row.icon;
            SetInput(item.get(), true);
            SetInput(icon.get(), true);
            // A row may lack its item button, in which case the arrow points at the icon; a tap on
            // either one ends the wait.
            engine::Ref<engine::Object> arrow(self.ShowArrow(item ? item.get() : icon.get(), RowMessage, false));
            while ((item || icon) && !Fired(item) && !Fired(icon)) co_yield engine::NextFrame{};
            CloseArrow(arrow.get());
            SetInput(item.get(), false);
            SetInput(icon.get(), false);
            break;
        }
        all(true);
        self.Finish(GameData::Save::Current(), true);
    }(*this, screen);
}

}  // namespace Kestrava
