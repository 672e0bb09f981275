/*
 * Decides from plain values what a card shows, what a tap does and how far the reveal has come. It
 * keeps no state: the cards pass in offer facts and gold, the row's routines pass in elapsed
 * seconds, and they apply the results themselves.
 */
#include "arena/screens/arena_shop_row_rules.h"

#include <algorithm>

#include "framework/easings.h"

namespace Kestrava::Arena::ShopRow {

CardLook CardLookOf(const ShopRules::SlotFacts& facts, std::int32_t gold) {
    CardLook look;
    look.hint = facts.hasHint;
    look.comment = facts.hasComment;
    look.stockLabel = ShopRules::ShowsStockLabel(facts.amount, facts.hasAmountLabel);
    look.soldOut = ShopRules::IsSoldOut(facts.amount);
    look.cost = facts.cost;
    // A price below zero counts as free as well.
    look.free = facts.cost <= 0;
    look.buyEnabled = ShopRules::BuyEnabled({facts.amount, facts.canBeBought, facts.cost}, gold);
    return look;
}

BuyTap OnBuyTap(bool hasOffer, bool rowLocked, std::int32_t gold, std::int32_t cost) {
    if (!hasOffer || rowLocked) return BuyTap::Ignore;
    return ShopRules::CanAfford(gold, cost) ? BuyTap::Buy : BuyTap::Refresh;
}

float RowOpacity(float elapsed) { return std::clamp(elapsed / FadeTime, 0.0f, 1.0f); }

// Card 2 starts at 0.5 + 2 * (0.5 + 0.2) = 1.9 seconds.
float CardTurnStart(std::size_t index) { return FadeTime + static_cast<float>(index) * (TurnTime + TurnPause); }

CardTurn CardTurnAt(float elapsed) {
    const float half = TurnTime / 2;
    CardTurn turn;
    // The scale keeps its default of 1 here, so the cover ends at full width.
    if (elapsed >= TurnTime) {
        turn.faceShown = true;
        turn.done = true;
        return turn;
    }
    // This is the distance from the middle of the turn: with a half of 0.25 it falls from 0.25 to
    // 0 and rises again, and the cover's width follows it. A negative time counts as 0.
    const float t = elapsed < half ? half - std::max(elapsed, 0.0f) : elapsed - half;
    turn.coverScaleX = VoTech::Easings::easeOutCirc(0, 1, t / half);
    turn.faceShown = elapsed >= half;
    return turn;
}

}  // namespace Kestrava::Arena::ShopRow
