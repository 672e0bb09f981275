// The computer player's weights for its special abilities, over numbers alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/rules/ai_special_weights.h"

namespace {

namespace W = Kestrava::SpecialWeights;
using Kestrava::CreatureStackHealing;
// Doubles below as the value an overflowing weight is expected to stop at and as the distance of a
// summon target that cannot be reached.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

TEST(SpecialWeights, ABestScoredTargetWeighsAThousandTimesItsShareAndNeverBelowZero) {
    EXPECT_EQ(W::BestScoreWeight(1), 1000);
    EXPECT_EQ(W::BestScoreWeight(0.25f), 250);
    // 0.0019 × 1000 is 1.9, and the expected 1 shows that the fraction is cut off, not rounded.
    EXPECT_EQ(W::BestScoreWeight(0.0019f), 1);
    // Neither NaN nor infinity has a 32-bit integer value, and a bare conversion would be
    // undefined behaviour, so a fixed result is required for each.
    EXPECT_EQ(W::BestScoreWeight(std::nanf("")), 0);
    EXPECT_EQ(W::BestScoreWeight(std::numeric_limits<float>::infinity()), IntMax);
}

TEST(SpecialWeights, AChargedShotWaitsForAStackOfSixTimesItsDamageRoundedDown) {
    // The average is rounded down before it is multiplied: 10.9 counts as 10, so 60 hit points
    // reach 6 × 10, although 6 × 10.9 would be 65.4. In the same way 0.5 counts as 0, and a single
    // hit point is enough.
    const struct {
        std::int32_t hitPoints;
        float average;
        bool worth;
    } cases[] = {{60, 10, true},  {59, 10, false}, {60, 10.9f, true}, {66, 11, true},
                 {65, 11, false}, {0, 0, true},    {1, 0.5f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(W::ChargeShotWorth(c.hitPoints, c.average), c.worth) << c.hitPoints << " " << c.average;
}

TEST(SpecialWeights, TheNeophyteFavoursAStackNearThreeQuartersOfItsStartAndWeighsItsUsePerCandidate) {
    // The flag decides here: without it, a stack of 10 out of 10 would weigh 0.8, as the 4 of 4
    // below does.
    EXPECT_FLOAT_EQ(W::NeophyteCandidateWeight(true, 10, 10), 0.25f);
    // The weight falls with the distance from 0.75, as 1 / (1 + distance): 3 of 4 is at distance
    // 0, 4 of 4 at 0.25 and 1 of 4 at 0.5.
    EXPECT_FLOAT_EQ(W::NeophyteCandidateWeight(false, 3, 4), 1);
    EXPECT_FLOAT_EQ(W::NeophyteCandidateWeight(false, 4, 4), 1 / 1.25f);
    EXPECT_FLOAT_EQ(W::NeophyteCandidateWeight(false, 1, 4), 1 / 1.5f);
    // Three candidates of weights 1, 0.8 and 0.25: 900 over 2.05.
    const float sum = 1 + 0.8f + 0.25f;
    EXPECT_EQ(W::NeophyteBuffWeight(3, sum), static_cast<std::int32_t>(std::floor(900 / sum)));
    // A tiny but positive sum makes the quotient far larger than 32 bits hold, so the result has
    // to be limited before it becomes an integer.
    EXPECT_EQ(W::NeophyteBuffWeight(1, 1e-40f), IntMax);
}

TEST(SpecialWeights, AWaveWeighsItsSumAgainstTheMainStrikeRoundedToNearest) {
    // The scale is 300 times the sum over the strike: 300 × 10 / 6 = 500.
    EXPECT_EQ(W::WaveWeight(10, 6), 500);
    EXPECT_EQ(W::WaveWeight(1, 600), 0);      // 0.5 rounds to even
    EXPECT_EQ(W::WaveWeight(3, 600), 2);      // 1.5 rounds to even
    EXPECT_EQ(W::WaveWeight(7, 0), W::Move);  // no strike to weigh it against
    // A strike this close to zero is treated like none at all, while the 1e-30 below still counts
    // as a strike and drives the weight to its limit.
    EXPECT_EQ(W::WaveWeight(7, std::numeric_limits<float>::denorm_min()), W::Move);
    EXPECT_EQ(W::WaveWeight(1e30f, 1e-30f), IntMax);
}

TEST(SpecialWeights, TheJarlCallsAnAllyThatDealsMoreThanTheLastAndNotFarBelowTheMainStrike) {
    // Both conditions must hold: the ally beats the best so far, and it either has no main strike
    // to compare with or reaches more than 0.4 of it. The last row fails the first condition
    // already, as 0 is not more than 0.
    const struct {
        float best, sofar, reference;
        bool worth;
    } cases[] = {
        {5, 0, 0, true},    // no strike of its own
        {5, 5, 0, false},   // not more than the one so far
        {5, 0, 4, true},    // more than the main strike
        {5, 0, 12, true},   // 5 / 12 > 0.4
        {4, 0, 10, false},  // 4 / 10 is not above 0.4
        {4.1f, 0, 10, true}, {0, 0, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W::JarlCallWorth(c.best, c.sofar, c.reference), c.worth)
            << c.best << " " << c.sofar << " " << c.reference;
}

TEST(SpecialWeights, AMeteorCountsWhatEachStackCanTakeAndWeighsASplashHigher) {
    EXPECT_FLOAT_EQ(W::MeteorPart(30, 100), 30);
    EXPECT_FLOAT_EQ(W::MeteorPart(30, 12), 12);
    EXPECT_FLOAT_EQ(W::MeteorPart(30, 100, 0.5f), 15);
    // The limit comes before the factor: 30 is cut to the 12 the stack can take, then halved to 6.
    // Halving first would give 15, cut to 12.
    EXPECT_FLOAT_EQ(W::MeteorPart(30, 12, 0.5f), 6);
    EXPECT_EQ(W::MeteorWeight(true), W::Sure);
    EXPECT_EQ(W::MeteorWeight(false), W::Lone);
}

TEST(SpecialWeights, ASummonCountsTheEnemiesItReachesWithinAWholeTurn) {
    const std::int64_t far = IntMax;
    // At speed 4 a walker counts an enemy at distance 3 but not at 4. A shooter has one turn more
    // in hand: it still counts 1 at distance 4, nothing at 8, and 2 for an enemy at distance 0. A
    // speed of 0 or less, or a negative distance, must give 0.
    const struct {
        bool shooter;
        std::int64_t distance, speed, weight;
    } cases[] = {
        {false, 3, 4, 1}, {false, 4, 4, 0},   {true, 4, 4, 1},   {true, 8, 4, 0},
        {true, 0, 1, 2},  {false, far, 1, 0},  // unreachable: the largest distance, plus one, in 64 bits
        {false, 1, 0, 0}, {false, 1, -3, 0},  {false, -1, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W::SummonReachWeight(c.shooter, c.distance, c.speed), c.weight)
            << c.shooter << " " << c.distance << " " << c.speed;
}

TEST(SpecialWeights, AHealGoesWhereMostOfItIsNeeded) {
    // A heal of 40: a stack of 10 hit points each, its top creature at 4.
    const W::HealTarget hurt{10, 4, 5, 8};
    EXPECT_FLOAT_EQ(W::HealNeed(hurt, 40, CreatureStackHealing::HitPointsOnly), 6 / 40.0f);
    // Resurrecting: the top creature's 6 and three fallen creatures' 30.
    EXPECT_FLOAT_EQ(W::HealNeed(hurt, 40, CreatureStackHealing::Resurrect), 36 / 40.0f);
    // The stack could take 36, more than the 20 offered, so the share stops at 1.
    EXPECT_FLOAT_EQ(W::HealNeed(hurt, 20, CreatureStackHealing::Resurrect), 1);
    // Adding creatures has no ceiling, so none of the heal is ever left over.
    EXPECT_FLOAT_EQ(W::HealNeed(hurt, 40, CreatureStackHealing::SpawnMore), 1);
    EXPECT_FLOAT_EQ(W::HealNeed({10, 10, 5, 5}, 40, CreatureStackHealing::HitPointsOnly), 0);
    // A heal of 0 would be the divisor, so it has to be answered with 0 separately.
    EXPECT_FLOAT_EQ(W::HealNeed(hurt, 0, CreatureStackHealing::HitPointsOnly), 0);
    // Hit points far beyond 32 bits are reckoned in 64.
    EXPECT_FLOAT_EQ(W::HealNeed({4'000'000'000, 1, 1, 3}, 1'000'000, CreatureStackHealing::Resurrect), 1);

    EXPECT_EQ(W::HealWeight(1), 300);
    EXPECT_EQ(W::HealWeight(0.96f), 300);
    // Above 0.95 the weight jumps to 300; from there down it is 50 times the share with the
    // fraction cut off: 47.5 gives 47, and 7.5 gives 7.
    EXPECT_EQ(W::HealWeight(0.95f), 47);
    EXPECT_EQ(W::HealWeight(0.15f), 7);
    EXPECT_EQ(W::HealWeight(0), 0);
}

TEST(SpecialWeights, ACryForOneAllyWeighsLittleAndAFreezeAHundredPerStackItStops) {
    EXPECT_EQ(W::CryWeight(1), 10);
    EXPECT_EQ(W::CryWeight(2), W::Sure);

    EXPECT_EQ(W::FreezeNeighbourCount(true, false), 1);
    EXPECT_EQ(W::FreezeNeighbourCount(false, true), 2);
    // The two flags cancel each other: a neighbour with both counts as little as one with neither.
    EXPECT_EQ(W::FreezeNeighbourCount(true, true), 0);
    EXPECT_EQ(W::FreezeNeighbourCount(false, false), 0);
    EXPECT_EQ(W::FreezeWeight(3), 300);
    // A hundred times this count does not fit in 32 bits, so the product must stop at the top.
    EXPECT_EQ(W::FreezeWeight(IntMax), IntMax);
}

TEST(SpecialWeights, TheSlashWeighsTheShareItsTargetAbsorbsAndItsDefence) {
    EXPECT_FLOAT_EQ(W::SlashShare(20, 10), 0.5f);
    // With 0 as the divisor the share is taken as the whole, 1.
    EXPECT_FLOAT_EQ(W::SlashShare(0, 10), 1);
    // The expected 9 is 1.5 × (4 + 2).
    EXPECT_FLOAT_EQ(W::SlashDefence(1.5f, 4, 2), 9);
}

}  // namespace
