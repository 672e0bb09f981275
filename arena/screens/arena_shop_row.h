// ArenaShop: the lobby's row of offers, one ArenaShopItemSlot card per offer, centred on `slotsContainer`,
// `slotsSpacing` apart. Showing the row fades it in and then turns its cards over one after another. While
// one offer's purchase or hint routine runs the row is locked and every tap on a card is ignored; the row
// redraws every card afterwards. The rules are in arena_shop_row_rules.h.
//
// ArenaShopItemSlot: one card: the offer's picture, comment, stock, sold-out mark, price (or the word for
// free, centred, without the coin), a buy button and a hint button. The card pays for a purchase (the gold,
// then one off a counted stock) and runs the offer's Buy under the row's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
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

class GamepadUINavigator;
class ShopItem;
class ArenaShop;

class ArenaShopItemSlot : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // The first display: the cover's back, the picture, then the first refresh.
    void Start() override;

    void Refresh();
    // Turns the card over.
    engine::WaitHandle Show();
    // The tap handlers, also for the pad and tests.
    void OnBuyTap();
    void OnHintTap();
    // The price the last refresh computed.
    std::int32_t cost() const { return cost_; }

    engine::Ref<VoTech::VoSprite> cover;
    std::string coverSprite;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSprite> image;
    engine::Ref<VoTech::VoOpacityController> doneSprite;
    engine::Ref<engine::TextMesh> priceText;
    engine::Ref<VoTech::VoButtonBase> buyButton;
    engine::Ref<VoTech::VoTextMesh> amountText;
    engine::Ref<VoTech::VoOpacityController> amountLabels;
    engine::Ref<VoTech::VoOpacityController> unitLabels;
    engine::Ref<VoTech::VoTextMesh> unitText;
    engine::Ref<VoTech::VoSprite> hintSprite;
    engine::Ref<VoTech::VoSpriteButton> hintButton;
    engine::Ref<VoTech::VoSprite> coinSprite;

    engine::Ref<ArenaShop> shop;
    engine::Ref<ShopItem> item;

private:
    engine::Routine Appear();
    // Runs an offer's routine under the row's lock, then redraws the row.
    engine::Routine Locked(engine::Routine routine);

    std::int32_t cost_ = 0;
};

class ArenaShop : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    // One card per offer, centred on the container.
    void Configure();
    // Fades the row in and turns the cards over; the handle ends when the last card has turned.
    engine::WaitHandle Show();
    void Refresh();

    const std::vector<engine::Ref<ArenaShopItemSlot>>& slots() const { return slots_; }

    engine::Template slotPrototype;
    float slotsSpacing = 200;
    engine::Ref<engine::Object> slotsContainer;
    engine::Ref<VoTech::VoOpacityController> opacityController;

    // The offers, in order, each with its shop set; filled before Configure.
    std::vector<engine::Ref<ShopItem>> items;
    // True while an offer's purchase or hint routine runs.
    bool locked = false;

private:
    engine::Routine ShowRoutine();

    std::vector<engine::Ref<ArenaShopItemSlot>> slots_;
    engine::Ref<GamepadUINavigator> gamepad_;
};

}  // namespace Kestrava
