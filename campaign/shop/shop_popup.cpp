/*
 * Builds the window from the offers in `items`, gives each offer its own slot and keeps what
 * concerns the row as a whole. Configuring lays out the back and makes the slots; opening wires
 * the close button, may start the tutorial and refreshes; appearing plays the slots' animations.
 * Slots reach back through their `popup` reference: they refresh the whole window after a purchase
 * or a card, and they raise, lower and check `lockCount`, which the appear animations share.
 * `items` has to be full before configuring, since the layout and the slots are both worked out
 * from it there.
 */
#include "campaign/shop/shop_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/tutorial/battle_tutorial.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "campaign/shop/shop_item_kinds.h"
#include "campaign/shop/shop_popup_slot.h"
#include "campaign/shop/shop_rules.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/data/player.h"
#include "model/saves/save.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_ui_navigator.h"

namespace Kestrava {
namespace {

struct Placed {
    const char* name;
    engine::Vec3 position;
};
// Where the wide back puts the window's parts.
constexpr Placed WideBackPlaces[] = {
    {"Title", {0, 182, -4}}, {"Close", {360, 177, -1}}, {"Coin", {-60, -198, -1}}, {"Gold", {28, -203, -3}}};

}  // namespace

void ShopPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("slots", slots)("slotPrototype", slotPrototype)("slotsSpacing", slotsSpacing)("closeButton", closeButton)(
        "goldText", goldText)("tutorialMessagePrototype", tutorialMessagePrototype);
}

// Configure: the back, the row of slots, the gold.

void ShopPopup::OnConfigure() {
    WideBack();
    // Found before MakeSlots, which registers each slot's buttons with the navigator as it makes
    // them.
    gamepadUI_ = engine::Ref<GamepadUINavigator>(object()->GetComponent<GamepadUINavigator>());
    MakeSlots();
    // The first figure is written here, since the listener below runs only on a later change.
    ShowGold();
    if (GameData::Player* hero = GameData::Player::Current())
        gold_ = hero->GoldChanged.Listen({this, &ShopPopup::OnGoldChanged});
}

void ShopPopup::WideBack() {
    VoTech::VoSprite* back = object()->GetComponent<VoTech::VoSprite>();
    // Three offers keep the authored layout, four switch it. A window whose sprite does not start
    // as "back" keeps its own too, because the places in the table belong to "back2".
    if (!ShopRules::UsesWideBack(items.size()) || !back || back->startSprite != "back") return;
    back->Play("back2");
    for (const Placed& place : WideBackPlaces)
        if (engine::Object* part = object()->Find(place.name)) part->transform().SetLocalPosition(place.position);
}

void ShopPopup::MakeSlots() {
    engine::Object* row = slots.get();
    if (!row || slotPrototype.empty()) {
        engine::Log::Error("shop window: no slot row or slot template; no offers are shown");
        return;
    }
    const engine::Vec3 anchor = row->transform().localPosition();
    // The positions include the row's anchor, but the slots become children of the row, so the
    // anchor is taken off again below. Four offers 200 apart end up at -300, -100, 100 and 300
    // whatever the anchor is.
    const std::vector<float> xs = ShopRules::SlotPositions(items.size(), anchor.x, slotsSpacing);
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::Object* made = engine::Engine::current().Instantiate(slotPrototype, engine::Vec3{0, 0, 0}, row);
        ShopPopupItemSlot* slot = made ? made->GetComponent<ShopPopupItemSlot>() : nullptr;
        // The next offers would use the same template and fail alike, so the loop ends here after
        // removing the object just made.
        if (!slot) {
            engine::Log::Error("shop window: the slot template holds no ShopPopupItemSlot");
            if (made) engine::Destroy(made);
            return;
        }
        // The row's anchor gives the slots' height and depth; the slots lie along it.
        made->transform().SetLocalPosition({xs[i] - anchor.x, 0, 0});
        if (VoTech::VoOpacityController* fade = slot->opacityController.get())
            fade->opacityController = opacityController;
        // The slot needs its offer before it is switched on: its Start gives up with an error when
        // `item` is empty.
        slot->popup = engine::Ref<ShopPopup>(this);
        slot->item = items[i];
        slots_.emplace_back(slot);
        made->SetActive(true);
        slot->Initialize();
        // The buy buttons come first for the pad, in the row's order, the window's own buttons after them.
        if (GamepadUINavigator* pad = gamepadUI_.get())
            pad->AddButton(dynamic_cast<VoTech::VoSpriteButton*>(slot->buyButton.get()), slot->hintButton.get(), {},
                           static_cast<std::int32_t>(i));
    }
}

void ShopPopup::OnGoldChanged(GameData::Player& /*hero*/) { ShowGold(); }

void ShopPopup::ShowGold() {
    const GameData::Player* hero = GameData::Player::Current();
    if (VoTech::VoTextMesh* text = goldText.get(); text && hero) text->SetText(std::to_string(hero->gold()));
}

// Open and appear.

void ShopPopup::OnOpen() {
    engine::Log::Info("shop: the window opens with " + std::to_string(slots_.size()) + " offers");
    // The handler holds a reference instead of `this`, so a tap that comes after the window has
    // gone does nothing.
    if (VoTech::VoButtonBase* close = closeButton.get())
        close->TapHandler = [self = engine::Ref<ShopPopup>(this)](VoTech::VoButtonBase* button) {
            if (ShopPopup* window = self.get()) window->Close(button);
        };
    StartTutorial();
    Refresh();
}

void ShopPopup::OnAppear() {
    std::vector<std::pair<std::int32_t, engine::Routine>> queued;
    for (const engine::Ref<ShopPopupItemSlot>& slot : slots_) {
        ShopPopupItemSlot* s = slot.get();
        if (!s) continue;
        ShopPopupItemSlotAnimation a = s->OnAppear();
        if (a.animation) queued.emplace_back(a.priority, std::move(a.animation));
    }
    // The base slot returns an empty animation, so a row of plain slots queues nothing and never
    // takes the lock here.
    if (queued.empty()) return;
    // A stable sort keeps slots of equal priority in row order: priorities 2, 0, 2 play the second
    // slot, then the first, then the third.
    std::stable_sort(queued.begin(), queued.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Routine> animations;
    for (auto& q : queued) animations.push_back(std::move(q.second));
    StartRoutine(AppearAnimations(std::move(animations)));
}

// Takes the list by value because the coroutine goes on after OnAppear has returned and its locals
// are gone.
engine::Routine ShopPopup::AppearAnimations(std::vector<engine::Routine> animations) {
    ++lockCount;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        // The pause falls between animations, not before the first: three animations have two
        // pauses, 0.5 seconds in all.
        if (i > 0) co_yield engine::WaitSeconds{AppearPause};
        co_yield std::move(animations[i]);
    }
    --lockCount;
}

void ShopPopup::Refresh() {
    for (const engine::Ref<ShopPopupItemSlot>& slot : slots_)
        if (ShopPopupItemSlot* s = slot.get()) s->Refresh();
    if (GamepadUINavigator* pad = gamepadUI_.get()) pad->RefreshHover(false);
}

// Called by the slot whose purchase ends the tutorial. It gives back the input that StartTutorial
// took from the close button.
void ShopPopup::SetTutorialClose() {
    if (VoTech::VoButtonBase* close = closeButton.get()) close->ShouldReceiveInput = true;
    for (const engine::Ref<ShopPopupItemSlot>& slot : slots_)
        if (ShopPopupItemSlot* s = slot.get()) s->LockButtons(true, true);
}

// The one-time tutorial: the first free item the hero can take.

void ShopPopup::StartTutorial() {
    GameData::Save* save = GameData::Save::Current();
    if (!save) return;
    GameData::Progress& progress = save->Progress();
    if (progress.disableTutorial || progress.completedTutorials.Contains(TutorialId)) return;
    // The slot count stands for "nothing found"; the first match replaces it and ends the search.
    std::size_t found = slots_.size();
    for (std::size_t i = 0; i < slots_.size() && found == slots_.size(); ++i) {
        const ShopPopupItemSlot* s = slots_[i].get();
        const auto* offer = s ? dynamic_cast<const PlayerItemShopItem*>(s->item.get()) : nullptr;
        if (offer && !offer->isSoldOut() && offer->CanBeBought() && offer->GetCost() <= 0) found = i;
    }
    if (found == slots_.size()) return;
    // Marked only once an offer has been found, so a visit without a free item leaves the tutorial
    // for a later one.
    progress.completedTutorials.Add(TutorialId);
    if (VoTech::VoButtonBase* close = closeButton.get()) close->ShouldReceiveInput = false;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        ShopPopupItemSlot* s = slots_[i].get();
        if (!s) continue;
        if (i != found) {
            s->LockButtons(true, true);
            continue;
        }
        s->LockButtons(false, true);
        engine::Object* made = tutorialMessagePrototype.empty() ? nullptr
                                                                : engine::Engine::current().Instantiate(
                                                                      tutorialMessagePrototype, engine::Vec3{0, 0, 0});
        auto* arrow = made ? made->GetComponent<BattleTutorialMessageArrow>() : nullptr;
        if (!arrow) {
            engine::Log::Error("shop window: the tutorial's template holds no arrow message");
            if (made) engine::Destroy(made);
            continue;
        }
        engine::Log::Info("shop: the tutorial points at " +
                          (s->item ? s->item->object()->name() : std::string("an offer")));
        arrow->SetLocalizedText(BattleTutorialLogic::GetMessage(TutorialMessageId));
        s->ShowTutorialMessage(arrow);
    }
}

// Going: the gold is no longer followed and the save is stored.

void ShopPopup::OnDestroy() {
    gold_.Disconnect();
    // The arrow is made without a parent, so it is not among the window's own objects and has to
    // be closed here when the window goes before the free item is bought.
    for (const engine::Ref<ShopPopupItemSlot>& slot : slots_)
        if (ShopPopupItemSlot* s = slot.get())
            if (BattleTutorialMessageArrow* arrow = s->tutorialMessage()) arrow->Close();
    if (GameData::Save* save = GameData::Save::Current()) save->Store();
    Popup::OnDestroy();
}

}  // namespace Kestrava
