// The reward arithmetic of a battle and of its end window, apart from any scene: gold and experience
// rounding, the healing cap, the experience bar over the level table, the count-up length, where the hearts
// fall and the level-up colour blend.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/result/battle_result.h"
#include "battle/result/end_popup_maths.h"
#include "model/data/tables.h"
#include "model/tome1/tome1_tables.h"

namespace {

using Kestrava::BattleResult;
using Kestrava::ExperienceBar;
using Kestrava::GameData::LevelInfo;
namespace BattleRewards = Kestrava::BattleRewards;

// The product of power and factor is cut down to a multiple of the step: 57.3 with a step of 10
// gives 50. A positive product smaller than one step still pays a whole step, so 3.7 gives 10,
// while zero and negative products pay nothing.
TEST(BattleRewardsTest, GoldIsRoundedDownToItsStepButNeverBelowOneStep) {
    struct Case {
        float power, factor;
        std::int32_t step, minGold, expected;
    };
    // The minimum is compared before the rounding and turns the reward off instead of raising it:
    // 5 against a minimum of 10 pays 0, and 16.5 passes it and is then cut to 10. Dividing the
    // power by 0.42 first makes the product come back near the round figure in the case.
    const Case cases[] = {
        {3.7f / 0.42f, 0.42f, 10, 0, 10},  // a product of 3.7: one step
        {57.3f / 0.42f, 0.42f, 10, 0, 50},
        {57.3f, 1, 10, 0, 50},
        {100, 1, 10, 0, 100},
        {0, 0.42f, 10, 0, 0},  // nothing lost
        {-5, 1, 10, 0, 0},
        {5, 1, 10, 10, 0},  // below the minimum
        {16.5f, 1, 10, 10, 10},
        {5.4f, 1, 2, 0, 4},
        {1.2f, 1, 2, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleRewards::CalculateGoldReward(c.power, c.factor, c.step, c.minGold), c.expected)
            << c.power << " x " << c.factor << " step " << c.step << " min " << c.minGold;
}

TEST(BattleRewardsTest, ExperienceIsSevenTenthsOfTheLeadershipLostAndAtLeastOne) {
    struct Case {
        float powerLight, factor;
        std::int32_t expected;
    };
    // The fraction is cut off, not rounded: 218 x 0.7 is 152.6 and gives 152, and 150 x 0.3 x 0.7
    // is 31.5 and gives 31. The floor of one applies to a loss of zero too.
    const Case cases[] = {{0, 1, 1},     {0, 0.3f, 1},    {100, 1, 70}, {100, 0.3f, 21},
                          {218, 1, 152}, {150, 0.3f, 31}, {1, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BattleRewards::CalculateXPReward(c.powerLight, c.factor), c.expected)
            << c.powerLight << " x " << c.factor;
}

TEST(BattleRewardsTest, TheHealingChargeNeverTakesThePaidGoldBelowTheBattlesMinimum) {
    struct Case {
        std::int32_t goldPlus, goldMinus, minimum, expectedMinus, expectedGold;
    };
    // The charge is limited to what was earned above the minimum. With 30 earned and a minimum of
    // 22 only 8 of the 40 can be taken, while 90 - 4 = 86 stays above 11 and the charge is left
    // alone.
    const Case cases[] = {
        {30, 40, 22, 8, 22},  // a level-2 hero
        {90, 4, 11, 4, 86},
        {10, 6, 22, 0, 10},  // less than the minimum earned: no charge at all
        {0, 0, 11, 0, 0},
    };
    for (const Case& c : cases) {
        BattleResult result;
        result.goldPlus = c.goldPlus;
        result.goldMinus = c.goldMinus;
        // The cap rewrites goldMinus in place, so gold() has to be read after it to give the net
        // amount paid.
        BattleRewards::CapHealingCost(result, c.minimum);
        EXPECT_EQ(result.goldMinus, c.expectedMinus) << c.goldPlus << " - " << c.goldMinus;
        EXPECT_EQ(result.gold(), c.expectedGold) << c.goldPlus << " - " << c.goldMinus;
    }
}

TEST(BattleRewardsTest, RewardsFoundCountOnlyTheirPositiveGold) {
    // The -40 is skipped, not subtracted: 25 + 15 = 40, where a plain sum would give 0.
    const std::vector<Kestrava::BattleReward> rewards{{25}, {-40}, {0}, {15}};
    EXPECT_EQ(BattleRewards::GetRewardGold(rewards), 40);
    EXPECT_EQ(BattleRewards::GetRewardGold({}), 0);
}

TEST(ExperienceBarTest, TheBarShowsTheLevelsShareBeforeAndAfterTheBattle) {
    const auto& levels = Kestrava::Tome1::GameData::Tables::Levels();  // 0, 400, 1000, 2000, ...
    struct Case {
        std::int32_t level, xp, gained;
        std::int32_t span, startCrop, endCrop;
    };
    // A crop is the part of the bar left unfilled, so a smaller crop means a fuller bar. In the
    // first case 100 of 400 fills 50 of the 200 units and leaves 150, and 252 of 400 fills 126 and
    // leaves 74. The experience is the total after the battle; what was gained is subtracted to
    // find the start.
    const Case cases[] = {
        {1, 252, 152, 400, 150, 74},   // 100 of 400 before, 252 after, on a bar 200 wide
        {1, 152, 152, 400, 200, 124},  // from empty
        {2, 600, 500, 600, 200, 133},  // the battle began below this level's start: empty before
        {1, 1142, 152, 400, 0, 0},     // a threshold crossed: full before and after
        {3, 1000, 0, 1000, 200, 200},  // exactly at the level's start
    };
    for (const Case& c : cases) {
        const ExperienceBar bar = ExperienceBar::Compute(c.level, c.xp, levels, c.gained, 200);
        EXPECT_EQ(bar.span, c.span) << c.level << " " << c.xp;
        EXPECT_EQ(bar.startCrop, c.startCrop) << c.level << " " << c.xp;
        EXPECT_EQ(bar.endCrop, c.endCrop) << c.level << " " << c.xp;
    }
}

TEST(ExperienceBarTest, AtTheTopOfTheTableOrWithoutASpanTheBarIsFull) {
    const auto& levels = Kestrava::Tome1::GameData::Tables::Levels();
    const std::int32_t top = Kestrava::Tome1::GameData::Tables::MaxLevel;
    // The top level has no next threshold to measure towards, so the span is zero. The levels past
    // it check that the lookup stays inside the table.
    for (const std::int32_t level : {top, top + 1, top + 20}) {
        const ExperienceBar bar = ExperienceBar::Compute(level, 150000, levels, 500, 200);
        EXPECT_EQ(bar.span, 0) << level;
        EXPECT_EQ(bar.startCrop, 0) << level;
        EXPECT_EQ(bar.endCrop, 0) << level;
    }
    // Level 2 runs from the second entry to the third, both 500 here, so its span is zero. The bar
    // has to come out full without a division by that span.
    const std::array<LevelInfo, 4> flat{{{0}, {500}, {500}, {900}}};
    const ExperienceBar same = ExperienceBar::Compute(2, 700, flat, 100, 200);
    EXPECT_EQ(same.span, 0);
    EXPECT_EQ(same.startCrop, 0);
    EXPECT_EQ(same.endCrop, 0);
    EXPECT_EQ(ExperienceBar::Compute(1, 10, std::span<const LevelInfo>{}, 10, 200).endCrop, 0);
}

TEST(ExperienceBarTest, TheBarFillsAtAHundredUnitsASecondAndStopsAtItsEnd) {
    // The crop falls linearly from startCrop and is held at endCrop: after 0.5 s it is 180 - 50 =
    // 130, and after 5 s the plain formula would give -320, so the end value 40 applies.
    ExperienceBar bar;
    bar.startCrop = 180;
    bar.endCrop = 40;
    EXPECT_EQ(bar.CropAt(0), 180);
    EXPECT_EQ(bar.CropAt(0.5f), 130);
    EXPECT_EQ(bar.CropAt(1.25f), 55);
    EXPECT_EQ(bar.CropAt(5), 40);
}

TEST(EndPopupMathsTest, CountsLastAFiveHundredthOfTheAmountAndAtMostThreeSeconds) {
    EXPECT_FLOAT_EQ(Kestrava::CountDuration(0), 0);
    EXPECT_FLOAT_EQ(Kestrava::CountDuration(250), 0.5f);
    EXPECT_FLOAT_EQ(Kestrava::CountDuration(1500), 3);
    // 2000 / 500 would be 4 seconds; the limit is already reached at 1500.
    EXPECT_FLOAT_EQ(Kestrava::CountDuration(2000), 3);
}

TEST(EndPopupMathsTest, EachSlotIsHealedAtItsShareOfTheLeadershipLost) {
    const std::vector<std::int32_t> weights{20, 60, 20};
    // Each position is the running sum of the weights up to and including its slot, divided by
    // their total: 20, 80 and 100 of 100. With a total of zero there is nothing to divide by, and
    // each slot gets the end position 1.
    const std::vector<float> positions = Kestrava::HealPositions(weights);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_FLOAT_EQ(positions[0], 0.2f);
    EXPECT_FLOAT_EQ(positions[1], 0.8f);
    EXPECT_FLOAT_EQ(positions[2], 1);
    const std::vector<std::int32_t> none{0, 0};
    EXPECT_EQ(Kestrava::HealPositions(none), (std::vector<float>{1, 1}));
}

TEST(EndPopupMathsTest, TheLevelColourBlendsThroughHueFromOneEndToTheOther) {
    const engine::Color gold{1, 0.8f, 0.2f, 1}, white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
    // The trip to hue, saturation and value and back leaves small rounding errors, so each
    // channel, alpha included, is compared within a tolerance.
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
               std::abs(a.a - b.a) < 1e-4f;
    };
    EXPECT_TRUE(near(Kestrava::LerpHSV(gold, white, 0), gold));
    EXPECT_TRUE(near(Kestrava::LerpHSV(gold, white, 1), white));
    EXPECT_TRUE(near(Kestrava::LerpHSV(red, blue, 1), blue));
    // Red to blue the short way round passes magenta, never green.
    const engine::Color half = Kestrava::LerpHSV(red, blue, 0.5f);
    // Red lies at hue 0 and blue at 240 degrees, so the short way is 120 degrees backwards and its
    // middle is 300, magenta. Alpha is blended linearly beside the hue: halfway from 1 to 0.5 is
    // 0.75.
    EXPECT_TRUE(near(half, engine::Color{1, 0, 1, 0.75f})) << half.r << " " << half.g << " " << half.b << " " << half.a;
}

}  // namespace
