// The wave's lobby shop: the creature budget in single precision, the first wave's promotion rule, refills and
// new kinds, abilities and spells, the record restored with its stock recomputed, and no offer shown twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "arena/arena_run.h"
#include "arena_fixture.h"

namespace {

using namespace arenatest;
using namespace Kestrava::Arena;

// Tests how a wave's shop is chosen, first with the pure functions and then through a run.
// CreatureBudget and StockFor set what the hero can afford, DrawShop picks offers and returns them
// together with a record, and RestoreShop turns such a record back into picks. FillShop joins
// these for a session: it draws when the run has no shop record and restores otherwise. Most draw
// tests repeat over many seeds, so their claims must hold whatever the random source gives.
std::vector<CreatureOffer> Offers(int count, int leadership = 10, int level = 1) {
    std::vector<CreatureOffer> offers;
    for (int i = 0; i < count; ++i) offers.push_back({"Kind" + std::to_string(i), leadership, level});
    return offers;
}
// Two picks are the same only if both type and index match, because an index counts within the
// list of its own type.
bool Distinct(const std::vector<ShopPick>& picks) {
    for (std::size_t i = 0; i < picks.size(); ++i)
        for (std::size_t j = i + 1; j < picks.size(); ++j)
            if (picks[i].type == picks[j].type && picks[i].index == picks[j].index) return false;
    return true;
}
// The variables start as an empty object, so no ability counts as unlocked unless a test sets its
// flag. The spells stay empty as well.
ShopHero Hero(int leadership, std::vector<ShopHero::Stack> army = {}) {
    ShopHero hero;
    hero.leadership = leadership;
    hero.slotCount = ArenaSession::SlotCount;
    hero.army = std::move(army);
    hero.variables = Json::object();
    return hero;
}

class ArenaShopTest : public ArenaTest {};

TEST(ArenaShopRules, TheCreatureBudgetIsComputedInSinglePrecision) {
    struct Case {
        int wave, leadership, budget;
    };
    // From wave 1 on these rows fit seven tenths of the leadership, rounded to nearest with halves
    // going to the even number: 105 gives 73.5 and so 74, 115 gives 80.5 and so 80. Precision
    // matters at such ties: a single-precision 0.7 multiplied in double precision falls just under
    // 73.5 and would round to 73. Wave 0 has the whole leadership as its budget.
    const Case cases[] = {{1, 105, 74},  {1, 115, 80},  {1, 150, 105}, {9, 105, 74},
                          {0, 105, 105}, {0, 150, 150}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CreatureBudget(c.wave, c.leadership), c.budget)
            << "wave " << c.wave << ", leadership " << c.leadership;
    // 105 / 20 is cut down to 5. A creature with a leadership of 0 gets no stock, so there is no
    // division by zero.
    EXPECT_EQ(StockFor({"Knight", 20, 4}, 105), 5);
    EXPECT_EQ(StockFor({"Ghost", 0, 1}, 105), 0);
}

// The first two picks come from the first five offers, and the third is the last offer, index 7 of
// 8. The returned promotionShown reports whether this draw made that forced pick.
TEST(ArenaShopRules, TheFirstShopOffersTwoDrawsAndThenTheLastOfferOnce) {
    const auto creatures = Offers(8);
    const ShopOffers offers{creatures, {}, {}};
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::TwisterRandom random(seed);
        ArenaDraws draws(random);
        const ShopDraw first = DrawShop(0, offers, Hero(150), false, draws);
        ASSERT_EQ(first.picks.size(), 3u);
        EXPECT_LT(first.picks[0].index, 5u);
        EXPECT_LT(first.picks[1].index, 5u);
        EXPECT_EQ(first.picks[2].index, 7u);
        EXPECT_TRUE(Distinct(first.picks));
        EXPECT_TRUE(first.promotionShown);
        // 150 / 10 = 15; from wave 1 on the budget of 105 would give 10.
        EXPECT_EQ(first.picks[2].stock, 15) << "the first wave's budget is the whole leadership";
        EXPECT_EQ(first.record[2], Json::parse(R"({"type": 1, "name": "Kind7"})"));

        // With the promotion already shown, the third pick is no longer forced. The last offer may
        // still come up by chance, but indexes 5 and 6 stay out.
        const ShopDraw later = DrawShop(0, offers, Hero(150), true, draws);
        ASSERT_EQ(later.picks.size(), 3u);
        EXPECT_TRUE(Distinct(later.picks));
        for (const ShopPick& p : later.picks) EXPECT_TRUE(p.index < 5 || p.index == 7) << p.index;
        EXPECT_FALSE(later.promotionShown);
    }
}

// With five offers or fewer, the last one is also among the first five, so an ordinary draw could
// take it before the forced pick does. It must still appear once, and in the final place. Fewer
// than three offers give a shorter shop instead of repeats.
TEST(ArenaShopRules, AFirstShopOfFiveOffersOrFewerShowsTheLastOfferOnlyOnce) {
    for (int count : {1, 2, 4, 5}) {
        const auto creatures = Offers(count);
        const ShopOffers offers{creatures, {}, {}};
        for (bool promotionShown : {false, true}) {
            for (std::uint32_t seed = 1; seed <= 30; ++seed) {
                engine::TwisterRandom random(seed);
                ArenaDraws draws(random);
                const ShopDraw draw = DrawShop(0, offers, Hero(150), promotionShown, draws);
                EXPECT_TRUE(Distinct(draw.picks)) << count << " offers, seed " << seed;
                EXPECT_EQ(draw.picks.size(), std::min<std::size_t>(creatures.size(), 3));
                if (!promotionShown) { EXPECT_EQ(draw.picks.back().index, creatures.size() - 1); }
            }
        }
    }
}

TEST(ArenaShopRules, AnOfferTooDearForTheBudgetIsNotShownButUsesItsDraw) {
    // Wave 1, leadership 150: the budget is 105; no army yet, so both draws go to new kinds.
    const std::vector<CreatureOffer> creatures{{"Giant", 120, 1}, {"Knight", 20, 2}, {"Wolf", 15, 1}};
    const ShopOffers offers{creatures, {}, {}};
    // Both values choose the first remaining candidate. The giant needs 120 against a budget of
    // 105, so its stock would be 0 and it is dropped; it has left the candidates all the same, so
    // the second 0 reaches the knight.
    engine::ScriptedRandom random({0u, 0u});  // the giant first, then the knight
    ArenaDraws draws(random);
    const ShopDraw draw = DrawShop(1, offers, Hero(150), false, draws);
    // The dropped giant gets no replacement draw, which leaves one pick. The knight's stock is 105
    // / 20 = 5.
    ASSERT_EQ(draw.picks.size(), 1u);
    EXPECT_EQ(draw.picks[0], (ShopPick{OfferType::Creature, 1, 5}));
    EXPECT_EQ(draw.record, Json::parse(R"([{"type": 1, "name": "Knight"}])"));
}

TEST(ArenaShopRules, OwnedKindsAreRefilledWhileAPlaceIsKeptForANewKind) {
    const std::vector<CreatureOffer> creatures{{"Peasant", 5, 1},  {"Wolf", 8, 1},    {"Archer", 12, 2},
                                               {"Footman", 20, 3}, {"Knight", 40, 4}, {"Orc", 25, 3}};
    const ShopOffers offers{creatures, {}, {}};
    struct Case {
        const char* name;
        int wave;
        // Each stack is a kind, the number owned and its maximum. A stack at its maximum is not
        // refilled.
        std::vector<ShopHero::Stack> army;
        std::set<std::size_t> refills;  // what the refill draws may give
        std::size_t refillCount;
        std::size_t total;
        std::set<std::size_t> never;
    };
    // At wave 1, one of two draws is a refill and the other goes to a new kind. Footman, Knight
    // and Orc would all fit the budget of 105, so price is not what keeps them out. With five
    // stacks at wave 9, all three draws refill. In the last case only the Wolf has room and the
    // Knight is the only kind not owned, so the shop has two offers instead of three.
    const Case cases[] = {
        {"two owned stacks below their maximum, wave 1",
         1,
         {{"Peasant", 3, 30}, {"Wolf", 2, 18}},
         {0, 1},
         1,
         2,
         {3, 4, 5}},
        {"five owned stacks, wave 9: no place kept",
         9,
         {{"Peasant", 3, 30}, {"Wolf", 2, 18}, {"Archer", 1, 12}, {"Footman", 1, 7}, {"Orc", 1, 6}},
         {0, 1, 2, 3, 5},
         3,
         3,
         {4}},
        {"five owned stacks, one below its maximum, wave 9",
         9,
         {{"Peasant", 30, 30}, {"Wolf", 2, 18}, {"Archer", 12, 12}, {"Footman", 7, 7}, {"Orc", 6, 6}},
         {1},
         1,
         2,
         {0, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            engine::TwisterRandom random(seed);
            ArenaDraws draws(random);
            const ShopDraw draw = DrawShop(c.wave, offers, Hero(150, c.army), false, draws);
            ASSERT_EQ(draw.picks.size(), c.total) << "seed " << seed;
            EXPECT_TRUE(Distinct(draw.picks));
            // Refills come first in the picks, so the check covers the leading places only. What
            // follows them may be a new kind.
            for (std::size_t i = 0; i < c.refillCount; ++i)
                EXPECT_TRUE(c.refills.count(draw.picks[i].index)) << draw.picks[i].index;
            for (const ShopPick& p : draw.picks) {
                EXPECT_FALSE(c.never.count(p.index)) << p.index << ", seed " << seed;
                // A leadership of 150 gives a budget of 105 at both waves used here, so a Peasant
                // pick has 105 / 5 = 21 in stock and a Knight pick 105 / 40 = 2.
                EXPECT_EQ(p.stock, 105 / creatures[p.index].leadership);
            }
        }
    }
}

TEST(ArenaShopRules, AbilitiesOfOwnedKindsNotYetUnlockedAndSpellsNotKnownAreOffered) {
    const std::vector<CreatureOffer> creatures;
    // WolfHowl has no flag yet, which counts as not unlocked. KnightCharge is out because the hero
    // owns no Knight.
    const std::vector<AbilityOffer> abilities{{"WolfHowl", true, "Wolf"},
                                              {"KnightCharge", true, "Knight"},
                                              {"WolfBite", true, "Wolf"},
                                              {"WolfCalm", false, "Wolf"}};
    const std::vector<SpellOffer> spells{{"Haste"}, {"Blessing"}, {"FireRain"}};
    const ShopOffers offers{creatures, abilities, spells};
    ShopHero hero = Hero(150, {{"Wolf", 2, 18}});
    hero.variables["WolfBite"] = true;  // already unlocked
    hero.variables["WolfCalm"] = true;  // its flag differs from the offer's value: offered
    hero.spells = {"Haste"};
    std::set<std::size_t> abilitiesSeen, spellsSeen;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::TwisterRandom random(seed);
        ArenaDraws draws(random);
        const ShopDraw wave1 = DrawShop(1, offers, hero, false, draws);  // one ability
        ASSERT_EQ(wave1.picks.size(), 1u);
        EXPECT_EQ(wave1.picks[0].type, OfferType::Ability);
        EXPECT_FALSE(wave1.picks[0].stock.has_value()) << "an ability offer keeps its own stock";
        abilitiesSeen.insert(wave1.picks[0].index);
        // The choice is limited to the first two spells before the known ones are taken out. Haste
        // is known, so Blessing is left; in the other order FireRain could appear as well.
        const ShopDraw wave2 = DrawShop(2, offers, hero, false, draws);  // one spell of the first two
        ASSERT_EQ(wave2.picks.size(), 1u);
        EXPECT_EQ(wave2.picks[0].type, OfferType::Spell);
        spellsSeen.insert(wave2.picks[0].index);
        EXPECT_EQ(wave2.record[0]["type"], 3);
    }
    // The sets gather the picks of all 30 seeds, so this checks both ways: each eligible offer
    // came up at least once, and no other did.
    EXPECT_EQ(abilitiesSeen, (std::set<std::size_t>{0, 3}));
    EXPECT_EQ(spellsSeen, (std::set<std::size_t>{1}));
}

TEST(ArenaShopRules, ARestoredShopKeepsItsOrderRecomputesItsStockAndSkipsWhatItCannotShow) {
    const std::vector<CreatureOffer> creatures{{"Peasant", 5, 1}, {"Knight", 40, 4}, {"Giant", 200, 1}};
    const std::vector<AbilityOffer> abilities{{"WolfHowl", true, "Wolf"}, {"WolfHowl", false, "Wolf"}};
    const std::vector<SpellOffer> spells{{"Haste"}};
    const ShopOffers offers{creatures, abilities, spells};
    // Entries are dropped when the offer does not exist (Ghost), the type is unknown or is text
    // (7, "1"), there is no usable name, the kind was already restored (the second Knight), or the
    // budget of 80 buys none (Giant at 200). One WolfHowl entry brings back both abilities of that
    // name, in the order of the offers.
    const Json record = Json::parse(R"([{"type": 3, "name": "Haste"}, {"type": 1, "name": "Knight"},
        {"type": 1, "name": "Ghost"}, {"type": 7, "name": "Peasant"}, {"type": 1}, {"type": 1, "name": ""},
        {"type": 1, "name": "Giant"}, {"type": 2, "name": "WolfHowl"}, {"type": 1, "name": "Knight"},
        {"type": "1", "name": "Peasant"}, {"type": 1, "name": "Peasant"}])");
    const std::vector<ShopPick> picks = RestoreShop(record, offers, 80);
    // Stock is worked out again from the budget and not read from the record: 80 / 40 = 2 Knights
    // and 80 / 5 = 16 Peasants. Spells and abilities carry none.
    const std::vector<ShopPick> expected{{OfferType::Spell, 0, std::nullopt},
                                         {OfferType::Creature, 1, 2},
                                         {OfferType::Ability, 0, std::nullopt},
                                         {OfferType::Ability, 1, std::nullopt},
                                         {OfferType::Creature, 0, 16}};
    EXPECT_EQ(picks, expected);
}

TEST_F(ArenaShopTest, TheWaveShopIsDrawnOnceAndRestoredAfterwardsWhateverTheSource) {
    const auto creatures = Offers(8);
    const ShopOffers offers{creatures, {}, {}};
    ArenaSession* run = ArenaSession::StartNew();
    // The preference must still be unset here, or the last offer would not be forced into the
    // third place below.
    EXPECT_EQ(prefs().GetInt(PromotionKey, 0), 0);
    engine::TwisterRandom first(9);
    const std::vector<ShopPick> drawn = FillShop(*run, offers, first);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].index, 7u);
    EXPECT_EQ(prefs().GetInt(PromotionKey, 0), 1);
    ASSERT_TRUE(run->Variables().contains("shop"));
    EXPECT_EQ(run->Variables()["shop"].size(), 3u);
    // Another seed must give the same picks, stock included, because the run now holds a shop
    // record and nothing is drawn.
    engine::TwisterRandom other(1234);
    EXPECT_EQ(FillShop(*run, offers, other), drawn);
    // Moving to the next wave drops the record, so the next FillShop will draw again.
    run->Win(10);
    EXPECT_FALSE(run->Variables().contains("shop"));
}

}  // namespace
