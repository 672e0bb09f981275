/*
 * Builds one row per owned item of a slot and turns taps on the rows into equipping, taking off or
 * selling on the current hero. OnConfigure copies the row prototype, fills each copy and wires its
 * buttons back to the window, which finds the tapped row through RowOf. A sale runs as a routine
 * that waits for the player's answer, and selling_ blocks taps and further sales meanwhile.
 * Changes to the hero are made at once but only mark the save dirty; OnDestroy stores it. The
 * scrolling variant replaces just the placing and removing of rows.
 */
#include "campaign/windows/hero_items_popup.h"

#include <algorithm>
#include <string>

#include "campaign/map/item_card.h"
#include "campaign/windows/current_hero.h"
#include "campaign/windows/hero_rules.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "framework/text/vo_text.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/alert_popup.h"
#include "ui/hero_items_popup_attribute.h"
#include "ui/item_info_popup.h"
#include "ui/label_text.h"
#include "ui/prompt_popup.h"

namespace Kestrava {

namespace {

GameData::Player* ItemsHero() { return CurrentHero(); }

constexpr engine::Color BelowLevel{0.53333336f, 0, 0, 1};

// Links a node made at run time to its parent controller; registration comes before Start. If
// either is missing, nothing is linked.
void AttachItemFade(VoTech::VoOpacityController* node, VoTech::VoOpacityController* parent) {
    if (!node || !parent) return;
    parent->Register(node);
    node->Start();
}

}  // namespace

// The item, its news flag and the info card's template are not listed here, because the window
// sets them on the copy while it builds the row.
void HeroItemsPopupItem::Fields(engine::FieldSet& f) {
    f("isNewImage", isNewImage)("isAcceptedImage", isAcceptedImage)("itemImage", itemImage)("overlay", overlay)(
        "title", title)("description", description)("attributePrototype", attributePrototype)(
        "attributeContainer", attributeContainer)("attributeSpacing", attributeSpacing)(
        "selectedOverlaySprite", selectedOverlaySprite)("opacityController", opacityController)(
        "itemButton", itemButton)("iconButton", iconButton)("sellButton", sellButton)("infoButton", infoButton)(
        "sellCostText", sellCostText)("minLevelText", minLevelText);
}

// Fills the row once, after the window has made and activated the copy. A null item leaves the
// prototype's content as it is and sets no handlers.
void HeroItemsPopupItem::Configure(const GameData::Item* shown, bool isNewItem) {
    item = shown;
    isNew = isNewItem;
    if (!item) return;
    if (VoTech::ParticleReference* glow = isNewImage.get(); glow && isNew) glow->Play();
    if (VoTech::VoSprite* picture = itemImage.get(); picture && !item->iconBundle.empty())
        picture->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(item->iconBundle), item->iconSprite);
    if (VoTech::VoTextMesh* label = title.get()) label->SetLocalizedText(item->titleKey());
    if (VoTech::VoTextMesh* label = description.get())
        label->SetText(VoTech::VoText::Wrap(item->description(), DescriptionWrapLength));

    // The bonuses from right to left, so that the first ends up leftmost.
    std::vector<GameData::ItemAttributeIcon> icons;
    item->FillAttributeIcons(icons);
    float x = 0;
    const VoTech::HeroItemsPopupAttribute* prototype = attributePrototype.get();
    for (auto it = icons.rbegin(); prototype && attributeContainer && it != icons.rend(); ++it) {
        // An icon's extra offset moves it and the icons to its left. With a spacing of 70 and no
        // extra offsets, three icons land at -140, -70 and 0, the last one at 0.
        x -= it->extraOffset;
        engine::Object* copy =
            engine::Engine::current().Instantiate(*prototype->object(), {0, 0, 0}, attributeContainer.get());
        if (auto* line = copy ? copy->GetComponent<VoTech::HeroItemsPopupAttribute>() : nullptr) {
            copy->transform().SetLocalPosition({x, 0, 0});
            copy->SetActive(true);
            line->Configure(it->icon, it->value);
            AttachItemFade(line->opacityController.get(), opacityController.get());
        }
        x -= attributeSpacing;
    }

    const GameData::Player* hero = ItemsHero();
    // The price is fixed here and the sale pays this stored value, so the player gets the amount
    // that the row showed. Without a hero the factor is one half.
    sellPrice_ = ItemSellPrice(item->cost, hero ? hero->ItemsSellFactor() : 0.5f);
    VoTech::SetLabelText(sellCostText.get(), std::to_string(sellPrice_));
    if (VoTech::VoButtonBase* icon = iconButton.get())
        icon->TapHandler = [row = engine::Ref<HeroItemsPopupItem>(this)](VoTech::VoButtonBase*) {
            HeroItemsPopupItem* self = row.get();
            if (VoTech::VoButtonBase* main = self ? self->itemButton.get() : nullptr; main && main->TapHandler)
                main->TapHandler(main);
        };
    if (VoTech::VoTextMesh* label = minLevelText.get()) {
        // An item of level 1 or lower needs no notice, so the label is made transparent.
        label->SetOpacity(item->minLevel > 1 ? 1.0f : 0.0f);
        if (item->minLevel > 1) {
            // Without a hero this is false, so the label keeps its own colour and the plain
            // wording.
            const bool below = hero && hero->level() < item->minLevel;
            if (below) label->SetColor(BelowLevel);
            label->SetText(VoTech::Localization::GetMessageFormat(
                below ? "Hero.MinLevelRequired" : "Hero.LevelRequired", item->minLevel));
        }
    }
    if (VoTech::VoSpriteButton* info = infoButton.get())
        info->TapHandler = [row = engine::Ref<HeroItemsPopupItem>(this)](VoTech::VoButtonBase*) {
            HeroItemsPopupItem* self = row.get();
            if (!self || !self->item || self->itemInfoPrototype.empty()) return;
            const engine::Vec3 p = self->transform().position();
            // The card opens centred on x and y, nearer than the row by InfoNearer. Its item and
            // the hero's level are set before it is activated, so it starts with its content in
            // place.
            engine::Object* o =
                engine::Engine::current().Instantiate(self->itemInfoPrototype, {0, 0, p.z - InfoNearer});
            auto* card = o ? o->GetComponent<VoTech::ItemInfoPopup>() : nullptr;
            if (!card) {
                if (o) engine::Destroy(o);
                return;
            }
            card->item = ItemCardContent(*self->item);
            if (const GameData::Player* owner = ItemsHero()) card->heroLevel = owner->level();
            o->SetActive(true);
        };
    // Accept(false) plays this sprite to undo the selected look, so Configure has to run before
    // the first Accept.
    if (VoTech::VoSprite* picture = overlay.get()) overlayStart_ = picture->startSprite;
}

// Changes only the row's look and flag. The caller equips or takes off the item on the hero and
// keeps acceptedItem_ in step.
void HeroItemsPopupItem::Accept(bool accept) {
    accepted_ = accept;
    if (VoTech::VoSprite* mark = isAcceptedImage.get()) mark->SetOpacity(accept ? 1.0f : 0.0f);
    if (VoTech::VoSprite* picture = overlay.get()) picture->Play(accept ? selectedOverlaySprite : overlayStart_);
}

void HeroItemsPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("itemPrototype", itemPrototype)("itemContainers", itemContainers)("okButton", okButton)("slot", slot)(
        "itemInfoPrototype", itemInfoPrototype);
}

void HeroItemsPopup::OnConfigure() {
    GameData::Player* hero = ItemsHero();
    const HeroItemsPopupItem* prototype = itemPrototype.get();
    gun_ = engine::Ref<GamepadUINavigator>(object()->GetComponent<GamepadUINavigator>());
    if (!hero || !prototype) return;
    const GameData::Item* equipped = hero->GetEquippedItem(slot);
    // The handlers hold the window through a Ref and check it on each tap, so a tap after the
    // window is gone does nothing.
    const engine::Ref<HeroItemsPopup> self(this);
    for (const auto& entry : hero->Items()) {
        if (!entry || !entry->Item || entry->Item->slot != slot) continue;
        // Counts the rows made so far, not the position in the inventory, so items of other slots
        // leave no gaps between the places.
        const std::size_t index = items_.size();
        // The fixed layout stops here when its places run out; the remaining items get no row and
        // keep their news flag.
        if (!ListsEveryItem() && index >= itemContainers.size()) break;
        // In the scrolling layout, rows beyond the places start under the window itself until
        // PlaceRows moves them.
        engine::Object* place = index < itemContainers.size() ? itemContainers[index].get() : nullptr;
        engine::Object* parent = place ? place : object();
        engine::Object* copy =
            engine::Engine::current().Instantiate(*prototype->object(), parent->transform().position(), parent);
        auto* row = copy ? copy->GetComponent<HeroItemsPopupItem>() : nullptr;
        if (!row) {
            engine::Log::Error("items window: the row prototype makes no row");
            if (copy) engine::Destroy(copy);
            break;
        }
        copy->SetActive(true);
        AttachItemFade(row->opacityController.get(), opacityController.get());
        row->itemInfoPrototype = itemInfoPrototype;
        row->Configure(entry->Item, entry->IsNew);
        row->Accept(false);
        // Items are compared by pointer, so two owned copies of one item both match. The earlier
        // row is then unmarked and the last one keeps the mark, which leaves a single accepted
        // row.
        if (entry->Item == equipped) {
            if (HeroItemsPopupItem* before = acceptedItem_.get()) before->Accept(false);
            row->Accept(true);
            acceptedItem_ = row;
        }
        if (VoTech::VoButtonBase* tap = row->itemButton.get())
            tap->TapHandler = [self](VoTech::VoButtonBase* b) {
                if (HeroItemsPopup* popup = self.get()) popup->OnItemTap(b);
            };
        if (VoTech::VoButtonBase* sell = row->sellButton.get())
            sell->TapHandler = [self](VoTech::VoButtonBase* b) {
                if (HeroItemsPopup* popup = self.get()) popup->OnItemSell(b);
            };
        // The rows come before the window's own buttons.
        if (GamepadUINavigator* gun = gun_.get()) {
            // Each row takes two neighbouring positions, item button then sell button: row 0 gets
            // 0 and 1, row 1 gets 2 and 3.
            const auto at = static_cast<std::int32_t>(2 * index);
            gun->AddButton(dynamic_cast<VoTech::VoSpriteButton*>(row->itemButton.get()), row->infoButton.get(), {}, at);
            gun->AddButton(dynamic_cast<VoTech::VoSpriteButton*>(row->sellButton.get()), row->infoButton.get(), {},
                           at + 1);
        }
        items_.emplace_back(row);
        // Cleared only after Configure has read it, or the row would never glow.
        entry->IsNew = false;
    }
    PlaceRows();
}

void HeroItemsPopup::OnOpen() {
    engine::Log::Info("items: the window of slot " + std::to_string(static_cast<int>(slot)) + " opens");
    if (VoTech::VoButtonBase* ok = okButton.get())
        ok->TapHandler = [self = engine::Ref<HeroItemsPopup>(this)](VoTech::VoButtonBase* b) {
            if (HeroItemsPopup* popup = self.get()) popup->Close(b);
        };
}

void HeroItemsPopup::OnAppear() {
    if (GamepadUINavigator* gun = gun_.get()) gun->RefreshHover(false);
}

// Finds the live row that owns the button, whether it is the item, picture or sell button. A null
// button or one of no row gives null, which the callers check.
HeroItemsPopupItem* HeroItemsPopup::RowOf(const VoTech::VoButtonBase* button) const {
    for (const auto& ref : items_)
        if (HeroItemsPopupItem* row = ref.get();
            row && button &&
            (row->itemButton.get() == button || row->iconButton.get() == button || row->sellButton.get() == button))
            return row;
    return nullptr;
}

void HeroItemsPopup::OnItemTap(VoTech::VoButtonBase* button) {
    GameData::Player* hero = ItemsHero();
    HeroItemsPopupItem* row = RowOf(button);
    if (!hero || !row || !row->item || selling_) return;
    // Taking off is handled before the level check, so an equipped item can be removed even by a
    // hero below its level.
    if (row == acceptedItem_.get()) {
        row->Accept(false);
        acceptedItem_ = {};
        hero->SetEquippedItem(slot, nullptr);
        saveDirty_ = true;
        engine::Log::Info("items: " + row->item->className + " taken off");
        return;
    }
    if (hero->level() < row->item->minLevel) {
        VoTech::AlertPopup::Create(transform().position().z - NearerQuestion,
                                   VoTech::Localization::GetMessageFormat("Hero.MinLevelAlert", row->item->minLevel));
        return;
    }
    // The old mark goes before the new one is set, so that one row at most looks equipped.
    // SetEquippedItem then replaces what the hero wears in this slot.
    if (HeroItemsPopupItem* before = acceptedItem_.get()) before->Accept(false);
    row->Accept(true);
    acceptedItem_ = row;
    hero->SetEquippedItem(slot, row->item);
    saveDirty_ = true;
    engine::Log::Info("items: " + row->item->className + " equipped");
}

void HeroItemsPopup::OnItemSell(VoTech::VoButtonBase* button) {
    HeroItemsPopupItem* row = RowOf(button);
    if (!row || selling_) return;
    StartRoutine(SellItem(engine::Ref<HeroItemsPopupItem>(row)), "SellItem");
}

// Takes the row as a Ref because the routine is suspended while the question is open, and the row
// or the hero may be gone by then. Both are looked up again after the wait.
engine::Routine HeroItemsPopup::SellItem(engine::Ref<HeroItemsPopupItem> row) {
    selling_ = true;
    const engine::Ref<VoTech::PromptPopup> question(VoTech::PromptPopup::Create(
        transform().position().z - NearerQuestion, VoTech::Localization::GetMessage("Hero.SellPrompt")));
    // The sale ends on the answer, or as soon as the question is gone without one.
    if (question) co_yield question->WaitForResult();
    // If no question could be made, there is no wait and this is false, so nothing is sold
    // unasked.
    const bool yes = question && question->result() == VoTech::PromptPopupResult::Yes;
    // Released before the checks below, so an early exit can't leave the window blocked.
    selling_ = false;
    GameData::Player* hero = ItemsHero();
    HeroItemsPopupItem* sold = row.get();
    if (!yes || !hero || !sold || !sold->item) co_return;
    auto& owned = hero->Items();
    // Searches from the back, so of several equal items the last one goes. A reverse iterator's
    // base lies one past its element, hence std::next: for a match at index 2, base is 3 and
    // std::next(it).base() is 2. The loop must stop after the erase, which invalidates its
    // iterators.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (*it && (*it)->Item == sold->item) {
            owned.erase(std::next(it).base());
            break;
        }
    if (sold == acceptedItem_.get()) {
        acceptedItem_ = {};
        hero->SetEquippedItem(slot, nullptr);
    }
    hero->AddGold(sold->sellPrice());
    saveDirty_ = true;
    engine::Log::Info("items: " + sold->item->className + " sold for " + std::to_string(sold->sellPrice()) + " gold");
    // Comes last because it destroys the row, whose item and price are still read above.
    RemoveRow(sold);
}

void HeroItemsPopup::RemoveRow(HeroItemsPopupItem* row) {
    std::vector<HeroItemsPopupItem*> placed;
    for (const auto& ref : items_)
        if (HeroItemsPopupItem* r = ref.get(); r && r != row) placed.push_back(r);
    // Sorts the remaining rows from the highest y down, then hands them to the containers in
    // order, so the rows below a sold one move up by one place. This relies on the containers
    // being listed from top to bottom.
    std::stable_sort(placed.begin(), placed.end(), [](const HeroItemsPopupItem* a, const HeroItemsPopupItem* b) {
        return a->transform().position().y > b->transform().position().y;
    });
    for (std::size_t i = 0; i < placed.size() && i < itemContainers.size(); ++i) {
        if (engine::Object* place = itemContainers[i].get()) {
            placed[i]->object()->SetParent(place, false);
            placed[i]->transform().SetLocalPosition({0, 0, 0});
        }
    }
    // Also drops references to rows that are already gone. The row leaves the list before its
    // object is destroyed.
    std::erase_if(items_, [row](const engine::Ref<HeroItemsPopupItem>& r) { return r.get() == row || !r; });
    if (row) engine::Destroy(row->object());
}

void HeroItemsPopup::OnDestroy() {
    Popup::OnDestroy();
    // One store covers all changes made while the window was open; if nothing changed, nothing is
    // written.
    if (saveDirty_)
        if (GameData::Save* save = GameData::Save::Current()) save->Store();
}

void ExtendedItemsPopup::Fields(engine::FieldSet& f) {
    HeroItemsPopup::Fields(f);
    f("itemsParent", itemsParent)("upButton", upButton)("downButton", downButton);
}

void ExtendedItemsPopup::OnOpen() {
    HeroItemsPopup::OnOpen();
    // Both buttons share one handler, and the direction comes from the button's own Index.
    for (VoTech::VoButtonBase* button : {upButton.get(), downButton.get()})
        if (button)
            button->TapHandler = [self = engine::Ref<ExtendedItemsPopup>(this)](VoTech::VoButtonBase* b) {
                if (ExtendedItemsPopup* popup = self.get()) popup->OnScrollTap(b);
            };
}

void ExtendedItemsPopup::OnScrollTap(VoTech::VoButtonBase* button) {
    if (!button) return;
    // May step past either end for a moment; PlaceRows takes the corrected start back from
    // ItemsPageAt.
    startIndex_ += button->Index;
    PlaceRows();
}

void ExtendedItemsPopup::PlaceRows() {
    const auto n = static_cast<std::int32_t>(items_.size()), c = static_cast<std::int32_t>(itemContainers.size());
    const ItemsPage page = ItemsPageAt(n, c, startIndex_);
    startIndex_ = page.start;
    if (VoTech::VoButtonBase* up = upButton.get()) up->IsEnabled = page.upEnabled;
    if (VoTech::VoButtonBase* down = downButton.get()) down->IsEnabled = page.downEnabled;
    for (std::int32_t k = 0; k < n; ++k) {
        HeroItemsPopupItem* row = items_[static_cast<std::size_t>(k)].get();
        if (!row) continue;
        // With 5 rows, 3 places and a start of 1, rows 1 to 3 go to places 0 to 2. Rows 0 and 4
        // are parked under itemsParent with opacity 0, still alive for later scrolling.
        const bool shown = k >= startIndex_ && k < startIndex_ + c;
        engine::Object* parent =
            shown ? itemContainers[static_cast<std::size_t>(k - startIndex_)].get() : itemsParent.get();
        if (parent) row->object()->SetParent(parent, false);
        row->transform().SetLocalPosition({0, 0, 0});
        if (VoTech::VoOpacityController* node = row->opacityController.get()) node->SetOpacity(shown ? 1.0f : 0.0f);
    }
}

// Needs no sorting by height, since parked rows have no meaningful place: the list keeps its order
// and PlaceRows lays it out again, correcting the start if the list became too short.
void ExtendedItemsPopup::RemoveRow(HeroItemsPopupItem* row) {
    std::erase_if(items_, [row](const engine::Ref<HeroItemsPopupItem>& r) { return r.get() == row || !r; });
    if (row) engine::Destroy(row->object());
    PlaceRows();
}

}  // namespace Kestrava
