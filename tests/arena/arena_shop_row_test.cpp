// The lobby's shop row: what a card shows and whether it sells (the unlimited stock of -1 included), what a
// tap does while the row is busy, and the row's fade and card turns.
#include <gtest/gtest.h>

#include "arena/screens/arena_shop_row_rules.h"

namespace {

using namespace Kestrava::Arena::ShopRow;
using Kestrava::ShopRules::SlotFacts;

// Tests the shop row's rules as plain functions, with no scene or engine. CardLookOf turns an
// offer's facts and the hero's gold into what a card shows, OnBuyTap and HintTapRuns decide what a
// tap does, and the timing functions give the fade and the turns for a moment in seconds.
TEST(ArenaShopRow, WhatACardShowsAndWhetherItSells) {
    struct Case {
        const char* name;
        SlotFacts facts;
        int gold;
        bool stockLabel, soldOut, free, buyEnabled;
        int cost;
    };
    // The facts are, in order: stock, whether the stock label shows, the offer's own check, cost,
    // hint and comment. Sold out means a stock of exactly 0, so -1 stays buyable. Buying needs all
    // three of stock, the offer's check and enough gold; 90 against 100 fails even with unlimited
    // stock.
    const Case cases[] = {
        {"a stock of 5 with its label", {5, true, true, 100, false, false}, 500, true, false, false, true, 100},
        {"sold out", {0, true, true, 100, false, false}, 500, true, true, false, false, 100},
        {"unlimited stays buyable", {-1, false, true, 100, false, false}, 500, false, false, false, true, 100},
        {"unlimited with too little gold", {-1, false, true, 100, false, false}, 90, false, false, false, false, 100},
        {"90 gold against 100", {3, true, true, 100, false, false}, 90, true, false, false, false, 100},
        {"free with no gold", {1, false, true, 0, false, false}, 0, false, false, true, true, 0},
        {"the offer's own check", {5, true, false, 10, false, false}, 500, true, false, false, false, 10},
        {"no label below 2", {1, false, true, 10, false, false}, 500, false, false, false, true, 10},
    };
    for (const Case& c : cases) {
        const CardLook look = CardLookOf(c.facts, c.gold);
        EXPECT_EQ(look.stockLabel, c.stockLabel) << c.name;
        EXPECT_EQ(look.soldOut, c.soldOut) << c.name;
        EXPECT_EQ(look.free, c.free) << c.name;
        EXPECT_EQ(look.buyEnabled, c.buyEnabled) << c.name;
        EXPECT_EQ(look.cost, c.cost) << c.name;
    }
}

TEST(ArenaShopRow, TheHintAndCommentShowWhateverTheStock) {
    const CardLook soldOut = CardLookOf({0, true, true, 10, true, true}, 100);
    EXPECT_TRUE(soldOut.soldOut);
    EXPECT_TRUE(soldOut.hint);
    EXPECT_TRUE(soldOut.comment);
    const CardLook plain = CardLookOf({2, true, true, 10, false, false}, 100);
    EXPECT_FALSE(plain.hint);
    EXPECT_FALSE(plain.comment);
}

TEST(ArenaShopRow, ACountedStockGoesDownToSoldOut) {
    SlotFacts facts{5, true, true, 10, false, false};
    int gold = 1000;
    for (int expected = 5; expected > 0; --expected) {
        ASSERT_EQ(facts.amount, expected);
        // The tap function only decides. The test takes the gold and lowers the stock itself, as a
        // purchase would.
        ASSERT_EQ(OnBuyTap(true, false, gold, facts.cost), BuyTap::Buy);
        gold -= facts.cost;
        facts.amount = Kestrava::ShopRules::StockAfterPurchase(facts.amount);
    }
    // Five purchases leave 950 gold, so the disabled button can only come from the empty stock.
    const CardLook look = CardLookOf(facts, gold);
    EXPECT_TRUE(look.soldOut);
    EXPECT_FALSE(look.buyEnabled);
}

TEST(ArenaShopRow, TapsWhileTheRowIsBusyAreIgnored) {
    struct Case {
        bool hasOffer, locked;
        int gold, cost;
        BuyTap buy;
        bool hint;
    };
    // A missing offer or a locked row is ignored before gold is looked at. After that, gold equal
    // to the cost buys, and less than the cost refreshes the card. The hint does not depend on
    // gold: it still runs at 90 against 100.
    const Case cases[] = {
        {true, false, 100, 100, BuyTap::Buy, true},     {true, true, 100, 100, BuyTap::Ignore, false},
        {false, false, 100, 10, BuyTap::Ignore, false}, {true, false, 90, 100, BuyTap::Refresh, true},
        {true, false, 0, 0, BuyTap::Buy, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnBuyTap(c.hasOffer, c.locked, c.gold, c.cost), c.buy) << c.gold << " " << c.cost << c.locked;
        EXPECT_EQ(HintTapRuns(c.hasOffer, c.locked), c.hint);
    }
}

TEST(ArenaShopRow, TheRowFadesInThenTheCardsTurnOneAfterAnother) {
    EXPECT_FLOAT_EQ(RowOpacity(0), 0);
    EXPECT_FLOAT_EQ(RowOpacity(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(RowOpacity(0.7f), 1);
    // Cards start 0.7 seconds apart, the first when the fade ends at 0.5. A turn takes 0.5
    // seconds, so 0.2 seconds pass between one card's end and the next one's start.
    EXPECT_FLOAT_EQ(CardTurnStart(0), 0.5f);
    EXPECT_FLOAT_EQ(CardTurnStart(1), 1.2f);
    EXPECT_FLOAT_EQ(CardTurnStart(2), 1.9f);

    EXPECT_FLOAT_EQ(CardTurnAt(0).coverScaleX, 1);
    EXPECT_FALSE(CardTurnAt(0).faceShown);
    float previous = 1;
    // In the first half of the turn the cover may only get narrower. The small tolerance allows
    // for rounding in the float steps.
    for (float t = 0; t < 0.25f; t += 0.02f) {
        const CardTurn turn = CardTurnAt(t);
        EXPECT_LE(turn.coverScaleX, previous + 1e-6f) << t;
        EXPECT_FALSE(turn.faceShown);
        previous = turn.coverScaleX;
    }
    // The face appears exactly when the cover has no width, so the swap cannot be seen. The cover
    // then widens again to its full scale.
    EXPECT_NEAR(CardTurnAt(0.25f).coverScaleX, 0, 1e-6f);
    EXPECT_TRUE(CardTurnAt(0.25f).faceShown);
    EXPECT_GT(CardTurnAt(0.4f).coverScaleX, CardTurnAt(0.3f).coverScaleX);
    const CardTurn done = CardTurnAt(0.5f);
    EXPECT_TRUE(done.done);
    EXPECT_FLOAT_EQ(done.coverScaleX, 1);
}

TEST(ArenaShopRow, TheCardsStandCentredOnTheContainer) {
    using Kestrava::ShopRules::SlotPositions;
    // The first position is the centre minus half of the spacing times one less than the count: 0
    // - 200 * 2 / 2 = -200 for three cards, and -100 for two.
    EXPECT_EQ(SlotPositions(3, 0, 200), (std::vector<float>{-200, 0, 200}));
    EXPECT_EQ(SlotPositions(2, 0, 200), (std::vector<float>{-100, 100}));
}

}  // namespace
