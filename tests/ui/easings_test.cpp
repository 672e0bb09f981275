// The easing table: every curve at the ends and the middle (which also pins the content numbering), the
// in-out curves at a quarter and three quarters, and the quirks content relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "framework/easings.h"

namespace {

using VoTech::Easings;
using VoTech::EasingType;

// The number is the value stored in content, and the three floats are the curve's results from 2
// to 6 at progress 0, 0.5 and 1. easeInQuad, for example, gives 2 + 4 × 0.25 = 3 at the middle.
struct Row {
    std::int32_t number;
    EasingType type;
    float atStart, atHalf, atEnd;
};

// From 2 to 6 (a change of 4), so that a curve that forgets its start or its change shows.
const Row kTable[] = {
    {0, EasingType::linear, 2, 4, 6},
    {1, EasingType::clerp, 2, 4, 6},
    {2, EasingType::spring, 2, 6.204063f, 6},
    {3, EasingType::easeInQuad, 2, 3, 6},
    {4, EasingType::easeOutQuad, 2, 5, 6},
    {5, EasingType::easeInOutQuad, 2, 4, 6},
    {6, EasingType::easeInCubic, 2, 2.5f, 6},
    {7, EasingType::easeOutCubic, 2, 5.5f, 6},
    {8, EasingType::easeInOutCubic, 2, 4, 6},
    {9, EasingType::easeInQuart, 2, 2.25f, 6},
    {10, EasingType::easeOutQuart, 2, 5.75f, 6},
    {11, EasingType::easeInOutQuart, 2, 4, 6},
    {12, EasingType::easeInQuint, 2, 2.125f, 6},
    {13, EasingType::easeOutQuint, 2, 5.875f, 6},
    {14, EasingType::easeInOutQuint, 2, 4, 6},
    {15, EasingType::easeInSine, 2, 3.171573f, 6},
    {16, EasingType::easeOutSine, 2, 4.828427f, 6},
    {17, EasingType::easeInOutSine, 2, 4, 6},
    // The exponential curves never quite reach their ends: 2^-10 of the change is left over.
    {18, EasingType::easeInExpo, 2.003906f, 2.125f, 6},
    {19, EasingType::easeOutExpo, 2, 5.875f, 5.996094f},
    {20, EasingType::easeInOutExpo, 2.001953f, 4, 5.998047f},
    {21, EasingType::easeInCirc, 2, 2.535898f, 6},
    {22, EasingType::easeOutCirc, 2, 5.464102f, 6},
    {23, EasingType::easeInOutCirc, 2, 4, 6},
    {24, EasingType::easeInBounce, 2, 2.9375f, 6},
    {25, EasingType::easeOutBounce, 2, 5.0625f, 6},
    {26, EasingType::easeInOutBounce, 2, 4, 6},
    {27, EasingType::easeInBack, 2, 1.649210f, 6},
    {28, EasingType::easeOutBack, 2, 6.350790f, 6},
    {29, EasingType::easeInOutBack, 2, 4, 6},
    // Inside (0, 1) the punch is sin(v × π/2) itself, whatever the start and end.
    {30, EasingType::easePunchSinus, 2, 0.7071068f, 6},
    {31, EasingType::easeInElastic, 2, 1.9375f, 6},
    {32, EasingType::easeOutElastic, 2, 6.0625f, 6},
    {33, EasingType::easeInOutElastic, 2, 4, 6},
};

TEST(EasingsTest, EveryCurveAtTheStartTheMiddleAndTheEnd) {
    // A type added to the table of easings without a row here fails at once.
    ASSERT_EQ(std::size(kTable), Easings::Count);
    // Collects the function pointers, so that a type wired to another type's curve shows up as a
    // smaller set, even where both give the same values at the three points.
    std::set<VoTech::EasingFunc> seen;
    for (const Row& row : kTable) {
        SCOPED_TRACE(std::string(Easings::Name(row.type)));
        ASSERT_EQ(Easings::FromNumber(row.number), row.type);
        const VoTech::EasingFunc f = Easings::Get(row.type);
        ASSERT_NE(f, nullptr);
        seen.insert(f);
        // The tolerance is well below what the exponential curves leave over, 4 / 1024 or about
        // 0.0039, so a curve that snapped to its exact end would fail its row.
        EXPECT_NEAR(f(2, 6, 0), row.atStart, 1e-5f);
        EXPECT_NEAR(f(2, 6, 0.5f), row.atHalf, 1e-5f);
        EXPECT_NEAR(f(2, 6, 1), row.atEnd, 1e-5f);
    }
    EXPECT_EQ(seen.size(), Easings::Count) << "two types share one curve";
    // The valid numbers run from 0 to 33, so these are the nearest ones outside on either side.
    EXPECT_FALSE(Easings::FromNumber(-1).has_value());
    EXPECT_FALSE(Easings::FromNumber(34).has_value());
}

TEST(EasingsTest, TheInOutCurvesAtAQuarterAndThreeQuarters) {
    // The in-out curves all pass through 4 at the middle, so only points off the middle tell them
    // apart. The two values mirror each other around 4 and add up to 8: easeInOutQuad gives 2 + 4
    // × 2 × 0.25² = 2.5 and, on the other side, 5.5.
    struct Case {
        EasingType type;
        float quarter, threeQuarters;
    };
    const Case cases[] = {
        {EasingType::easeInOutQuad, 2.5f, 5.5f},           {EasingType::easeInOutCubic, 2.25f, 5.75f},
        {EasingType::easeInOutQuart, 2.125f, 5.875f},      {EasingType::easeInOutQuint, 2.0625f, 5.9375f},
        {EasingType::easeInOutSine, 2.585786f, 5.414214f}, {EasingType::easeInOutExpo, 2.0625f, 5.9375f},
        {EasingType::easeInOutCirc, 2.267949f, 5.732051f}, {EasingType::easeInOutBounce, 2.46875f, 5.53125f},
        {EasingType::easeInOutBack, 1.601273f, 6.398727f}, {EasingType::easeInOutElastic, 1.96875f, 6.03125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easings::Name(c.type)));
        EXPECT_NEAR(Easings::Get(c.type)(2, 6, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Easings::Get(c.type)(2, 6, 0.75f), c.threeQuarters, 1e-5f);
    }
}

TEST(EasingsTest, OnlyLinearAndSpringClampTheProgress) {
    EXPECT_FLOAT_EQ(Easings::linear(0, 1, 2), 1);
    EXPECT_FLOAT_EQ(Easings::linear(0, 1, -1), 0);
    EXPECT_FLOAT_EQ(Easings::spring(0, 1, 2), 1);
    EXPECT_FLOAT_EQ(Easings::spring(0, 1, -3), 0);
    // Past its end the parabola comes back down: 1 - (1 - 2)² = 0. The in curve simply goes on to
    // 2² = 4. A clamp would make both 1.
    EXPECT_FLOAT_EQ(Easings::easeOutQuad(0, 1, 2), 0);
    EXPECT_FLOAT_EQ(Easings::easeInQuad(0, 1, 2), 4);
}

TEST(EasingsTest, ClerpTurnsTheShortWayAcrossZeroWithoutWrapping) {
    // From 350 to 10 the short way is +20, so the middle is 350 + 10 = 360 and is not folded back
    // to 0. Callers must accept angles outside 0 to 360.
    EXPECT_FLOAT_EQ(Easings::clerp(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Easings::clerp(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Easings::clerp(350, 10, 1), 370);
    // The progress is not clamped either: 350 + 2 × 20 = 390.
    EXPECT_FLOAT_EQ(Easings::clerp(350, 10, 2), 390);
    EXPECT_FLOAT_EQ(Easings::clerp(90, 180, 0.5f), 135);
}

TEST(EasingsTest, PunchSinusJumpsToItsEnds) {
    // The start and end play no part inside the range, so the value leaps from 5 to near 0 just
    // after the start and from near 1 to 9 at the end.
    EXPECT_NEAR(Easings::easePunchSinus(5, 9, 0.5f), 0.7071068f, 1e-6f);
    EXPECT_FLOAT_EQ(Easings::easePunchSinus(5, 9, 0), 5);
    EXPECT_FLOAT_EQ(Easings::easePunchSinus(5, 9, -1), 5);
    EXPECT_FLOAT_EQ(Easings::easePunchSinus(5, 9, 1), 9);
    EXPECT_FLOAT_EQ(Easings::easePunchSinus(5, 9, 3), 9);
}

TEST(EasingsTest, BounceAndElasticLandExactlyOnTheirEnds) {
    // These are compared without a tolerance: a rounding remainder from the arcs or the sine would
    // leave a finished animation slightly off its target.
    EXPECT_EQ(Easings::easeOutBounce(0, 1, 1), 1.0f);
    EXPECT_EQ(Easings::easeInBounce(0, 1, 0), 0.0f);
    for (auto f : {&Easings::easeInElastic, &Easings::easeOutElastic, &Easings::easeInOutElastic}) {
        EXPECT_EQ(f(3, 7, 0), 3.0f);
        EXPECT_EQ(f(3, 7, 1), 7.0f);
    }
}

// Each arc is 7.5625 × (v - c)² plus a base. With c = 0 and base 0 the first gives 7.5625 × 0.04 =
// 0.3025 at 0.2; the second has c = 1.5/2.75 and base 0.75, which gives 0.930625 at 0.7.
TEST(EasingsTest, OutBounceTakesEachOfItsFourArcs) {
    // Below 1/2.75, below 2/2.75, below 2.5/2.75 and the last arc.
    EXPECT_NEAR(Easings::easeOutBounce(0, 1, 0.2f), 0.3025f, 1e-6f);
    EXPECT_NEAR(Easings::easeOutBounce(0, 1, 0.7f), 0.930625f, 1e-6f);
    EXPECT_NEAR(Easings::easeOutBounce(0, 1, 0.9f), 0.988125f, 1e-6f);
    // The last arc starts at about 0.909 and has its lowest point, 0.984375, at about 0.955, so
    // this sample lies just beside the bottom of the final small bounce.
    EXPECT_NEAR(Easings::easeOutBounce(0, 1, 0.95f), 0.98453125f, 1e-6f);
}

TEST(EasingsTest, PunchDecaysAndIsStillAtItsEnds) {
    EXPECT_EQ(Easings::punch(5, 0), 0.0f);
    // The end has to be treated apart: the formula used below would still give about 0.004 at
    // progress 1.
    EXPECT_EQ(Easings::punch(5, 1), 0.0f);
    // 5 × 2^-1 × sin(0.1 × 2π / 0.3)
    EXPECT_NEAR(Easings::punch(5, 0.1f), 2.5f * std::sin(0.1 * 2 * 3.14159265358979 / 0.3), 1e-5f);
    // At 0.9 the factor 2^-9 limits the swing to about 0.01, against about 2.17 at 0.1.
    EXPECT_LT(std::abs(Easings::punch(5, 0.9f)), std::abs(Easings::punch(5, 0.1f)));
}

}  // namespace
