// A save never loses what the content cannot resolve: stacks, items and spells whose templates are missing
// or cannot be read stay in the record as they were and are written back unchanged, while the hero cannot
// field, equip or cast them; and the record's numbers keep to their ranges.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/data/quantity.h"
#include "tests/model/tome1/hero_fixture.h"

namespace {

using namespace herotest;

class HeroKeptEntriesTest : public HeroTest {
protected:
    // 20 peasants in slot 0 and 10 archers in slot 1, the straw hat worn and the bow owned, two spells.
    Json Written() {
        EXPECT_TRUE(hero->AddCreatures(Kind("Peasant"), 20));
        EXPECT_TRUE(hero->AddCreatures(Kind("Archer"), 10));
        hero->Items().push_back(std::make_shared<PlayerItem>(PlayerItem{ItemNamed("HelmStrawHat"), false}));
        hero->Items().push_back(std::make_shared<PlayerItem>(PlayerItem{ItemNamed("WeaponBow"), true}));
        hero->SetEquippedItem(PlayerItemSlot::Helmet, ItemNamed("HelmStrawHat"));
        EXPECT_TRUE(hero->AddSpell(Spell("FireRain")));
        EXPECT_TRUE(hero->AddSpell(Spell("Haste")));
        return hero->ToElementary();
    }
    // The content breaks: the peasant's and the straw hat's files lose a comma, the fire rain's is gone.
    static void BreakContent() {
        engine::Resources::Override("Creatures/Peasant", R"({"name": "Peasant" "components": []})");
        engine::Resources::Override("Tome 1/Items/HelmStrawHat", R"({"name": "HelmStrawHat" "components": []})");
        engine::Resources::Override("Tome 1/Spells/FireRain", "{");
        Kestrava::Testing::UnloadCatalogues();
    }
    std::size_t HeroWarnings() const {
        return static_cast<std::size_t>(std::count_if(logged.begin(), logged.end(), [](const std::string& line) {
            return line.find("Hero record:") != std::string::npos;
        }));
    }
};

TEST_F(HeroKeptEntriesTest, WhatTheContentLacksIsKeptAndWrittenBackUnchanged) {
    const Json written = Written();
    BreakContent();
    logged.clear();
    Hero back;
    back.FromElementary(written);

    // The hero has only what the content knows.
    ASSERT_EQ(back.AvailableArmy().size(), 1u);
    EXPECT_EQ(back.AvailableArmy()[0]->Creature->className, "Archer");
    EXPECT_EQ(back.GetEquippedArmy(0), nullptr);
    EXPECT_EQ(back.GetEquippedArmy(1), back.AvailableArmy()[0]);
    ASSERT_EQ(back.Items().size(), 1u);
    EXPECT_EQ(back.GetEquippedItem(PlayerItemSlot::Helmet), nullptr);
    EXPECT_EQ(back.Spells()[0], nullptr);
    ASSERT_NE(back.Spells()[1], nullptr);
    EXPECT_EQ(back.GetAttributeValue(PlayerAttribute::Leadership), 200);  // no hat's bonus

    // One line says what was kept; the content's files were reported as the content's errors.
    EXPECT_EQ(HeroWarnings(), 1u);
    EXPECT_TRUE(
        Logged("Hero record: the content lacks creature kind Peasant, item HelmStrawHat, equipped item "
               "HelmStrawHat, spell FireRain; kept in the save"));
    EXPECT_TRUE(Logged("error: pallete has null: Creatures/Peasant"));

    // Stored again, the record is the one that was read.
    EXPECT_EQ(back.ToElementary(), written);

    // Once the content is mended, the next read finds everything again. The record is taken before the
    // catalogues go, since a hero's stacks point into them.
    const Json stored = back.ToElementary();
    engine::Resources::ClearOverrides();
    Spell("FireRain");
    Spell("Haste");
    Kestrava::Testing::UnloadCatalogues();
    Hero mended;
    mended.FromElementary(stored);
    EXPECT_EQ(mended.GetEquippedArmy(0)->Creature->className, "Peasant");
    EXPECT_EQ(mended.GetEquippedArmy(0)->Count, 20);
    EXPECT_EQ(mended.GetEquippedItem(PlayerItemSlot::Helmet), ItemNamed("HelmStrawHat"));
    EXPECT_TRUE(mended.KnowsSpell("FireRain"));
}

TEST_F(HeroKeptEntriesTest, TheHerosOwnChangesLeaveTheKeptEntriesInPlace) {
    const Json written = Written();
    BreakContent();
    Hero back;
    back.FromElementary(written);
    // A new stack, a new spell and the archers moved: the wolves take the free slot 0, so the peasants stay
    // in the army without a slot (a stack is never lost for a slot), and a new spell does not take the slot
    // of the one the content lacks (that would lose it).
    ASSERT_TRUE(back.AddCreatures(Kind("Wolf"), 3));
    back.SetEquippedArmy(3, back.AvailableArmy()[0]);
    ASSERT_TRUE(back.AddSpell(Spell("Blizzard")));
    EXPECT_EQ(back.Spells()[2]->Spell->className, "Blizzard");
    const Json again = back.ToElementary();
    EXPECT_EQ(again["availableArmy"].dump(),
              R"([{"creature":"Peasant","count":20},{"creature":"Archer","count":10},{"creature":"Wolf","count":3}])");
    EXPECT_EQ(again["selectedArmy"].dump(), "[2,-1,-1,1,-1]");
    EXPECT_EQ(again["spells"].dump(), R"(["FireRain","Haste","Blizzard",null,null])");
    EXPECT_EQ(again["equippedItems"].dump(), R"({"helmet":"HelmStrawHat"})");

    // Wearing another helmet takes the slot for good.
    engine::Resources::Override("Tome 1/Items/HelmKnight",
                                R"({"name": "HelmKnight", "components": [{"type": "Item", "slot": 0}]})");
    back.SetEquippedItem(PlayerItemSlot::Helmet, ItemNamed("HelmKnight"));
    EXPECT_EQ(back.ToElementary()["equippedItems"].dump(), R"({"helmet":"HelmKnight"})");
}

TEST_F(HeroKeptEntriesTest, TheRecordsNumbersKeepToTheirRanges) {
    // Each field kind with values past its range: what it reads as.
    struct Case {
        const char* record;
        std::int32_t gold, xp, level, playSeconds, leadershipBonus, attackLevel;
    };
    for (const Case& c : {
             Case{R"({"gold": -5, "xp": -1, "level": -3, "playTime": -60})", 0, 0, 0, 0, 0, 0},
             Case{R"({"gold": 2147483647, "xp": 2147483647, "level": 2147483647, "playTime": 2147483647})",
                  Quantity::kMax, Quantity::kMax, 11, Quantity::kMax, 0, 0},
             Case{R"({"gold": 1e300, "level": 1.5, "playTime": "long"})", 0, 0, 0, 0, 0, 0},
             Case{R"({"attributeBonuses": {"leadership": 2147483647}, "attributeLevels": {"attack": 99}})", 0, 0, 0, 0,
                  1'000'000, 7},
             Case{R"({"attributeBonuses": {"leadership": -2147483648}, "attributeLevels": {"attack": -4}})", 0, 0, 0, 0,
                  -1'000'000, 0},
         }) {
        hero->FromElementary(Json::parse(c.record));
        EXPECT_EQ(hero->gold(), c.gold) << c.record;
        EXPECT_EQ(hero->xp(), c.xp) << c.record;
        EXPECT_EQ(hero->level(), c.level) << c.record;
        EXPECT_EQ(hero->PlayTime().count(), c.playSeconds) << c.record;
        EXPECT_EQ(hero->AttributeBonuses().Get(PlayerAttribute::Leadership), c.leadershipBonus) << c.record;
        EXPECT_EQ(hero->AttributeLevels.Get(PlayerAttribute::Attack), c.attackLevel) << c.record;
    }
    // A level-up of an attribute at its last level keeps it there, so the record reads back as it was written.
    hero->FromElementary(Json::parse(R"({"level": 2, "attributeLevels": {"attack": 7}})"));
    ASSERT_TRUE(hero->LevelUp(PlayerAttribute::Attack, 1));
    EXPECT_EQ(hero->AttributeLevels.Get(PlayerAttribute::Attack), 7);
    // A stack's count below zero reads as none.
    hero->FromElementary(
        Json::parse(R"({"availableArmy": [{"creature": "Wolf", "count": -148}], "selectedArmy": [0]})"));
    EXPECT_EQ(hero->AvailableArmy()[0]->Count, 0);
    EXPECT_EQ(hero->GetEquippedArmy(0), nullptr);
}

TEST_F(HeroKeptEntriesTest, AmountsStopAtTheTopOfTheirRange) {
    hero->FromElementary(Json::parse(R"({"gold": 2147483600, "xp": 2147483600, "level": 1})"));
    hero->AddGold(120);  // a win's gold
    hero->AddXP(120);
    EXPECT_EQ(hero->gold(), Quantity::kMax);
    EXPECT_EQ(hero->xp(), Quantity::kMax);
    EXPECT_EQ(hero->ToElementary()["gold"], Quantity::kMax);
    // The level table ends: a hero with all the experience there is can level up to the last row only.
    EXPECT_EQ(hero->ShouldLevelUp(), 10);

    // The play clock takes a frame of any length in one step, and ignores nonsense.
    hero->AdvancePlayTime(3e9f);
    EXPECT_EQ(hero->PlayTime().count(), Quantity::kMax);
    hero->AdvancePlayTime(-5.0f);
    hero->AdvancePlayTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(hero->PlayTime().count(), Quantity::kMax);

    // Leadership bonuses from a save and from items add up without wrapping.
    hero->AttributeBonuses().Set(PlayerAttribute::Leadership, 1'000'000);
    engine::Resources::Override("Tome 1/Items/HelmKnight",
                                R"({"name": "HelmKnight", "components": [{"type": "Item", "slot": 0,
                                    "attributeBonuses": [{"attribute": 0, "value": 1000000}]}]})");
    hero->Items().push_back(std::make_shared<PlayerItem>(PlayerItem{ItemNamed("HelmKnight"), false}));
    hero->SetEquippedItem(PlayerItemSlot::Helmet, ItemNamed("HelmKnight"));
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Leadership), 2'000'000 + 200);
    // A stack grows without wrapping.
    ASSERT_TRUE(hero->AddCreatures(Kind("Wolf"), Quantity::kMax - 5));
    hero->AddCreatures(Kind("Wolf"), 100);
    EXPECT_EQ(hero->AvailableArmy()[0]->Count, Quantity::kMax);
}

}  // namespace
