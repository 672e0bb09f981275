// The computer player's special abilities on the forest mission: the knights' charge (a melee special) and
// the archers' fire arrow (a ranged one) aim at the best-scored target; abilities known by name (the
// control of an enemy, the wave around the stack) decide their own way; the round delay and availability
// gate them all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/battle/ai/special_fixture.h"

namespace {

using namespace aitest;

class MoverSpecialTest : public SpecialTest {
protected:
    // Knights at (3, 3) with orcs beside them and wolves two tiles off.
    CreatureAction* KnightsBesideOrcs() {
        const std::vector<CreatureStack*> stacks =
            Stage({{"Knight", 2}}, {{"Knight", {3, 3}}, {"Orc", {4, 3}}, {"Wolf", {3, 5}}});
        knights = stacks[0];
        orcs = stacks[1];
        wolves = stacks[2];
        return Ready(knights);
    }
    CreatureStack* knights = nullptr;
    CreatureStack* orcs = nullptr;
    CreatureStack* wolves = nullptr;
};

TEST_F(MoverSpecialTest, AMeleeSpecialAimsAtTheBestScoredTargetWithTheShareItCanAbsorb) {
    CreatureAction* charge = KnightsBesideOrcs();
    ASSERT_EQ(charge->className, "KnightCharge");
    ai.DecideSpecial(nullptr);
    const std::vector<PossibleAction> choices = ChoicesOf(charge);
    ASSERT_EQ(choices.size(), 1u);
    // The orcs beside the knights threaten them; the wolves reach nobody yet and score 0.
    EXPECT_EQ(choices[0].target.get(), orcs->tile());
    EXPECT_FALSE(choices[0].moveTo) << "no walk to the orcs";
    const float k = ai.CalculateTargetPriority(*charge, orcs, nullptr).k;
    EXPECT_EQ(choices[0].priority, static_cast<std::int32_t>(std::floor(1000 * k)));
}

TEST_F(MoverSpecialTest, AShooterUsesAMeleeSpecialOnlyWhereItNeedsNoWalk) {
    CreatureAction* charge = KnightsBesideOrcs();
    knights->creature()->isShooter = true;
    ai.DecideSpecial(nullptr);
    ASSERT_EQ(ChoicesOf(charge).size(), 1u) << "the orcs stand beside them";
    ai.ClearCandidates();
    Place({{knights, {3, 3}}, {orcs, {6, 3}}, {wolves, {3, 5}}});
    Acting(knights);
    ai.DecideSpecial(nullptr);
    EXPECT_TRUE(ChoicesOf(charge).empty()) << "every target needs a walk";
}

TEST_F(MoverSpecialTest, TheRoundDelayAndAvailabilityGateTheSpecial) {
    CreatureAction* charge = KnightsBesideOrcs();
    ASSERT_EQ(battle->currentRound(), 1);
    knights->specialsAIDelay = 1;
    ai.DecideSpecial(nullptr);
    EXPECT_TRUE(ChoicesOf(charge).empty()) << "a delay of 1 keeps it back in round 1";
    knights->specialsAIDelay = 0;
    charge->isLocked = true;
    ai.DecideSpecial(nullptr);
    EXPECT_TRUE(ChoicesOf(charge).empty()) << "a locked special is not available";
    charge->isLocked = false;
    ai.DecideSpecial(nullptr);
    EXPECT_EQ(ChoicesOf(charge).size(), 1u);
}

TEST_F(MoverSpecialTest, ARangedSpecialAimsAtTheBestScoredTarget) {
    // The hero's archers have their fire arrow once the story has taught it.
    Kestrava::GameData::Save::Current()->Variables().SetFlag("ArcherSpecialEnabled", true);
    // The bandits stand beside the footmen, the bandits' archers across the board.
    const std::vector<CreatureStack*> stacks =
        Stage({{"Archer", 6}, {"Footman", 3}},
              {{"Archer", {1, 1}}, {"Footman", {5, 3}}, {"Bandit", {6, 3}}, {"ArcherBandit", {10, 4}}});
    CreatureStack* archers = stacks[0];
    CreatureStack* bandits = stacks[2];
    CreatureStack* shooters = stacks[3];
    CreatureAction* fire = Ready(archers);
    ASSERT_EQ(fire->className, "FireArrow");
    ai.DecideSpecial(nullptr);
    const std::vector<PossibleAction> choices = ChoicesOf(fire);
    ASSERT_EQ(choices.size(), 1u);
    const float shooterScore = ai.CalculateTargetPriority(*fire, shooters, nullptr).value;
    const float banditScore = ai.CalculateTargetPriority(*fire, bandits, nullptr).value;
    CreatureStack* best = shooterScore > banditScore ? shooters : bandits;
    EXPECT_EQ(choices[0].target.get(), best->tile());
    EXPECT_EQ(choices[0].priority,
              static_cast<std::int32_t>(std::floor(1000 * ai.CalculateTargetPriority(*fire, best, nullptr).k)));
}

TEST_F(MoverSpecialTest, AControlAbilityTakesARandomEnemyItCanTarget) {
    CreatureAction* charge = KnightsBesideOrcs();
    charge->className = "ThiefKingControl";
    ai.DecideSpecial(nullptr);
    const std::vector<PossibleAction> choices = ChoicesOf(charge);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].target.get(), orcs->tile()) << "the only enemy the charge can strike now";
    EXPECT_EQ(choices[0].priority, 500);
}

TEST_F(MoverSpecialTest, AWaveAbilityGoesWhereItHitsMostWeighedAgainstTheDefaultAttack) {
    CreatureAction* charge = KnightsBesideOrcs();
    charge->className = "HolyWave";
    ai.DecideSpecial(nullptr);
    std::vector<PossibleAction> choices = ChoicesOf(charge);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].priority, 1000) << "without a main target";
    EXPECT_EQ(choices[0].target.get(), choices[0].moveTo.get()) << "it walks to the tile it acts on";

    // Against the orcs as main target the weight is the wave's damage against the default attack's, × 300.
    ai.ClearCandidates();
    ai.DecideSpecial(orcs->tile());
    choices = ChoicesOf(charge);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_GT(choices[0].priority, 0);
    EXPECT_NE(choices[0].priority, 1000);

    // With every enemy far away no tile it reaches is beside one: no wave.
    ai.ClearCandidates();
    Place({{knights, {1, 1}}, {orcs, {10, 4}}, {wolves, {11, 3}}});
    Acting(knights);
    ai.DecideSpecial(nullptr);
    EXPECT_TRUE(ChoicesOf(charge).empty());
}

TEST_F(MoverSpecialTest, AnAbilityNamedForAKindTheActionIsNotFindsNoUse) {
    CreatureAction* charge = KnightsBesideOrcs();
    for (const char* name : {"MageMeteor", "MonkTeleport", "SkeletonHardRaise"}) {
        charge->className = name;
        ai.ClearCandidates();
        ai.DecideSpecial(nullptr);
        EXPECT_TRUE(ChoicesOf(charge).empty()) << name;
    }
}

using NamedAbilityTest = SpecialTest;

// An ally buff on the mover alone: weight 0.25, so floor(1 × 300 ÷ 0.25).
TEST_F(NamedAbilityTest, AnAllyBuffOnTheMoverAloneWeighsTwelveHundred) {
    Begin({{"Healer", 3}});
    CreatureStack* healers = Stack("Healer");
    CreatureAction* mend = Ready(healers);
    mend->className = "NeophyteBuff";
    Acting(healers);
    const std::vector<PossibleAction> uses = Uses(mend);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), healers->tile());
    EXPECT_EQ(uses[0].priority, 1200);
}

// A silence of every enemy: used when some enemy stack that is not silenced has a special coming on its turn.
TEST_F(NamedAbilityTest, ABossSilenceWaitsForAnEnemySpecialThatIsComing) {
    Begin({{"Knight", 1}});
    CreatureStack* knight = Stack("Knight");
    CreatureAction* charge = Ready(knight);
    charge->className = "SeaDevilBossSilence";
    Acting(knight);
    // The orcs' battle cry and the bandits' bloodlust are ready.
    std::vector<PossibleAction> uses = Uses(charge);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), knight->tile());
    EXPECT_EQ(uses[0].priority, 500);
    // Silenced enemies have nothing coming.
    for (CreatureStack* enemy : ai.enemies()) scriptedbattle::Raise(enemy, "silence");
    EXPECT_TRUE(Uses(charge).empty());
}

}  // namespace
