// ShopPopupItemSlot: one offer in the shop window: its picture, comment, stock label, price (or the word for
// free, centred, without the coin), a buy button and an information button; a sold-out mark in place of
// them all once the stock is gone. The slot pays for a purchase: it spends the gold, lowers the stock and
// runs the offer's Buy, then lets the old stock number fly off when the shown stock changed. While a
// purchase or a card runs the window is locked and the slot ignores further taps.
//
// ShopPopupItemSlotAmountAnimation: the old stock number that grows by `transformFactor` scale units per
// second while it fades out at `speed` per second, then goes.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class TextMesh;
}
namespace VoTech {
class VoButtonBase;
class VoOpacityController;
class VoSprite;
class VoSpriteButton;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class BattleTutorialMessageArrow;
class ShopItem;
class ShopPopup;

// What a slot runs as the window appears, in the order of the priorities.
struct ShopPopupItemSlotAnimation {
    std::int32_t priority = 0;
    engine::Routine animation;
};

class ShopPopupItemSlotAmountAnimation final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<engine::Object> targetTransform;
    engine::Ref<VoTech::VoTextMesh> label;
    float speed = 1;
    float transformFactor = 1;

private:
    engine::Vec3 scale_{1, 1, 1};
};

class ShopPopupItemSlot : public engine::Component {
public:
    static constexpr float TutorialFront = 5;

    void Fields(engine::FieldSet& f) override;
    // The first frame: the picture, then the first refresh.
    void Start() override;

    virtual void Initialize() {}
    virtual ShopPopupItemSlotAnimation OnAppear() { return {}; }
    virtual void Refresh();

    // Puts the tutorial's arrow under the buy button, its bubble below the row (ShopRules::ArrowPointsRight),
    // and keeps it.
    void ShowTutorialMessage(BattleTutorialMessageArrow* message);
    BattleTutorialMessageArrow* tutorialMessage() const { return msg_.get(); }
    // The buy and information buttons stop taking input (the tutorial leaves one usable).
    void LockButtons(bool buy, bool hint);
    // The price the last refresh computed.
    std::int32_t cost() const { return cost_; }
    // The tap handlers, also for the pad and tests.
    void OnBuyTap();
    void OnHintTap();

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSprite> image;
    engine::Ref<VoTech::VoOpacityController> doneSprite;
    engine::Ref<engine::TextMesh> priceText;
    engine::Ref<VoTech::VoButtonBase> buyButton;
    engine::Ref<VoTech::VoOpacityController> buyOpacity;
    engine::Ref<VoTech::VoTextMesh> amountText;
    engine::Ref<VoTech::VoOpacityController> amountLabels;
    engine::Ref<VoTech::VoOpacityController> unitLabels;
    engine::Ref<VoTech::VoTextMesh> unitText;
    engine::Ref<VoTech::VoSprite> hintSprite;
    engine::Ref<VoTech::VoSpriteButton> hintButton;
    engine::Ref<VoTech::VoSprite> coinSprite;
    engine::Template amountAnimation;

    engine::Ref<ShopPopup> popup;
    engine::Ref<ShopItem> item;

private:
    engine::Routine BuyRoutine(std::int32_t originalAmount);
    engine::Routine HintRoutine();
    void ShowPicture();
    void ShowPrice(std::int32_t cost, bool free);
    void FlyOff(std::int32_t originalAmount);
    void EndTutorial();

    std::int32_t cost_ = 0;
    engine::Ref<BattleTutorialMessageArrow> msg_;
};

}  // namespace Kestrava
