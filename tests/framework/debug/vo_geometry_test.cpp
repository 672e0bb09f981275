// Ray intersections: the rays' parameters, and which edge of a rectangle a ray enters and leaves by.
#include <gtest/gtest.h>

#include "framework/debug/vo_geometry.h"

using engine::Rect;
using engine::Vec2;
using VoTech::VoGeometry;
using VoTech::VoRectSide;

// A parameter counts lengths of the direction vector, not distance. The rays meet at (5, 0): five
// steps of (1, 0) from the origin, and half a step of (0, 2) up from (5, -1), hence 5 and 0.5.
TEST(VoGeometryTest, CrossingRaysMeetAtBothParameters) {
    float t1 = -1, t2 = -1;
    ASSERT_TRUE(VoGeometry::IntersectRays2D({0, 0}, {1, 0}, {5, -1}, {0, 2}, t1, t2));
    EXPECT_FLOAT_EQ(t1, 5);
    EXPECT_FLOAT_EQ(t2, 0.5f);
    // Behind the origin counts too: the caller decides what a negative parameter means.
    ASSERT_TRUE(VoGeometry::IntersectRays2D({0, 0}, {1, 1}, {-3, 0}, {0, 1}, t1, t2));
    // Both rays run backwards to (-3, -3): -3 times (1, 1) from the origin, and -3 times (0, 1)
    // from (-3, 0).
    EXPECT_FLOAT_EQ(t1, -3);
    EXPECT_FLOAT_EQ(t2, -3);
}

TEST(VoGeometryTest, ParallelRaysAndZeroDirectionsDoNotMeet) {
    // The outputs start at 7 so that the zeros below prove that a failed call writes them. The
    // directions (1, 2) and (2, 4) are parallel because 1*4 - 2*2 is 0.
    float t1 = 7, t2 = 7;
    EXPECT_FALSE(VoGeometry::IntersectRays2D({0, 0}, {1, 2}, {3, 0}, {2, 4}, t1, t2));
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, 0);
    t1 = t2 = 7;
    // A zero direction gives 0*1 - 0*0, also 0, so it ends like parallel rays and never in a
    // division by zero.
    EXPECT_FALSE(VoGeometry::IntersectRays2D({0, 0}, {0, 0}, {3, 0}, {0, 1}, t1, t2));
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, 0);
}

// The far values belong to the last edge met going forwards, the near ones to the first. They are
// equal when the ray starts strictly inside, as it then meets only the edge it leaves by. A miss
// is expected to give 0 and Right for both.
struct RectCase {
    const char* name;
    Vec2 origin, direction;
    Rect rect;
    bool hits;
    float farT;
    VoRectSide farSide;
    float nearT;
    VoRectSide nearSide;
};

class VoGeometryRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(VoGeometryRectTest, FarthestAndNearestEdges) {
    const RectCase& c = GetParam();
    // Neither start value is what a miss expects, so a call that returns false without writing its
    // outputs fails the checks.
    float t = -1;
    VoRectSide side = VoRectSide::Left;
    EXPECT_EQ(VoGeometry::IntersectRayRect2D(c.origin, c.direction, c.rect, t, side), c.hits);
    EXPECT_FLOAT_EQ(t, c.farT);
    EXPECT_EQ(side, c.farSide);
    // The overload without a side must agree with the full one on both the result and the
    // parameter.
    float tOnly = -1;
    EXPECT_EQ(VoGeometry::IntersectRayRect2D(c.origin, c.direction, c.rect, tOnly), c.hits);
    EXPECT_FLOAT_EQ(tOnly, c.farT);

    // Both are reset because far and near are equal for rays from inside; a value left from the
    // calls above would hide an output that was not written.
    t = -1;
    side = VoRectSide::Left;
    EXPECT_EQ(VoGeometry::IntersectRayRectNearest2D(c.origin, c.direction, c.rect, t, side), c.hits);
    EXPECT_FLOAT_EQ(t, c.nearT);
    EXPECT_EQ(side, c.nearSide);
    tOnly = -1;
    EXPECT_EQ(VoGeometry::IntersectRayRectNearest2D(c.origin, c.direction, c.rect, tOnly), c.hits);
    EXPECT_FLOAT_EQ(tOnly, c.nearT);
}

// The screen-sized rectangle of a 1366 x 768 view centred on the origin, and a unit box.
constexpr Rect kScreen{-683, -384, 1366, 768};
// A Rect is x, y, width and height, so this spans 0 to 10 on both axes, with Top at the larger y.
constexpr Rect kBox{0, 0, 10, 10};

// InsideLeavingTop shows the scale: the edge is 384 away and the direction is 2 long, so t is 192.
// CrossingFromBelowRight starts at (20, -5), meets the right edge at (10, 5) after 10 steps and
// the top at (5, 10) after 15. A rectangle of no size is a miss even when the ray passes through
// its point. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoGeometryRectTest,
    ::testing::Values(
        RectCase{"InsideLeavingRight", {0, 0}, {1, 0}, kScreen, true, 683, VoRectSide::Right, 683, VoRectSide::Right},
        RectCase{"InsideLeavingTop", {0, 0}, {0, 2}, kScreen, true, 192, VoRectSide::Top, 192, VoRectSide::Top},
        RectCase{"InsideLeavingLeft", {5, 5}, {-1, 0}, kBox, true, 5, VoRectSide::Left, 5, VoRectSide::Left},
        RectCase{"InsideLeavingBottom", {5, 5}, {0, -5}, kBox, true, 1, VoRectSide::Bottom, 1, VoRectSide::Bottom},
        RectCase{"CrossingFromLeft", {-10, 5}, {1, 0}, kBox, true, 20, VoRectSide::Right, 10, VoRectSide::Left},
        RectCase{"CrossingFromAbove", {5, 30}, {0, -1}, kBox, true, 30, VoRectSide::Bottom, 20, VoRectSide::Top},
        RectCase{"CrossingFromBelowRight", {20, -5}, {-1, 1}, kBox, true, 15, VoRectSide::Top, 10, VoRectSide::Right},
        // Through the corners (0, 0) and (10, 10): two edges at each; the earlier of bottom, right, top, left.
        RectCase{"ThroughCornersOutside", {-5, -5}, {1, 1}, kBox, true, 15, VoRectSide::Right, 5, VoRectSide::Bottom},
        RectCase{"FromCornerInside", {0, 0}, {1, 1}, kBox, true, 10, VoRectSide::Right, 0, VoRectSide::Bottom},
        RectCase{"PointingAway", {-10, 5}, {-1, 0}, kBox, false, 0, VoRectSide::Right, 0, VoRectSide::Right},
        RectCase{"Missing", {-10, 20}, {1, 0}, kBox, false, 0, VoRectSide::Right, 0, VoRectSide::Right},
        RectCase{"ZeroSizeRect", {-10, 0}, {1, 0}, Rect{0, 0, 0, 0}, false, 0, VoRectSide::Right, 0, VoRectSide::Right},
        RectCase{"ZeroDirection", {5, 5}, {0, 0}, kBox, false, 0, VoRectSide::Right, 0, VoRectSide::Right}),
    [](const ::testing::TestParamInfo<RectCase>& param) { return std::string(param.param.name); });
