/*
 * Shows one offer and carries its purchase through. Refresh turns the offer and the hero's gold
 * into a SlotLook and applies it to the sprites, texts and buttons. A buy tap pays and lowers the
 * stock at once; a routine then runs the offer's own part, may send the old number flying,
 * refreshes the window and releases its lock. The information button holds the same lock around a
 * card. The price stays in `cost_` between a refresh and the next tap, so the hero pays what the
 * slot last worked out.
 */
#include "campaign/shop/shop_popup_slot.h"

#include <string>

#include "battle/tutorial/battle_tutorial_message.h"
#include "campaign/shop/shop_item.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_rules.h"
#include "campaign/shop/shop_slot_display.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "model/data/player.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {
namespace {

void SetOpacity(const engine::Ref<VoTech::VoOpacityController>& controller, float value) {
    if (VoTech::VoOpacityController* c = controller.get()) c->SetOpacity(value);
}

using ShopSlotDisplay::Arm;

}  // namespace

// The old stock's flight.

void ShopPopupItemSlotAmountAnimation::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("targetTransform", targetTransform)("label", label)("speed", speed)(
        "transformFactor", transformFactor);
}

void ShopPopupItemSlotAmountAnimation::Start() {
    // Growth is added to the authored scale, which is read once here.
    if (engine::Object* target = targetTransform.get()) scale_ = target->transform().localScale();
}

void ShopPopupItemSlotAmountAnimation::Update() {
    VoTech::VoOpacityController* fade = opacityController.get();
    // A missing controller counts as fully faded: the object goes at once, and `fade` is never
    // null below the return.
    const float opacity = fade ? fade->opacity() : 0;
    if (opacity <= 0) {
        engine::Destroy(object());
        return;
    }
    // One step drives both the fade and the growth, so the speed changes how long the flight lasts
    // but hardly how large the number gets. With speed 2, factor 0.5 and a frame of 0.02 seconds,
    // the opacity falls by 0.04 and the scale grows by 0.02.
    const float step = speed * engine::Engine::current().time().deltaTime;
    fade->SetOpacity(opacity - step);
    scale_.x += step * transformFactor;
    scale_.y += step * transformFactor;
    if (engine::Object* target = targetTransform.get()) target->transform().SetLocalScale(scale_);
}

// The slot.

void ShopPopupItemSlot::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("image", image)("doneSprite", doneSprite)("priceText", priceText)(
        "buyButton", buyButton)("buyOpacity", buyOpacity)("amountText", amountText)("amountLabels", amountLabels)(
        "unitLabels", unitLabels)("unitText", unitText)("hintSprite", hintSprite)("hintButton", hintButton)(
        "coinSprite", coinSprite)("amountAnimation", amountAnimation);
}

void ShopPopupItemSlot::Start() {
    // Disabled before the offer is looked at, so a slot without one is left with its buy button
    // off.
    if (VoTech::VoButtonBase* b = buyButton.get()) b->IsEnabled = false;
    if (!item) {
        engine::Log::Error("No shop item");
        return;
    }
    ShowPicture();
    Refresh();
}

void ShopPopupItemSlot::ShowPicture() { ShopSlotDisplay::ShowPicture(image.get(), item->GetIcon()); }

void ShopPopupItemSlot::Refresh() {
    ShopItem* offer = item.get();
    if (!offer) return;
    const GameData::Player* hero = GameData::Player::Current();
    const std::string comment = offer->GetComment();
    const ShopRules::SlotFacts facts = ShopSlotDisplay::FactsOf(*offer, comment);
    // Without a current hero the purse counts as 0, which leaves only free offers open to buy.
    const ShopRules::SlotLook look = ShopRules::LookOf(facts, hero ? hero->gold() : 0);
    // OnBuyTap charges this figure and does not ask the offer again, so a price that changes needs
    // a refresh before it is charged.
    cost_ = look.cost;

    // Captured by both tap handlers, which look the slot up again at the tap because they may
    // outlive it.
    const engine::Ref<ShopPopupItemSlot> self(this);
    if (VoTech::VoSprite* picture = image.get()) picture->SetOpacity(look.soldOut ? 0.0f : 1.0f);
    SetOpacity(doneSprite, look.soldOut ? 1.0f : 0.0f);
    SetOpacity(buyOpacity, look.soldOut ? 0.0f : 1.0f);
    if (VoTech::VoSprite* info = hintSprite.get()) info->SetOpacity(look.hint ? 1.0f : 0.0f);
    Arm(hintButton.get(), look.hint ? VoTech::VoButtonBase::Handler([self](VoTech::VoButtonBase*) {
            if (ShopPopupItemSlot* slot = self.get()) slot->OnHintTap();
        })
                                    : nullptr);
    SetOpacity(unitLabels, look.comment ? 1.0f : 0.0f);
    if (VoTech::VoTextMesh* text = unitText.get(); text && look.comment) text->SetText(comment);
    SetOpacity(amountLabels, look.stockLabel ? 1.0f : 0.0f);
    if (VoTech::VoTextMesh* text = amountText.get(); text && look.stockLabel)
        text->SetText(std::to_string(facts.amount));
    if (!look.soldOut) ShowPrice(look.cost, look.free);
    Arm(buyButton.get(), look.buyEnabled ? VoTech::VoButtonBase::Handler([self](VoTech::VoButtonBase*) {
            if (ShopPopupItemSlot* slot = self.get()) slot->OnBuyTap();
        })
                                         : nullptr);
}

void ShopPopupItemSlot::ShowPrice(std::int32_t cost, bool free) {
    ShopSlotDisplay::ShowPrice(priceText.get(), coinSprite.get(), cost, free);
}

// False leaves a button as it is and does not switch it back on. The tutorial passes false for
// `buy` on the free offer, so only its card is locked.
void ShopPopupItemSlot::LockButtons(bool buy, bool hint) {
    if (VoTech::VoButtonBase* b = buyButton.get(); b && buy) b->ShouldReceiveInput = false;
    if (VoTech::VoSpriteButton* b = hintButton.get(); b && hint) b->ShouldReceiveInput = false;
}

void ShopPopupItemSlot::ShowTutorialMessage(BattleTutorialMessageArrow* message) {
    if (!message) return;
    if (VoTech::VoButtonBase* b = buyButton.get()) {
        // The arrow's tip under the button's bottom corner on the bubble's side: the bubble hangs below the
        // row, so it covers neither the offer's price nor another offer nor the gold.
        const ShopPopup* window = popup.get();
        // Measured from the window's middle. With slots at -200, 0 and 200 from it, the first two
        // get an arrow pointing right and the last one pointing left.
        const float across = object()->transform().position().x - (window ? window->transform().position().x : 0.0f);
        const bool right = ShopRules::ArrowPointsRight(across);
        message->SetDown(true);
        message->SetRight(right);
        const VoTech::VoSprite* arrow = message->arrow.get();
        const float tip = arrow ? arrow->GetSpriteArea().height / 2 : 0.0f;
        const engine::Rect area = b->TouchArea;
        engine::Vec3 at = b->object()->transform().position();
        // An arrow pointing right sits at the touch area's left edge, one pointing left at its
        // right edge. Going down by half the sprite's height as well brings the tip, not the
        // middle, to the bottom edge.
        at.x += right ? area.x : area.xMax();
        at.y += area.y - tip;
        at.z -= TutorialFront;
        // The message was made without a parent, so the button's world position serves as its
        // local one.
        message->object()->transform().SetLocalPosition(at);
    }
    msg_ = engine::Ref<BattleTutorialMessageArrow>(message);
}

// Buying.

void ShopPopupItemSlot::OnBuyTap() {
    ShopPopup* window = popup.get();
    ShopItem* offer = item.get();
    if (!window || !offer || window->lockCount > 0) return;
    GameData::Player* hero = GameData::Player::Current();
    // SpendGold both checks and pays. When it refuses, the stock is untouched and the refresh
    // brings the buttons back in line with the purse.
    if (!hero || !hero->SpendGold(cost_)) {
        window->Refresh();
        return;
    }
    engine::Log::Info("shop: the hero buys " + offer->object()->name() + " for " + std::to_string(cost_) + " gold");
    // Read before the stock falls: BuyRoutine compares it with the stock left after the purchase,
    // and FlyOff shows it.
    const std::int32_t originalAmount = offer->amount();
    offer->DecreaseAmount(1);
    StartRoutine(BuyRoutine(originalAmount));
}

// The window or the offer may go while Buy is running, so both are held as references and looked
// up again after the wait. The lock is a count because other routines can hold it too.
engine::Routine ShopPopupItemSlot::BuyRoutine(std::int32_t originalAmount) {
    engine::Ref<ShopPopup> window = popup;
    engine::Ref<ShopItem> offer = item;
    if (ShopPopup* w = window.get()) ++w->lockCount;
    if (ShopItem* o = offer.get())
        if (engine::Routine buy = o->Buy()) co_yield std::move(buy);
    // A labelled stock going from 3 to 2 flies off; an unlimited one stays at -1 and does not.
    if (ShopItem* o = offer.get(); o && ShopRules::StockFliesOff(originalAmount, o->amount(), o->hasAmountLabel()))
        FlyOff(originalAmount);
    if (ShopPopup* w = window.get()) {
        // Refreshed before the lock is released, so the next accepted tap meets the new price and
        // stock.
        w->Refresh();
        --w->lockCount;
    }
    if (msg_) EndTutorial();
}

void ShopPopupItemSlot::FlyOff(std::int32_t originalAmount) {
    VoTech::VoTextMesh* text = amountText.get();
    if (amountAnimation.empty() || !text) return;
    engine::Object* flying =
        engine::Engine::current().Instantiate(amountAnimation, text->object()->transform().position());
    auto* animation = flying ? flying->GetComponent<ShopPopupItemSlotAmountAnimation>() : nullptr;
    if (!animation) {
        engine::Log::Error("shop: the stock's flight template holds no ShopPopupItemSlotAmountAnimation");
        if (flying) engine::Destroy(flying);
        return;
    }
    // The old number and the link to the stock label's opacity are set before the object is
    // switched on.
    if (VoTech::VoOpacityController* fade = animation->opacityController.get()) fade->opacityController = amountLabels;
    if (VoTech::VoTextMesh* label = animation->label.get()) label->SetText(std::to_string(originalAmount));
    flying->SetActive(true);
}

void ShopPopupItemSlot::EndTutorial() {
    if (BattleTutorialMessageArrow* message = msg_.get()) message->Close();
    // Cleared so that neither a later purchase nor the window's OnDestroy closes the arrow again.
    msg_.reset();
    LockButtons(true, false);
    if (ShopPopup* window = popup.get()) window->SetTutorialClose();
}

// Cards.

void ShopPopupItemSlot::OnHintTap() {
    ShopPopup* window = popup.get();
    if (!window || !item || window->lockCount > 0) return;
    StartRoutine(HintRoutine());
}

engine::Routine ShopPopupItemSlot::HintRoutine() {
    engine::Ref<ShopPopup> window = popup;
    if (ShopPopup* w = window.get()) ++w->lockCount;
    // An empty routine means there is no card to wait for; the refresh and the release of the lock
    // follow all the same.
    engine::Routine card = item ? item->ShowHint() : engine::Routine{};
    if (card) co_yield std::move(card);
    if (ShopPopup* w = window.get()) {
        w->Refresh();
        --w->lockCount;
    }
}

}  // namespace Kestrava
