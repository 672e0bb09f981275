// The first campaign's hero on the real creature and item data: money and experience, levels, the attribute
// formula and its cache, the army slots with their leadership and star rules, spells and equipment.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "tests/model/tome1/hero_fixture.h"

namespace {

using namespace herotest;

// Only the subscription matters to the callers; the returned number is the counter before an event
// has run. The handler holds the counter by reference, so the event must not be raised once the
// counter is out of scope.
int Count(VoTech::Event<Player&>& event, int& counter) {
    event.AddListener(VoTech::EventHandler<void(Player&)>::Bind([&counter](Player&) { ++counter; }));
    return counter;
}

// Both change events are counted, so an amount that leaves the purse as it was has to pass without
// raising one.
TEST_F(HeroTest, GoldAndExperienceIgnoreAmountsThatChangeNothing) {
    int gold = 0, xp = 0;
    Count(hero->GoldChanged, gold);
    Count(hero->XPChanged, xp);
    hero->AddGold(0);
    hero->AddGold(-5);
    hero->AddXP(0);
    EXPECT_EQ(gold + xp, 0);
    hero->AddGold(30);
    EXPECT_TRUE(hero->SpendGold(0));
    // One more than the 30 owned is refused whole: nothing is taken, as the next check shows.
    EXPECT_FALSE(hero->SpendGold(31));
    EXPECT_EQ(hero->gold(), 30);
    EXPECT_TRUE(hero->SpendGold(10));
    hero->SetGold(-1);
    hero->SetGold(20);  // unchanged
    // The two events are the gain of 30 and the payment of 10. Had -1 been clamped to 0 instead of
    // ignored, it and the return to 20 would have raised two more.
    EXPECT_EQ(gold, 2);
    hero->SetGold(500);
    EXPECT_EQ(hero->gold(), 500);
    EXPECT_EQ(gold, 3);
}

// ShouldLevelUp gives the number of levels the experience has earned but the hero has not yet
// taken, not a yes or no.
TEST_F(HeroTest, LevelUpsFollowTheLevelTable) {
    struct Case {
        std::int32_t xp, expected;
    };
    // The values sit on both sides of a threshold: 399 earns nothing and 400 the first level,
    // 20999 earns nine and 21000 the tenth. 300000 still gives 10 because the table has no further
    // row.
    for (const Case c :
         {Case{0, 0}, Case{399, 0}, Case{400, 1}, Case{1000, 2}, Case{20999, 9}, Case{21000, 10}, Case{300000, 10}}) {
        Hero h;
        h.NewGame();
        h.AddXP(c.xp);
        EXPECT_EQ(h.ShouldLevelUp(), c.expected) << c.xp;
    }
    int levels = 0;
    Count(hero->LevelChanged, levels);
    hero->AddXP(300000);
    // The second argument is how many levels the attribute gains, so 0 raises the hero alone.
    // Starting from level 1, ten calls end at level 11.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(hero->LevelUp(PlayerAttribute::Attack, 0)) << i;
    EXPECT_EQ(hero->level(), 11);
    EXPECT_EQ(hero->ShouldLevelUp(), 0);
    // At the last level the call is refused before anything changes: the level stays 11 and no
    // eleventh event is raised.
    EXPECT_FALSE(hero->LevelUp(PlayerAttribute::Attack, 1));
    EXPECT_EQ(hero->level(), 11);
    EXPECT_EQ(levels, 10);
}

// 1000 experience covers two level-ups, so the expected 33 is the amount for level 3.
TEST_F(HeroTest, MinimumBattleGoldGrowsWithTheLevel) {
    hero->AddXP(1000);
    ASSERT_TRUE(hero->LevelUp(PlayerAttribute::Attack, 1));
    ASSERT_TRUE(hero->LevelUp(PlayerAttribute::Attack, 1));
    EXPECT_EQ(Tables::GetMinBattleGold(*hero), 33);
}

TEST_F(HeroTest, AttributeValuesFollowLevelsBonusesAndItems) {
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Leadership), 200);
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Attack), 0);
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Wisdom), 0);  // not an attribute of this hero

    hero->SetEquippedItem(PlayerItemSlot::Belt, ItemNamed("BeltBandit"));  // leadership +10
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Leadership), 210);
    // The bonus is written straight into the bonus set, not through a setter of the hero, and the
    // value read next must already include it.
    hero->AttributeBonuses().Set(PlayerAttribute::Spirit, 3);
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Spirit), 3);

    hero->AddXP(400);
    ASSERT_TRUE(hero->LevelUp(PlayerAttribute::Leadership, 2));  // level 2 (220) and leadership level 2 (50)
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Leadership), 220 + 50 + 10);
    // The 400 experience paid for level 2 only, yet this second call succeeds: LevelUp does not
    // check experience, so callers have to ask ShouldLevelUp first. It brings the hero to level 3,
    // whose base leadership is 260.
    ASSERT_TRUE(hero->LevelUp(PlayerAttribute::Endurance, 3));
    hero->SetEquippedItem(PlayerItemSlot::Armor, ItemNamed("ArmorChainMail"));  // endurance +2, leadership +20
    // Three levels of endurance plus the mail's 2.
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Endurance), 5);
    // Item bonuses are summed over the slots: 10 from the belt and 20 from the mail.
    EXPECT_EQ(hero->GetAttributeItemBonus(PlayerAttribute::Leadership), 30);
    hero->SetEquippedItem(PlayerItemSlot::Belt, nullptr);
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Leadership), 260 + 50 + 20);
}

// The result says whether the creatures found a place, not whether they were kept: a false for a
// real kind still leaves a new stack in the available army.
TEST_F(HeroTest, AddCreaturesKeepsEveryStackListedAndSlotsOnlyWhatTheRulesAllow) {
    EXPECT_FALSE(hero->AddCreatures(nullptr, 5));
    // Five kinds of one or two stars fill the slots: 1 + 1 + 1 + 1 + 2 stars.
    for (const char* name : {"Peasant", "Wolf", "Bandit", "Peon", "Scout"})
        EXPECT_TRUE(hero->AddCreatures(Kind(name), 4)) << name;
    EXPECT_FALSE(hero->AddCreatures(Kind("Archer"), 4));  // all slots full
    EXPECT_EQ(hero->AvailableArmy().size(), 6u);
    EXPECT_FALSE(hero->IsArmyEquipped(hero->AvailableArmy().back()));
    EXPECT_TRUE(hero->AddCreatures(Kind("Archer"), 2));  // owned: added to its stack, slotted or not
    // The 4 that found no slot and the 2 added later share one stack; a second call for an owned
    // kind makes no new entry.
    EXPECT_EQ(hero->AvailableArmy().back()->Count, 6);

    Hero stars;
    stars.NewGame();
    // 4 + 4 + 3 + 3 stars, then a 2-star kind would make 16 of 15.
    for (const char* name : {"Knight", "WulfLeader", "Orc", "Footman"})
        EXPECT_TRUE(stars.AddCreatures(Kind(name), 1)) << name;
    EXPECT_FALSE(stars.AddCreatures(Kind("Archer"), 1));
    // The peasant's single star brings 14 to exactly 15, so the limit itself is allowed. The
    // refused archers took neither a slot nor stars, but they are listed, which makes six stacks.
    EXPECT_TRUE(stars.AddCreatures(Kind("Peasant"), 1));
    EXPECT_EQ(stars.AvailableArmy().size(), 6u);

    Hero weak;
    weak.NewGame();
    weak.AttributeBonuses().Set(PlayerAttribute::Leadership, -190);  // 10 leadership: no knight can follow
    // A knight needs 40 leadership, and 10 / 40 rounds down to 0.
    EXPECT_EQ(Kind("Knight")->MaxCreaturesFor(weak), 0);
    EXPECT_FALSE(weak.AddCreatures(Kind("Knight"), 3));
    // Two peasants could follow (10 / 5), so it is the count of zero that is refused here.
    EXPECT_FALSE(weak.AddCreatures(Kind("Peasant"), 0));  // nothing to lead
    EXPECT_EQ(weak.AvailableArmy().size(), 2u);
    EXPECT_EQ(weak.GetEquippedArmy(0), nullptr);
}

// A slot adds coolness x creatures led x leadership cost, where those led are the smaller of the
// stack's count and leadership / cost. Each change follows a reading of the power, so a stale
// cached value would fail the next check.
TEST_F(HeroTest, ArmyPowerFollowsTheSlotsAndTheHerosLeadership) {
    ASSERT_TRUE(hero->AddCreatures(Kind("Peasant"), 100));  // leadership 5: 200 / 5 = 40 of them lead
    EXPECT_FLOAT_EQ(hero->ArmyPower(), 1.0f * 40 * 5);
    hero->AttributeBonuses().Set(PlayerAttribute::Leadership, 50);
    EXPECT_FLOAT_EQ(hero->ArmyPower(), 1.0f * 50 * 5);
    hero->AddXP(400);
    ASSERT_TRUE(hero->LevelUp(PlayerAttribute::Attack, 1));  // level 2: 220 + 50
    EXPECT_FLOAT_EQ(hero->ArmyPower(), 1.0f * 54 * 5);
    ASSERT_TRUE(hero->AddCreatures(Kind("Knight"), 2));  // 2 of 6 lead: coolness 1.2 x 2 x 40
    EXPECT_FLOAT_EQ(hero->ArmyPower(), 270.0f + 1.2f * 2 * 40);
    // The peasants leave the slot but remain owned, and their 270 goes with the slot.
    hero->SetEquippedArmy(0, nullptr);
    EXPECT_FLOAT_EQ(hero->ArmyPower(), 1.2f * 2 * 40);
}

// A stack sits in one slot at most, so placing it elsewhere empties its old slot, and the whole
// move raises a single event.
TEST_F(HeroTest, ASlotTakesAStackFromTheSlotItSatIn) {
    ASSERT_TRUE(hero->AddCreatures(Kind("Wolf"), 3));
    const Player::ArmyRef wolf = hero->GetEquippedArmy(0);
    ASSERT_NE(wolf, nullptr);
    int changes = 0;
    Count(hero->EquippedArmyChanged, changes);
    hero->SetEquippedArmy(2, wolf);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(hero->GetEquippedArmy(0), nullptr);
    EXPECT_EQ(hero->GetEquippedArmy(2), wolf);
    // Three calls that change nothing: the slot it already has, and indices just past either end
    // of the five slots.
    hero->SetEquippedArmy(2, wolf);
    hero->SetEquippedArmy(5, wolf);
    hero->SetEquippedArmy(-1, nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(hero->GetEquippedArmy(7), nullptr);
    // Position on the left, slot on the right: slot 0 is in the middle (position 2), with slots 1
    // and 2 beside it and 3 and 4 at the ends. Each slot appears once.
    const std::int32_t expected[] = {3, 1, 0, 2, 4};
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(hero->GetSlotIndexAtPosition(i), expected[i]);
}

TEST_F(HeroTest, SpellsFillTheFirstEmptySlotAndAreReportedWhenLearnedOrKnown) {
    EXPECT_FALSE(hero->AddSpell(nullptr));
    const char* names[] = {"FireRain", "Haste", "StoneSkin", "Heal", "Lightning"};
    for (const char* name : names) EXPECT_TRUE(hero->AddSpell(Spell(name))) << name;
    EXPECT_TRUE(hero->AddSpell(Spell("Haste")));      // known: no change, still reported
    EXPECT_FALSE(hero->AddSpell(Spell("Blizzard")));  // all five slots hold spells
    // The second Haste is the known spell reported again; the null and the refused Blizzard leave
    // no entry.
    EXPECT_EQ(achievements.learned,
              (std::vector<std::string>{"FireRain", "Haste", "StoneSkin", "Heal", "Lightning", "Haste"}));
    EXPECT_TRUE(hero->KnowsSpell("Heal"));
    EXPECT_FALSE(hero->KnowsSpell("Blizzard"));
}

TEST_F(HeroTest, EquippingReportsTheEquipmentAchievementsAndStateTags) {
    hero->SetEquippedItem(PlayerItemSlot::Boots, ItemNamed("ArmorLeather"));  // not a slot of this hero
    EXPECT_TRUE(achievements.reports.empty());
    hero->SetEquippedItem(PlayerItemSlot::Armor, ItemNamed("ArmorMageRobe"));  // top class, tag "MageRobe"
    hero->SetEquippedItem(PlayerItemSlot::Helmet, ItemNamed("HelmStrawHat"));
    using Report = std::pair<std::string, float>;
    // The values are shares of four slots. equipped_2 counts filled slots, 1/4 and then 2/4, while
    // equipped_3 counts top-class items and stays at 1/4 because the straw hat is not one.
    EXPECT_EQ(achievements.reports, (std::vector<Report>{{"equipped_1", 1.0f},
                                                         {"equipped_2", 0.25f},
                                                         {"equipped_3", 0.25f},
                                                         {"equipped_1", 1.0f},
                                                         {"equipped_2", 0.5f},
                                                         {"equipped_3", 0.25f}}));
    EXPECT_EQ(hero->State(), (std::set<std::string>{"MageRobe"}));
    achievements.reports.clear();
    hero->SetEquippedItem(PlayerItemSlot::Armor, nullptr);
    // Taking an item off reports only the filled share, now the helmet's 1/4, and withdraws the
    // robe's tag from the state.
    EXPECT_EQ(achievements.reports, (std::vector<Report>{{"equipped_2", 0.25f}}));
    EXPECT_TRUE(hero->State().empty());
}

// The returned number counts the real choices. Leadership fills the places left over and is not
// counted.
TEST_F(HeroTest, LevelUpChoicesAreFixedUpToLevelTenThenDrawnFromWhatCanStillRise) {
    PlayerAttribute a1, a2;
    EXPECT_EQ(hero->GetAttributesToLevelUp(1, a1, a2), 2);
    EXPECT_EQ(a1, PlayerAttribute::Attack);
    EXPECT_EQ(a2, PlayerAttribute::Endurance);
    EXPECT_EQ(hero->GetAttributesToLevelUp(9, a1, a2), 2);
    EXPECT_EQ(a1, PlayerAttribute::Spirit);
    EXPECT_EQ(a2, PlayerAttribute::Attack);

    // Level 7 is the last for these four, so none can still rise and both places fall to
    // Leadership.
    for (auto attribute :
         {PlayerAttribute::Attack, PlayerAttribute::Endurance, PlayerAttribute::Spirit, PlayerAttribute::Knowledge})
        hero->AttributeLevels.Set(attribute, 7);
    EXPECT_EQ(hero->GetAttributesToLevelUp(11, a1, a2), 0);
    EXPECT_EQ(a1, PlayerAttribute::Leadership);
    EXPECT_EQ(a2, PlayerAttribute::Leadership);
    hero->AttributeLevels.Set(PlayerAttribute::Spirit, 6);
    EXPECT_EQ(hero->GetAttributesToLevelUp(0, a1, a2), 1);
    EXPECT_EQ(a1, PlayerAttribute::Spirit);
    EXPECT_EQ(a2, PlayerAttribute::Leadership);

    hero->AttributeLevels.Clear();
    // The pair is random here, so the rules are checked over several seeds: two different
    // attributes, neither of them Leadership.
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        engine::Random::Seed(seed);
        EXPECT_EQ(hero->GetAttributesToLevelUp(12, a1, a2), 2);
        EXPECT_NE(a1, a2);
        EXPECT_NE(a1, PlayerAttribute::Leadership);
        EXPECT_NE(a2, PlayerAttribute::Leadership);
    }
    // Leadership's place goes to the last candidate (knowledge), so drawing 0 twice picks knowledge, then
    // the candidate moved into its place (spirit).
    engine::ScopedRandomSource zeros(std::make_unique<engine::ScriptedRandom>());
    EXPECT_EQ(hero->GetAttributesToLevelUp(12, a1, a2), 2);
    EXPECT_EQ(a1, PlayerAttribute::Knowledge);
    EXPECT_EQ(a2, PlayerAttribute::Spirit);
}

TEST_F(HeroTest, PlayTimeCountsWholeSecondsOnlyPastOne) {
    hero->AdvancePlayTime(0.6f);
    hero->AdvancePlayTime(0.4f);  // exactly 1: not yet counted
    EXPECT_EQ(hero->PlayTime().count(), 0);
    hero->AdvancePlayTime(0.5f);
    // The clock stood at exactly 1 and now passes it with 1.5: one second is counted and 0.5 is
    // carried over.
    EXPECT_EQ(hero->PlayTime().count(), 1);
    hero->AdvancePlayTime(3725.0f);
    // The carried 0.5 makes 3725.5, of which 3725 are counted in one step on top of the first
    // second.
    EXPECT_EQ(hero->PlayTime().count(), 3726);
}

// The flag starts false, so the first call is no change. NewGame clears the flag through the same
// event, which is the second change.
TEST_F(HeroTest, NotifyHeroRaisesItsEventOnAChangeOnly) {
    int changes = 0;
    Count(hero->NotifyHeroChanged, changes);
    hero->SetNotifyHero(false);
    hero->SetNotifyHero(true);
    hero->SetNotifyHero(true);
    EXPECT_EQ(changes, 1);
    hero->NewGame();
    EXPECT_FALSE(hero->NotifyHero());
    EXPECT_EQ(changes, 2);
}

}  // namespace
