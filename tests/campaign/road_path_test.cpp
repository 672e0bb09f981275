// Road paths: the straight and the Bézier bake (ends exact, chords of at most 10 units, every point on the
// curve), the centred row of dots, and the point at an arc length, with segments of length 0 in the way.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/map/road_path.h"

namespace {

using engine::Vec2;
using Kestrava::MakeRoadPath;
using Kestrava::PathLength;
using Kestrava::PointAtDistance;
using Kestrava::RoadDotDistances;
using Kestrava::RoadShape;

// An empty shape means a straight road, so the bake has just the two ends. The length comes from a
// 30-40-50 triangle: sqrt(900 + 1600) = 50.
TEST(RoadPathTest, AStraightRoadIsOneSegmentFromItsStartToTheFarNode) {
    const auto path = MakeRoadPath({}, {30, -40});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], Vec2(0, 0));
    EXPECT_EQ(path[1], Vec2(30, -40));
    EXPECT_FLOAT_EQ(PathLength(path), 50);
}

TEST(RoadPathTest, ABezierBakeStartsAtTheNodeEndsOnTheFarOneAndKeepsEveryChordWithinTen) {
    // The cases strain the step count. In the cusp the ends lie half a unit apart while the
    // handles pull the curve almost 58 units to either side, so steps chosen from the distance
    // between the ends would be far too long. With all points together the path still needs two
    // points and a finite length.
    struct Case {
        const char* what;
        RoadShape shape;
        Vec2 delta;
    } cases[] = {
        {"one piece", {true, {}, {60, 80}, {-40, 90}}, {300, -120}},
        {"two midpoints", {true, {{{120, 40}, {30, 10}}, {{220, -60}, {20, -20}}}, {40, 0}, {0, 40}}, {320, -20}},
        {"a cusp", {true, {}, {200, 0}, {-200, 0}}, {0, 0.5f}},
        {"all points together", {true, {}, {0, 0}, {0, 0}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = MakeRoadPath(c.shape, c.delta);
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.front(), Vec2(0, 0));
        EXPECT_EQ(path.back(), c.delta);
        for (std::size_t k = 1; k < path.size(); ++k) EXPECT_LE((path[k] - path[k - 1]).Length(), 10.0f + 1e-3f) << k;
        EXPECT_TRUE(std::isfinite(PathLength(path)));
    }
}

// The first tangent is an offset from the start and the last one an offset from the far node,
// which gives the control points written out in the curve below.
TEST(RoadPathTest, ABezierWithoutMidpointsIsOneCubicThroughItsTangents) {
    const RoadShape shape{true, {}, {0, 100}, {0, 100}};
    const Vec2 delta{200, 0};
    const Kestrava::RoadCurve curve{{0, 0}, {0, 100}, {200, 100}, {200, 0}};
    const auto path = MakeRoadPath(shape, delta);
    // The middle of the curve is the top of the arch, and it is one of the baked points.
    const Vec2 top = curve.At(0.5f);
    EXPECT_FLOAT_EQ(top.x, 100);
    EXPECT_FLOAT_EQ(top.y, 75);
    bool found = false;
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so y is (300 + 300) / 8 = 75. A baked
    // point can come this close only if the bake samples the middle of the curve.
    for (Vec2 p : path) found = found || (p - top).Length() < 1e-3f;
    EXPECT_TRUE(found);
}

TEST(RoadDotsTest, TheRowIsCentredOnTheRoadAndNeedsTwicethePadding) {
    struct Case {
        float length;
        std::vector<float> dots;
    } cases[] = {{40, {12, 28}}, {16, {8}}, {15, {}}, {64, {8, 24, 40, 56}}, {0, {}}};
    // With spacing 16 and padding 8, a length of 40 leaves 24 between the paddings, room for one
    // gap and so two dots. Their span of 16 is centred, hence 12 and 28. A length of 16 leaves 0,
    // which still holds one dot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const auto dots = RoadDotDistances(c.length, 16, 8);
        ASSERT_EQ(dots.size(), c.dots.size());
        for (std::size_t i = 0; i < dots.size(); ++i) EXPECT_FLOAT_EQ(dots[i], c.dots[i]);
    }
    EXPECT_TRUE(RoadDotDistances(40, 0, 8).empty()) << "no spacing, no row";
}

TEST(RoadDotsTest, APointAlongAPathWithCoincidingPointsIsNeverNaN) {
    // The doubled points make segments of length 0 at distances 0 and 10, where a plain
    // interpolation would divide 0 by 0. The whole path is 20 long, and distances outside 0 to 20
    // give its ends.
    const std::vector<Vec2> path{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}};
    struct Case {
        float t;
        Vec2 at;
    } cases[] = {{-5, {0, 0}}, {0, {0, 0}}, {4, {4, 0}}, {10, {10, 0}}, {15, {10, 5}}, {20, {10, 10}}, {99, {10, 10}}};
    for (const Case& c : cases) {
        const Vec2 p = PointAtDistance(path, c.t);
        EXPECT_NEAR(p.x, c.at.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.at.y, 1e-4f) << c.t;
    }
    EXPECT_EQ(PointAtDistance({{3, 4}, {3, 4}}, 0), Vec2(3, 4));
}

}  // namespace
