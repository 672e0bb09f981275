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
#include "tests/battle/ai/ai_fixture.h"

namespace {

using namespace aitest;
using Kestrava::CreatureAction;

class SupportTest : public AiTest {
protected:
    CreatureAction* ReadySpecial(CreatureStack* stack) {
        CreatureAction* special = stack->creature()->specialActions.front().get();
        for (int turns = 0; turns < 5 && !special->IsAvailable(); ++turns) special->NewTurn();
        EXPECT_TRUE(special->IsAvailable()) << special->className;
        stack->specialsAIDelay = 0;
        return special;
    }
    std::vector<PossibleAction> Decided(CreatureAction* special) {
        ai.ClearCandidates();
        ai.DecideSpecial(nullptr);
        std::vector<PossibleAction> out;
        for (const PossibleAction& a : ai.possibleActions())
            if (a.action.get() == special) out.push_back(a);
        return out;
    }
};

TEST_F(SupportTest, AHealGoesToTheStackThatNeedsItMost) {
    Begin({{"Healer", 2}, {"Footman", 6}, {"Archer", 4}});
    CreatureStack* healers = Stack("Healer");
    CreatureStack* footmen = Stack("Footman");
    auto* mend = dynamic_cast<Kestrava::ActionHeal*>(ReadySpecial(healers));
    ASSERT_NE(mend, nullptr);
    Acting(healers);
    const std::int32_t h = mend->value * healers->count;
    ASSERT_EQ(h, 8);
    // Nobody is hurt: no stack needs it.
    EXPECT_TRUE(Decided(mend).empty());

    // Three footmen fell and the top one lost 2: raising them needs more than the whole heal.
    footmen->count = 3;
    footmen->hitPoints = footmen->GetEffectiveAttributes().maxHitPoints - 2;
    std::vector<PossibleAction> choices = Decided(mend);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), footmen->tile());
    EXPECT_EQ(choices[0].priority, 300);

    // Healing hit points only, the 2 missing are a quarter of it: floor(0.25 × 50).
    mend->mode = Kestrava::CreatureStackHealing::HitPointsOnly;
    choices = Decided(mend);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), footmen->tile());
    EXPECT_EQ(choices[0].priority, 12);
}

TEST_F(SupportTest, ASpeedBuffIsUsedWhenAnEnemyComesWithinTheReachItGives) {
    Begin({{"Scout", 4}});
    CreatureStack* scouts = Stack("Scout");
    CreatureStack* wolves = Stack("Wolf");
    OnlyThese({scouts, wolves});
    auto* dash = dynamic_cast<Kestrava::ActionBuff*>(ReadySpecial(scouts));
    ASSERT_NE(dash, nullptr);
    auto* speed = dynamic_cast<Kestrava::SpeedEffect*>(dash->effect.get());
    ASSERT_NE(speed, nullptr);
    dash->className = "GoblinBoot";
    speed->bonus = 2;
    // The scouts walk 4; a tile beside the wolves is 5 steps off: within the reach of 4 + 2 the boost gives.
    Place({{scouts, {2, 3}}, {wolves, {8, 3}}});
    Acting(scouts);
    std::vector<PossibleAction> choices = Decided(dash);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), scouts->tile());
    EXPECT_EQ(choices[0].priority, 500);
    // Farther than the boost reaches: no use.
    Place({{scouts, {2, 3}}, {wolves, {10, 3}}});
    Acting(scouts);
    EXPECT_TRUE(Decided(dash).empty());
    // Under its own name the scouts' dash is a buff the computer player does not use.
    dash->className = "Dash";
    Place({{scouts, {2, 3}}, {wolves, {8, 3}}});
    Acting(scouts);
    EXPECT_TRUE(Decided(dash).empty());
}

TEST_F(SupportTest, ABattleCryCountsTheAlliesItWouldHelp) {
    Begin({{"Footman", 3}});
    CreatureStack* orcs = Stack("Orc");
    auto* cry = dynamic_cast<Kestrava::ActionBuffRandom*>(ReadySpecial(orcs));
    ASSERT_NE(cry, nullptr);
    cry->className = "OrcCry";
    Acting(orcs);
    // Without kinds named every living stack of the side counts: two or more.
    EXPECT_EQ(ai.FindMassBuffTargets(cry, 2), 2);
    std::vector<PossibleAction> choices = Decided(cry);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), orcs->tile());
    EXPECT_EQ(choices[0].priority, 500);
    // Only the wolves are named: one ally.
    cry->targetTypes = {"Wolf"};
    EXPECT_EQ(ai.FindMassBuffTargets(cry, 2), 1);
    choices = Decided(cry);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].priority, 10);
    // Nobody of the kinds named: no cry.
    cry->targetTypes = {"Peasant"};
    EXPECT_TRUE(Decided(cry).empty());
    // Under its own name the orcs' battle cry is not used.
    cry->className = "BattleCry";
    cry->targetTypes.clear();
    EXPECT_TRUE(Decided(cry).empty());
}

TEST_F(SupportTest, ThePackLeaderHowls) {
    Begin({{"WulfLeader", 2}});
    CreatureStack* leader = Stack("WulfLeader");
    CreatureAction* howl = ReadySpecial(leader);
    ASSERT_EQ(howl->className, "Howl");
    Acting(leader);
    const std::vector<PossibleAction> choices = Decided(howl);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), leader->tile());
    EXPECT_EQ(choices[0].priority, 500);
}

}  // namespace

namespace {

using namespace aitest;

class KindAbilityTest : public AiTest {
protected:
    Kestrava::CreatureAction* Ready(CreatureStack* stack) {
        Kestrava::CreatureAction* special = stack->creature()->specialActions.front().get();
        for (int turns = 0; turns < 5 && !special->IsAvailable(); ++turns) special->NewTurn();
        EXPECT_TRUE(special->IsAvailable()) << special->className;
        stack->specialsAIDelay = 0;
        return special;
    }
    std::vector<PossibleAction> Uses(Kestrava::CreatureAction* special, FieldTile* mainTarget = nullptr) {
        ai.ClearCandidates();
        ai.DecideSpecial(mainTarget);
        std::vector<PossibleAction> out;
        for (const PossibleAction& a : ai.possibleActions())
            if (a.action.get() == special) out.push_back(a);
        return out;
    }
};

// The crossbowmen charge their bolt while some enemy stack has at least six times its charged damage left.
TEST_F(KindAbilityTest, TheChargeIsTakenAgainstAnEnemyThatOutlastsSixChargedBolts) {
    Begin({{"Crossbowman", 1}});
    CreatureStack* crossbowmen = Stack("Crossbowman");
    Kestrava::CreatureAction* charge = Ready(crossbowmen);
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
    Begin({{"Chieftain", 1}, {"Footman", 2}, {"Knight", 3}});
    CreatureStack* chieftain = Stack("Chieftain");
    CreatureStack* footmen = Stack("Footman");
    CreatureStack* knights = Stack("Knight");
    CreatureStack* orcs = Stack("Orc");
    OnlyThese({chieftain, footmen, knights, orcs});
    Place({{chieftain, {2, 3}}, {footmen, {3, 2}}, {knights, {3, 4}}, {orcs, {5, 3}}});
    Kestrava::CreatureAction* call = Ready(chieftain);
    ASSERT_EQ(call->className, "JarlCall");
    Acting(chieftain);
    const std::vector<PossibleAction> uses = Uses(call);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), knights->tile()) << "three knights strike the orcs harder than two footmen";
    EXPECT_EQ(uses[0].priority, 500);
}

// A splash special named as the mage's meteor: against stacks standing together it is worth 500; against a
// lone stack that the stack's own attack hurts more it is not used.
TEST_F(KindAbilityTest, AMeteorIsWorthMostWhereItsSplashHitsNeighbours) {
    Begin({{"Brute", 2}});
    CreatureStack* brutes = Stack("Brute");
    CreatureStack* orcs = Stack("Orc");
    CreatureStack* wolves = Stack("Wolf");
    OnlyThese({brutes, orcs, wolves});
    Kestrava::CreatureAction* sweep = Ready(brutes);
    ASSERT_NE(dynamic_cast<Kestrava::ActionWaveSplash*>(sweep), nullptr);
    sweep->className = "MageMeteor";
    Place({{brutes, {3, 3}}, {orcs, {4, 3}}, {wolves, {5, 3}}});
    Acting(brutes);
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
