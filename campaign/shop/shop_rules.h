// The shop's rules, plain functions over plain values, shared by the map's shop, its window and the arena's
// shop row so that every place that sells decides alike.
//
// Stock: a stock of -1 (the authored default) is unlimited: never sold out, its price is shown, its buy
// button follows the usual checks, and a purchase leaves it at -1. Any other stock of 0 or less is sold out;
// a positive stock goes down by one per purchase. Whether a one-time offer can be bought again is the
// offer's own check, apart from its stock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Kestrava::ShopRules {

inline constexpr std::int32_t UnlimitedStock = -1;

constexpr bool IsUnlimited(std::int32_t amount) { return amount == UnlimitedStock; }
constexpr bool IsSoldOut(std::int32_t amount) { return !IsUnlimited(amount) && amount <= 0; }
// The stock after one purchase: unlimited stays unlimited, a positive stock goes down by one, a sold-out
// one stays where it is.
constexpr std::int32_t StockAfterPurchase(std::int32_t amount) { return amount > 0 ? amount - 1 : amount; }
// Offers authored with more than one have a stock label; it shows while the stock is counted.
constexpr bool HasAmountLabel(std::int32_t startAmount) { return startAmount > 1; }
constexpr bool ShowsStockLabel(std::int32_t amount, bool hasAmountLabel) { return amount >= 0 && hasAmountLabel; }
// The hero pays a price of 0 or less with any purse.
constexpr bool CanAfford(std::int32_t gold, std::int32_t cost) { return cost <= 0 || gold >= cost; }

// What a slot decides from an offer: whether its buy button takes taps.
struct OfferView {
    std::int32_t amount = UnlimitedStock;
    bool canBeBought = true;  // the offer's own check (owned already, at its maximum, ...)
    std::int32_t cost = 0;
};
constexpr bool BuyEnabled(const OfferView& offer, std::int32_t gold) {
    return !IsSoldOut(offer.amount) && offer.canBeBought && CanAfford(gold, offer.cost);
}

// An offer as the shop's marker sees it.
struct StockedOffer {
    bool isAvailable = true;
    std::int32_t amount = UnlimitedStock;
};
// The shop has stock while some offer is available and not sold out; whether an offer is shown in the
// window (enabled) does not count here.
bool HasStock(std::span<const StockedOffer> offers);

// Creatures (how many of a kind the hero may lead is the catalogue's CreatureMetadata::MaxCreaturesFor):
// whether one more can be bought, the price (a custom cost of 0 or more, else the catalogue's) and the
// comment "owned/maximum", green once the maximum is reached.
constexpr bool CreatureCanBeBought(std::int32_t owned, std::int32_t maximum) { return owned < maximum; }
constexpr std::int32_t CreatureCost(std::int32_t customCost, std::int32_t catalogueCost) {
    return customCost >= 0 ? customCost : catalogueCost;
}
std::string CreatureComment(std::int32_t owned, std::int32_t maximum);

// Spells: only a spell the hero does not know, and only while a spell slot is free, so that the player is
// never charged for nothing.
constexpr bool SpellCanBeBought(bool knowsSpell, bool hasFreeSpellSlot) { return !knowsSpell && hasFreeSpellSlot; }

// An attribute bonus's comment: "+" and the value.
std::string BonusComment(std::int32_t value);

// What a shop window's slot shows of an offer, decided from what the offer says and the hero's gold.
struct SlotFacts {
    std::int32_t amount = UnlimitedStock;
    bool hasAmountLabel = false;
    bool canBeBought = true;
    std::int32_t cost = 0;
    bool hasHint = false;
    bool hasComment = false;
};
struct SlotLook {
    bool soldOut = false;     // the sold-out mark in place of the picture, the price and the buttons
    bool hint = false;        // the information button
    bool comment = false;     // the comment line
    bool stockLabel = false;  // the stock label, showing `amount`
    bool free = false;        // the word for free, centred, and no coin; else the price and the coin
    std::int32_t cost = 0;    // always the offer's price, also for an unlimited or sold-out offer
    bool buyEnabled = false;
};
SlotLook LookOf(const SlotFacts& facts, std::int32_t gold);

// The x of each of `count` slots centred on `anchorX`, `spacing` apart.
std::vector<float> SlotPositions(std::size_t count, float anchorX, float spacing);
// A window of more than three offers takes its wide back.
constexpr bool UsesWideBack(std::size_t count) { return count > 3; }
// The tutorial's arrow points up at a corner of the buy button from below the row of offers, where the window
// has room beside its gold: its bubble hangs away from the gold's number, to the right of a slot right of the
// window's middle and to the left of the others (the arrow then points right). `slotX` is the slot's place
// across the window.
constexpr bool ArrowPointsRight(float slotX) { return slotX < 1; }
// The old stock flies off after a purchase that changed a shown, counted stock.
constexpr bool StockFliesOff(std::int32_t before, std::int32_t after, bool label) {
    return label && after != before && after >= 0;
}

}  // namespace Kestrava::ShopRules
