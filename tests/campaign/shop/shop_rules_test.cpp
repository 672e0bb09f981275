// The shop's rules over plain values: what a stock means (unlimited at -1, sold out at 0 or less, one less per
// purchase), the stock label, when a buy button takes taps, when a shop has stock, the creature offer's
// leadership cap with its comment, the creature's price and the spell offer's check.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "campaign/shop/shop_rules.h"
#include "model/catalogue/creature_metadata.h"

namespace campaigntest {
namespace {

namespace Rules = Kestrava::ShopRules;

struct StockCase {
    int amount;
    int startAmount;
    bool soldOut;
    bool label;
    int afterPurchase;
};

TEST(ShopRulesTest, StockOfMinusOneIsUnlimitedAndOtherStocksCountDown) {
    const StockCase cases[] = {
        {-1, -1, false, false, -1},  // the authored default: unlimited, no label, a purchase leaves it
        {-1, 5, false, false, -1},   // unlimited in the save beside a counted start
        {3, 3, false, true, 2},      // counted: the label, one less
        {1, 1, false, false, 0},     // a single one: no label, sold out after the purchase
        {0, 3, true, true, 0},       // sold out: the label still reads 0, nothing to lower
        {-4, 3, true, false, -4},    // a damaged stock below -1 reads sold out and stays
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << ", start " << c.startAmount);
        EXPECT_EQ(Rules::IsSoldOut(c.amount), c.soldOut);
        EXPECT_EQ(Rules::ShowsStockLabel(c.amount, Rules::HasAmountLabel(c.startAmount)), c.label);
        EXPECT_EQ(Rules::StockAfterPurchase(c.amount), c.afterPurchase);
    }
}

TEST(ShopRulesTest, TheBuyButtonNeedsStockTheOffersOwnCheckAndTheGold) {
    struct Case {
        Rules::OfferView offer;
        int gold;
        bool enabled;
    };
    const Case cases[] = {
        {{-1, true, 50}, 50, true},     // unlimited and affordable
        {{-1, false, 50}, 500, false},  // unlimited, but a one-time offer already bought
        {{-1, true, 50}, 49, false},    // unlimited, the price is still asked
        {{2, true, 0}, 0, true},        // free with an empty purse
        {{2, true, -5}, 0, true},       // a negative price takes nothing
        {{0, true, 0}, 100, false},     // sold out
        {{-3, true, 0}, 100, false},    // below -1: sold out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.offer.amount << ", cost " << c.offer.cost << ", gold "
                                        << c.gold);
        EXPECT_EQ(Rules::BuyEnabled(c.offer, c.gold), c.enabled);
    }
}

TEST(ShopRulesTest, AShopHasStockWhileAnAvailableOfferIsNotSoldOut) {
    struct Case {
        const char* what;
        std::vector<Rules::StockedOffer> offers;
        bool stock;
    };
    const Case cases[] = {
        {"no offers", {}, false},
        {"every offer at 0", {{true, 0}, {true, 0}}, false},
        {"one counted offer left", {{true, 0}, {true, 2}}, true},
        {"an unlimited offer", {{true, 0}, {true, -1}}, true},
        {"the stocked offer is not available", {{false, 3}, {true, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::HasStock(c.offers), c.stock) << c.what;
}

TEST(ShopRulesTest, TheCreatureOfferStopsAtTheHerosLeadership) {
    struct Case {
        int heroLeadership;
        int kindLeadership;
        int owned;
        int maximum;
        bool buyable;
        const char* comment;
    };
    const Case cases[] = {
        {100, 30, 3, 3, false, "<color=#6f6>3</color>/3"},
        {100, 30, 2, 3, true, "<color=#fff>2</color>/3"},
        {100, 0, 0, 0, false, "<color=#6f6>0</color>/0"},  // a kind that takes no leadership cannot be led
        {29, 30, 0, 0, false, "<color=#6f6>0</color>/0"},
        {120, 12, 11, 10, false, "<color=#6f6>11</color>/10"},  // more than the cap (leadership was lost)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroLeadership << " / " << c.kindLeadership << ", owned " << c.owned);
        Kestrava::GameData::CreatureMetadata kind;
        kind.leadership = c.kindLeadership;
        const int maximum = kind.MaxCreaturesFor(c.heroLeadership);
        EXPECT_EQ(maximum, c.maximum);
        EXPECT_EQ(Rules::CreatureCanBeBought(c.owned, maximum), c.buyable);
        EXPECT_EQ(Rules::CreatureComment(c.owned, maximum), c.comment);
    }
}

TEST(ShopRulesTest, ACreaturesPriceIsItsCustomCostUnlessThatIsBelowZero) {
    EXPECT_EQ(Rules::CreatureCost(0, 14), 0) << "free";
    EXPECT_EQ(Rules::CreatureCost(-1, 14), 14) << "the catalogue's";
    EXPECT_EQ(Rules::CreatureCost(30, 14), 30);
}

TEST(ShopRulesTest, ASpellIsSoldOnlyWhenUnknownAndASlotIsFree) {
    EXPECT_TRUE(Rules::SpellCanBeBought(false, true));
    EXPECT_FALSE(Rules::SpellCanBeBought(true, true)) << "known";
    EXPECT_FALSE(Rules::SpellCanBeBought(false, false)) << "every slot taken: the player would pay for nothing";
}

TEST(ShopRulesTest, ASlotAlwaysComputesItsPriceAndShowsAnUnlimitedOfferForSale) {
    struct Case {
        const char* what;
        Rules::SlotFacts facts;
        int gold;
        bool soldOut, stockLabel, free, buy;
    };
    const Case cases[] = {
        {"unlimited, priced", {-1, false, true, 30, true, false}, 100, false, false, false, true},
        {"unlimited, too dear", {-1, false, true, 30, true, false}, 10, false, false, false, false},
        {"unlimited, bought once already", {-1, false, false, 30, true, false}, 100, false, false, false, false},
        {"counted with its label", {3, true, true, 0, true, true}, 0, false, true, true, true},
        {"the last one, no label", {1, false, true, 5, false, false}, 5, false, false, false, true},
        {"sold out", {0, true, true, 40, true, true}, 100, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rules::SlotLook look = Rules::LookOf(c.facts, c.gold);
        EXPECT_EQ(look.soldOut, c.soldOut);
        EXPECT_EQ(look.stockLabel, c.stockLabel);
        EXPECT_EQ(look.free, c.free);
        EXPECT_EQ(look.buyEnabled, c.buy);
        EXPECT_EQ(look.cost, c.facts.cost) << "the price is computed whatever the stock";
        EXPECT_EQ(look.hint, !c.soldOut && c.facts.hasHint);
        EXPECT_EQ(look.comment, !c.soldOut && c.facts.hasComment);
    }
}

TEST(ShopRulesTest, SlotsAreCentredOnTheAnchorAndTheOldStockFliesOffOnlyWhenShown) {
    EXPECT_EQ(Rules::SlotPositions(3, 0, 200), (std::vector<float>{-200, 0, 200}));
    EXPECT_EQ(Rules::SlotPositions(4, 10, 200), (std::vector<float>{-290, -90, 110, 310}));
    EXPECT_TRUE(Rules::SlotPositions(0, 0, 200).empty());
    EXPECT_FALSE(Rules::UsesWideBack(3));
    EXPECT_TRUE(Rules::UsesWideBack(4));
    // The tutorial's bubble hangs away from the gold's number: right of a slot right of the window's middle,
    // left of the others (the arrow then points right).
    EXPECT_TRUE(Rules::ArrowPointsRight(-90));
    EXPECT_TRUE(Rules::ArrowPointsRight(0));
    EXPECT_FALSE(Rules::ArrowPointsRight(110));
    EXPECT_TRUE(Rules::StockFliesOff(3, 2, true));
    EXPECT_FALSE(Rules::StockFliesOff(1, 0, false)) << "a single one has no label";
    EXPECT_FALSE(Rules::StockFliesOff(-1, -1, false)) << "unlimited";
}

}  // namespace
}  // namespace campaigntest
