/*
 * Works out stock, comments, looks and positions from the values passed in and keeps no state, so
 * equal inputs give equal answers.
 */
#include "campaign/shop/shop_rules.h"

#include <algorithm>

namespace Kestrava::ShopRules {

// An empty list has no stock.
bool HasStock(std::span<const StockedOffer> offers) {
    return std::any_of(offers.begin(), offers.end(),
                       [](const StockedOffer& o) { return o.isAvailable && !IsSoldOut(o.amount); });
}

std::string CreatureComment(std::int32_t owned, std::int32_t maximum) {
    const char* colour = CreatureCanBeBought(owned, maximum) ? "#fff" : "#6f6";
    return std::string("<color=") + colour + ">" + std::to_string(owned) + "</color>/" + std::to_string(maximum);
}

std::string BonusComment(std::int32_t value) { return "+" + std::to_string(value); }

// A sold-out offer returns early with only its cost and the mark set. For 3 in stock with a label,
// cost 50 and 40 gold, the label shows but `buyEnabled` is false.
SlotLook LookOf(const SlotFacts& facts, std::int32_t gold) {
    SlotLook look;
    look.cost = facts.cost;
    look.soldOut = IsSoldOut(facts.amount);
    if (look.soldOut) return look;
    look.hint = facts.hasHint;
    look.comment = facts.hasComment;
    look.stockLabel = ShowsStockLabel(facts.amount, facts.hasAmountLabel);
    look.free = facts.cost <= 0;
    look.buyEnabled = BuyEnabled({facts.amount, facts.canBeBought, facts.cost}, gold);
    return look;
}

std::vector<float> SlotPositions(std::size_t count, float anchorX, float spacing) {
    std::vector<float> xs;
    // Without this return, `count - 1` would wrap round to a huge unsigned number.
    if (count == 0) return xs;
    const float first = anchorX - spacing * static_cast<float>(count - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) xs.push_back(first + static_cast<float>(i) * spacing);
    return xs;
}

}  // namespace Kestrava::ShopRules
