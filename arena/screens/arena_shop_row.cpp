/*
 * Builds the row of offer cards, reveals it and carries out purchases. Configure makes a card for
 * each entry of items, Show fades the row in and turns the cards, and Refresh recomputes every
 * card from its offer and the hero's gold. A tap is judged by the row rules and then runs the
 * offer's routine inside Locked, which holds the row's shared lock until the row has been redrawn.
 * The offers must be in items before Configure runs, and Configure must come before Show, which
 * takes its cards from slots_.
 */
#include "arena/screens/arena_shop_row.h"

#include <string>
#include <utility>

#include "arena/screens/arena_shop_row_rules.h"
#include "campaign/shop/shop_item.h"
#include "campaign/shop/shop_rules.h"
#include "campaign/shop/shop_slot_display.h"
#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/data/player.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "render/textures/texture_manager.h"
#include "shell/gamepad/gamepad_ui_navigator.h"

namespace Kestrava {
namespace {

// A template may leave a part out, so a missing controller is passed over.
void SetRowOpacity(const engine::Ref<VoTech::VoOpacityController>& controller, float value) {
    if (VoTech::VoOpacityController* c = controller.get()) c->SetOpacity(value);
}

using ShopSlotDisplay::Arm;

using engine::FrameTime;

}  // namespace

// A card.

void ArenaShopItemSlot::Fields(engine::FieldSet& f) {
    // These strings are the keys used in the template's data. The shop and item references are not
    // among them, because Configure sets those on each new card.
    f("cover", cover)("coverSprite", coverSprite)("opacityController", opacityController)("image", image)(
        "doneSprite", doneSprite)("priceText", priceText)("buyButton", buyButton)("amountText", amountText)(
        "amountLabels", amountLabels)("unitLabels", unitLabels)("unitText", unitText)("hintSprite", hintSprite)(
        "hintButton", hintButton)("coinSprite", coinSprite);
}

void ArenaShopItemSlot::Start() {
    // Buying stays off until Refresh has judged the offer. A card without an item returns below
    // before that refresh, so its button remains disabled.
    if (VoTech::VoButtonBase* b = buyButton.get()) b->IsEnabled = false;
    if (VoTech::VoSprite* back = cover.get()) back->TryPlay(coverSprite);
    if (!item) {
        engine::Log::Error("No shop item");
        return;
    }
    ShopSlotDisplay::ShowPicture(image.get(), item->GetIcon());
    Refresh();
}

void ArenaShopItemSlot::Refresh() {
    ShopItem* offer = item.get();
    if (!offer) return;
    const GameData::Player* hero = GameData::Player::Current();
    const std::string comment = offer->GetComment();
    const ShopRules::SlotFacts facts = ShopSlotDisplay::FactsOf(*offer, comment);
    const Arena::ShopRow::CardLook look = Arena::ShopRow::CardLookOf(facts, hero ? hero->gold() : 0);
    // The tap handler pays this stored price, so the hero is charged what the card shows even if
    // the offer's own price has changed since the last refresh.
    cost_ = look.cost;

    // The handlers hold this reference instead of a bare pointer, so a tap that arrives after the
    // card is gone finds null and does nothing.
    const engine::Ref<ArenaShopItemSlot> self(this);
    if (VoTech::VoSprite* mark = hintSprite.get()) mark->SetOpacity(look.hint ? 1.0f : 0.0f);
    Arm(hintButton.get(), look.hint ? VoTech::VoButtonBase::Handler([self](VoTech::VoButtonBase*) {
            if (ArenaShopItemSlot* slot = self.get()) slot->OnHintTap();
        })
                                    : nullptr);
    // The groups are hidden by opacity and not deactivated. Their texts are written only while
    // shown, so an old text may remain under a hidden group until it is needed again.
    SetRowOpacity(unitLabels, look.comment ? 1.0f : 0.0f);
    if (VoTech::VoTextMesh* text = unitText.get(); text && look.comment) text->SetText(comment);
    SetRowOpacity(amountLabels, look.stockLabel ? 1.0f : 0.0f);
    if (VoTech::VoTextMesh* text = amountText.get(); text && look.stockLabel)
        text->SetText(std::to_string(facts.amount));
    SetRowOpacity(doneSprite, look.soldOut ? 1.0f : 0.0f);
    ShopSlotDisplay::ShowPrice(priceText.get(), coinSprite.get(), look.cost, look.free);
    Arm(buyButton.get(), look.buyEnabled ? VoTech::VoButtonBase::Handler([self](VoTech::VoButtonBase*) {
            if (ArenaShopItemSlot* slot = self.get()) slot->OnBuyTap();
        })
                                         : nullptr);
}

void ArenaShopItemSlot::OnBuyTap() {
    ArenaShop* row = shop.get();
    ShopItem* offer = item.get();
    GameData::Player* hero = GameData::Player::Current();
    // The gold is checked again here because it may have changed since the card was last drawn.
    const Arena::ShopRow::BuyTap tap = Arena::ShopRow::OnBuyTap(offer != nullptr && row != nullptr, row && row->locked,
                                                                hero ? hero->gold() : 0, cost_);
    // Ignore is the result whenever the row or the offer is missing, so both pointers are set from
    // here on.
    if (tap == Arena::ShopRow::BuyTap::Ignore) return;
    // The order of the tests matters: SpendGold is reached only for a Buy with a hero present, so
    // a tap that merely refreshes takes no gold. A refused payment ends in a redraw too.
    if (tap == Arena::ShopRow::BuyTap::Refresh || !hero || !hero->SpendGold(cost_)) {
        row->Refresh();
        return;
    }
    // Only a counted stock goes down, for example from 3 to 2; an unlimited stock of -1 stays -1.
    if (offer->amount() > 0) offer->DecreaseAmount(1);
    engine::Log::Info("arena shop: " + offer->object()->name() + " bought for " + std::to_string(cost_) + " gold, " +
                      std::to_string(hero->gold()) + " left");
    // Gold and stock are settled before the offer's routine runs, so the redraw at the end of
    // Locked already shows the new amounts.
    StartRoutine(Locked(offer->Buy()));
}

void ArenaShopItemSlot::OnHintTap() {
    ArenaShop* row = shop.get();
    ShopItem* offer = item.get();
    if (!Arena::ShopRow::HintTapRuns(offer != nullptr && row != nullptr, row && row->locked)) return;
    StartRoutine(Locked(offer->ShowHint()));
}

// The row is copied into the routine's own frame and looked up again after the wait, since it may
// have been destroyed while the offer's routine ran. An empty routine skips the wait, and the row
// is then redrawn and unlocked straight away.
engine::Routine ArenaShopItemSlot::Locked(engine::Routine routine) {
    engine::Ref<ArenaShop> row = shop;
    if (ArenaShop* r = row.get()) r->locked = true;
    if (routine) co_yield std::move(routine);
    if (ArenaShop* r = row.get()) {
        r->Refresh();
        r->locked = false;
    }
}

engine::WaitHandle ArenaShopItemSlot::Show() { return StartRoutine(Appear()); }

engine::Routine ArenaShopItemSlot::Appear() {
    // The lambda below refers to this local copy, which lives in the routine's frame and therefore
    // survives the waits between frames.
    engine::Ref<VoTech::VoSprite> back = cover;
    const auto scaleCover = [&back](float x) {
        if (VoTech::VoSprite* c = back.get()) c->object()->transform().SetLocalScale({x, 1, 1});
    };
    bool faceShown = false;
    // The loop has no end condition because the last pass must still apply the final scale before
    // it breaks off.
    for (float elapsed = 0;; elapsed += FrameTime()) {
        const Arena::ShopRow::CardTurn turn = Arena::ShopRow::CardTurnAt(elapsed);
        // The face is switched on once. A long frame that jumps from before the middle to past the
        // end still does it, since CardTurnAt reports the face as shown for a finished turn as
        // well.
        if (turn.faceShown && !faceShown) {
            faceShown = true;
            SetRowOpacity(opacityController, 1);
            // The cover shows its authored face again (nothing when it has none).
            if (VoTech::VoSprite* c = back.get()) c->Play(c->startSprite);
        }
        scaleCover(turn.coverScaleX);
        if (turn.done) break;
        co_yield engine::NextFrame{};
    }
}

// The row.

void ArenaShop::Fields(engine::FieldSet& f) {
    f("slotPrototype", slotPrototype)("slotsSpacing", slotsSpacing)("slotsContainer", slotsContainer)(
        "opacityController", opacityController);
}

// Call this once: cards are only ever added to slots_, so a second call would build a second set.
// Without a container or template slots_ stays empty, and Show then has no card to turn.
void ArenaShop::Configure() {
    gamepad_ = engine::Ref<GamepadUINavigator>(object()->GetComponentInParent<GamepadUINavigator>());
    engine::Object* container = slotsContainer.get();
    if (!container || slotPrototype.empty()) {
        engine::Log::Error("arena shop: no slot container or slot template; no offers are shown");
        return;
    }
    // Position i belongs to offer i; the two lists have the same length.
    const std::vector<float> xs = ShopRules::SlotPositions(items.size(), 0, slotsSpacing);
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::Object* made = engine::Engine::current().Instantiate(slotPrototype, engine::Vec3{0, 0, 0}, container);
        ArenaShopItemSlot* slot = made ? made->GetComponent<ArenaShopItemSlot>() : nullptr;
        if (!slot) {
            engine::Log::Error("arena shop: the slot template holds no ArenaShopItemSlot");
            if (made) engine::Destroy(made);
            // All cards come from the same template, so the next one would fail in the same way
            // and building stops here.
            return;
        }
        made->transform().SetLocalPosition({xs[i], 0, 0});
        if (VoTech::VoOpacityController* fade = slot->opacityController.get())
            fade->opacityController = opacityController;
        // The cover hangs directly on the row's controller, so it fades in with the row, while the
        // card's own controller waits for Appear to raise it to 1 in the middle of the turn.
        if (VoTech::VoSprite* back = slot->cover.get()) back->opacityController = opacityController;
        slot->shop = engine::Ref<ArenaShop>(this);
        // Shop and item are set before the card is activated, because Start reads the item and
        // logs an error when there is none.
        slot->item = items[i];
        slots_.emplace_back(slot);
        made->SetActive(true);
    }
    // The pad walks the cards in the row's order.
    if (GamepadUINavigator* pad = gamepad_.get())
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
            if (ArenaShopItemSlot* s = it->get())
                pad->AddButton(dynamic_cast<VoTech::VoSpriteButton*>(s->buyButton.get()), s->hintButton.get(), {}, 0);
}

engine::WaitHandle ArenaShop::Show() { return StartRoutine(ShowRoutine()); }

engine::Routine ArenaShop::ShowRoutine() {
    co_yield engine::NextFrame{};
    VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current();
    VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    while ((textures && textures->isLoading()) || (sound && sound->isLoading())) co_yield engine::NextFrame{};
    // The loop ends before the elapsed time reaches the fade time, so its last pass may leave the
    // row at, say, 0.98; the full opacity is set explicitly further down.
    for (float elapsed = 0; elapsed < Arena::ShopRow::FadeTime; elapsed += FrameTime()) {
        SetRowOpacity(opacityController, Arena::ShopRow::RowOpacity(elapsed));
        co_yield engine::NextFrame{};
    }
    if (GamepadUINavigator* pad = gamepad_.get()) pad->RefreshHover(true);
    SetRowOpacity(opacityController, 1);
    // The routine walks a copy, so a change to slots_ during the waits cannot invalidate the loop.
    const std::vector<engine::Ref<ArenaShopItemSlot>> cards = slots_;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // The pause stands only between cards: three cards take about 3 * 0.5 + 2 * 0.2 = 1.9
        // seconds after the fade. Yielding a card's handle makes the row wait for that card's turn
        // to end.
        if (i > 0) co_yield engine::WaitSeconds{Arena::ShopRow::TurnPause};
        if (ArenaShopItemSlot* s = cards[i].get()) co_yield s->Show();
    }
}

void ArenaShop::Refresh() {
    for (const engine::Ref<ArenaShopItemSlot>& slot : slots_)
        if (ArenaShopItemSlot* s = slot.get()) s->Refresh();
    if (GamepadUINavigator* pad = gamepad_.get()) pad->RefreshHover(false);
}

}  // namespace Kestrava
