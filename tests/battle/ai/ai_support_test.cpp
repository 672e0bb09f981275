// The computer player's support abilities on the forest mission: the healer's mend goes to the stack that
// needs it most, a speed buff is used when an enemy comes within the reach it gives, a battle cry over the
// side counts the allies it would help, the pack leader howls, and other buffs find no use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/actions/action_area.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_buff_mass.h"
#include "model/effects/attribute_effects.h"
#include "tests/battle/ai/special_fixture.h"

namespace {

using namespace aitest;

using SupportTest = SpecialTest;

TEST_F(SupportTest, AHealGoesToTheStackThatNeedsItMost) {
    Begin({{"Healer", 2}, {"Footman", 6}, {"Archer", 4}});
    CreatureStack* healers = Stack("Healer");
    CreatureStack* footmen = Stack("Footman");
    auto* mend = dynamic_cast<Kestrava::ActionHeal*>(Ready(healers));
    ASSERT_NE(mend, nullptr);
    Acting(healers);
    const std::int32_t h = mend->value * healers->count;
    ASSERT_EQ(h, 8);
    // Nobody is hurt: no stack needs it.
    EXPECT_TRUE(Uses(mend).empty());

    // Three footmen fell and the top one lost 2: raising them needs more than the whole heal.
    footmen->count = 3;
    footmen->hitPoints = footmen->GetEffectiveAttributes().maxHitPoints - 2;
    std::vector<PossibleAction> choices = Uses(mend);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), footmen->tile());
    EXPECT_EQ(choices[0].priority, 300);

    // Healing hit points only, the 2 missing are a quarter of it: floor(0.25 × 50).
    mend->mode = Kestrava::CreatureStackHealing::HitPointsOnly;
    choices = Uses(mend);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), footmen->tile());
    EXPECT_EQ(choices[0].priority, 12);
}

TEST_F(SupportTest, ASpeedBuffIsUsedWhenAnEnemyComesWithinTheReachItGives) {
    // The scouts walk 5; a tile beside the wolves is 5 steps off: beyond a walk, within the 5 + 2 the boost
    // gives.
    const std::vector<CreatureStack*> stacks = Stage({{"Scout", 4}}, {{"Scout", {2, 3}}, {"Wolf", {8, 3}}});
    CreatureStack* scouts = stacks[0];
    CreatureStack* wolves = stacks[1];
    auto* dash = dynamic_cast<Kestrava::ActionBuff*>(Ready(scouts));
    ASSERT_NE(dash, nullptr);
    auto* speed = dynamic_cast<Kestrava::SpeedEffect*>(dash->effect.get());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(dash->className, "GoblinBoot") << "the scouts' dash is a boost of speed the computer player knows";
    speed->bonus = 2;
    std::vector<PossibleAction> choices = Uses(dash);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), scouts->tile());
    EXPECT_EQ(choices[0].priority, 500);
    // Farther than the boost reaches: no use.
    Place({{scouts, {2, 3}}, {wolves, {10, 3}}});
    Acting(scouts);
    EXPECT_TRUE(Uses(dash).empty());
}

TEST_F(SupportTest, ABattleCryCountsTheAlliesItWouldHelp) {
    Begin({{"Footman", 3}});
    CreatureStack* orcs = Stack("Orc");
    auto* cry = dynamic_cast<Kestrava::ActionBuffRandom*>(Ready(orcs));
    ASSERT_NE(cry, nullptr);
    EXPECT_EQ(cry->className, "OrcCry") << "the orcs' battle cry is the cry the computer player knows";
    Acting(orcs);
    // Without kinds named every living stack of the side counts: two or more.
    EXPECT_EQ(ai.FindMassBuffTargets(cry, 2), 2);
    std::vector<PossibleAction> choices = Uses(cry);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), orcs->tile());
    EXPECT_EQ(choices[0].priority, 500);
    // Only the wolves are named: one ally.
    cry->targetTypes = {"Wolf"};
    EXPECT_EQ(ai.FindMassBuffTargets(cry, 2), 1);
    choices = Uses(cry);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].priority, 10);
    // Nobody of the kinds named: no cry.
    cry->targetTypes = {"Peasant"};
    EXPECT_TRUE(Uses(cry).empty());
}

TEST_F(SupportTest, ThePackLeaderHowls) {
    Begin({{"WulfLeader", 2}});
    CreatureStack* leader = Stack("WulfLeader");
    CreatureAction* howl = Ready(leader);
    ASSERT_EQ(howl->className, "Howl");
    Acting(leader);
    const std::vector<PossibleAction> choices = Uses(howl);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), leader->tile());
    EXPECT_EQ(choices[0].priority, 500);
}

using KindAbilityTest = SpecialTest;

// The crossbowmen charge their bolt while some enemy stack has at least six times its charged damage left.
TEST_F(KindAbilityTest, TheChargeIsTakenAgainstAnEnemyThatOutlastsSixChargedBolts) {
    Begin({{"Crossbowman", 1}});
    CreatureStack* crossbowmen = Stack("Crossbowman");
    CreatureAction* charge = Ready(crossbowmen);
    ASSERT_EQ(charge->className, "ChargeShot");
    Acting(crossbowmen);
    std::vector<PossibleAction> uses = Uses(charge);
    ASSERT_EQ(uses.size(), 1u) << "one crossbowman's bolt is small against the orcs";
    EXPECT_EQ(uses[0].target.get(), crossbowmen->tile());
    EXPECT_EQ(uses[0].priority, 500);
    // A great many crossbowmen finish any of the forest's stacks in fewer than six bolts.
    crossbowmen->count = 500;
    Acting(crossbowmen);
    EXPECT_TRUE(Uses(charge).empty());
}

// The chieftain calls the ally that hurts an enemy most with its own attack.
TEST_F(KindAbilityTest, TheCallGoesToTheAllyWhoseAttackHurtsMost) {
    const std::vector<CreatureStack*> stacks =
        Stage({{"Chieftain", 1}, {"Footman", 2}, {"Knight", 3}},
              {{"Chieftain", {2, 3}}, {"Footman", {3, 2}}, {"Knight", {3, 4}}, {"Orc", {5, 3}}});
    CreatureStack* knights = stacks[2];
    CreatureAction* call = Ready(stacks[0]);
    ASSERT_EQ(call->className, "JarlCall");
    const std::vector<PossibleAction> uses = Uses(call);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), knights->tile()) << "three knights strike the orcs harder than two footmen";
    EXPECT_EQ(uses[0].priority, 500);
}

// The brutes' splash: against stacks standing together it is worth 500; against a
// lone stack that the stack's own attack hurts more it is not used.
TEST_F(KindAbilityTest, AMeteorIsWorthMostWhereItsSplashHitsNeighbours) {
    const std::vector<CreatureStack*> stacks =
        Stage({{"Brute", 2}}, {{"Brute", {3, 3}}, {"Orc", {4, 3}}, {"Wolf", {5, 3}}});
    CreatureStack* brutes = stacks[0];
    CreatureStack* orcs = stacks[1];
    CreatureStack* wolves = stacks[2];
    CreatureAction* sweep = Ready(brutes);
    ASSERT_NE(dynamic_cast<Kestrava::ActionWaveSplash*>(sweep), nullptr);
    EXPECT_EQ(sweep->className, "MageMeteor") << "the brutes' sweep is the splash the computer player knows";
    std::vector<PossibleAction> uses = Uses(sweep);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].priority, 500);
    // The wolves far away: the orcs stand alone beside the brutes.
    Place({{brutes, {3, 3}}, {orcs, {4, 3}}, {wolves, {11, 5}}});
    Acting(brutes);
    uses = Uses(sweep);
    Kestrava::ActionBase* cleave = brutes->creature()->GetDefaultAction();
    const bool strikeHurtsMore = cleave->GetAverageDamage(orcs) > sweep->GetAverageDamage(orcs);
    if (strikeHurtsMore) {
        for (const PossibleAction& a : uses) EXPECT_NE(a.target.get(), orcs->tile()) << "the cleave does better";
    } else {
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].priority, 100) << "no splash";
    }
}

}  // namespace
