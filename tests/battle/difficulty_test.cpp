// The difficulty scaling of an enemy army: the change worked out from the row and the hero's leadership,
// bosses taking their share as hit points, counts spread one creature at a time, and kinds with no
// leadership left alone without the scaling running for ever.
#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::GameData::DifficultyInfo;

DifficultyInfo Row(float armyFactor) {
    DifficultyInfo row;
    row.armyFactor = armyFactor;
    return row;
}

class DifficultyTest : public battletest::BattleTest {};

struct ScalingCase {
    float factor;
    std::int32_t change;
    std::int32_t footmen;
    std::int32_t orcs;
};

TEST_F(DifficultyTest, CountsSpreadOverTheWeakestOrStrongestStacks) {
    // Footmen (leadership 20) and orcs (25), 500 power each: 1000 in all.
    const ScalingCase cases[] = {
        {1.0f, 0, 25, 20},     // exactly 1: as authored
        {0.8f, 200, 20, 16},   // 200 taken off, the strongest stack first
        {1.15f, 160, 29, 23},  // 150 raised to 160, the weakest stack first
    };
    for (const ScalingCase& c : cases) {
        CreatureStack* footmen = StackOf("Footman", 25);
        CreatureStack* orcs = StackOf("Orc", 20);
        EXPECT_EQ(Kestrava::AdjustArmyForDifficulty({footmen, orcs}, Row(c.factor), 0), c.change) << c.factor;
        EXPECT_EQ(footmen->count, c.footmen) << c.factor;
        EXPECT_EQ(orcs->count, c.orcs) << c.factor;
    }
}

TEST_F(DifficultyTest, ExtraFactorsFromTheArmysPowerAndTheHerosLeadershipAddUp) {
    DifficultyInfo row = Row(1.0f);
    row.armyExtraMinLeadership = 500;
    row.armyExtraMaxLeadership = 1500;
    row.armyExtraMinFactor = 0.0f;
    row.armyExtraMaxFactor = 0.2f;  // 1000 power: halfway, +0.1
    CreatureStack* footmen = StackOf("Footman", 25);
    CreatureStack* orcs = StackOf("Orc", 20);
    EXPECT_EQ(Kestrava::AdjustArmyForDifficulty({footmen, orcs}, row, 0), 100);
    EXPECT_EQ(footmen->power() + orcs->power(), 1090);  // 100 added while a kind still fits in what is left
}

TEST_F(DifficultyTest, BossesTakeTheirShareAsHitPointsAndKeepTheirCount) {
    CreatureStack* boss = StackOf("WulfLeader", 2);  // leadership 60: 120 power
    const std::int32_t maxHitPoints = Kind("WulfLeader")->attributes.maxHitPoints;
    EXPECT_EQ(Kestrava::AdjustArmyForDifficulty({boss}, Row(1.5f), 0), 60);
    EXPECT_EQ(boss->count, 2);
    EXPECT_EQ(boss->hitPoints, static_cast<std::int32_t>(1.5f * static_cast<float>(maxHitPoints)));
    EXPECT_EQ(boss->creature()->attributes.maxHitPoints, boss->hitPoints);

    CreatureStack* unchanged = StackOf("WulfLeader", 2);
    EXPECT_EQ(Kestrava::AdjustArmyForDifficulty({unchanged}, Row(1.0f), 0), 0);
    EXPECT_EQ(unchanged->creature()->attributes.maxHitPoints, maxHitPoints);
}

TEST_F(DifficultyTest, ABossWithoutCreaturesIsNoDivisorAndWeakeningKeepsOneCreature) {
    CreatureStack* emptyBoss = StackOf("WulfLeader", 0);
    CreatureStack* boss = StackOf("WulfLeader", 1);
    CreatureStack* wolves = StackOf("Wolf", 1);
    const std::int32_t maxHitPoints = Kind("WulfLeader")->attributes.maxHitPoints;
    Kestrava::AdjustArmyForDifficulty({emptyBoss, boss, wolves}, Row(0.5f), 0);
    EXPECT_EQ(emptyBoss->creature()->attributes.maxHitPoints, maxHitPoints);
    EXPECT_LT(boss->creature()->attributes.maxHitPoints, maxHitPoints);
    EXPECT_GE(boss->creature()->attributes.maxHitPoints, 1);
    EXPECT_EQ(wolves->count, 1);
}

TEST_F(DifficultyTest, AKindWithoutLeadershipNeverChangesAndTheFillEnds) {
    ServeKind("Footman", "Phantom", 0);
    CreatureStack* phantoms = StackOf("Phantom", 10);
    CreatureStack* footmen = StackOf("Footman", 5);  // 100 power
    EXPECT_EQ(Kestrava::AdjustArmyForDifficulty({phantoms, footmen}, Row(2.0f), 0), 100);
    EXPECT_EQ(phantoms->count, 10);
    EXPECT_EQ(footmen->count, 10);
    EXPECT_GE(CountLogged("Phantom has a leadership of 0"), 1);
}

TEST_F(DifficultyTest, SingleUnitStacksKeepTheirCount) {
    CreatureStack* single = StackOf("Orc", 1);
    single->scriptData()["SingleUnit"] = true;
    CreatureStack* wolves = StackOf("Wolf", 10);  // 80 power, 105 in all
    EXPECT_EQ(Kestrava::AdjustArmyForDifficulty({single, wolves}, Row(2.0f), 0), 120);
    EXPECT_EQ(single->count, 1);
    EXPECT_EQ(wolves->count, 25);
}

}  // namespace
