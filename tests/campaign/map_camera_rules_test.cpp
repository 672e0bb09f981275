// The map camera's limits, its right limit following the open nodes, the rounding half to even and the
// camera size that never sees past the map.
#include <gtest/gtest.h>

#include "campaign/map/map_camera_rules.h"

namespace {

using engine::Vec2;
using Kestrava::MapCameraLimits;
using Kestrava::MapCameraSize;
using Kestrava::RoundHalfToEven;

TEST(MapCameraRulesTest, HalvesRoundToTheEvenNumber) {
    // The pairs tell this rounding from the usual one: 12.5 goes down to 12 where rounding halves
    // away from zero would give 13, while 13.5 goes up to 14. Values that are not halves go to the
    // nearest number.
    const std::pair<float, float> cases[] = {{12.5f, 12}, {13.5f, 14}, {-12.5f, -12}, {-13.5f, -14},
                                             {0.5f, 0},   {7.4f, 7},   {7.6f, 8}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfToEven(in), out) << in;
}

TEST(MapCameraRulesTest, TheCentreStaysWithinTheMapAndOnWholeUnits) {
    // A 3000 × 1200 map from (0, 0), a camera 768 tall at 16:9 (683 units to either side of its centre).
    const MapCameraLimits l = MapCameraLimits::Compute({0, 0}, {3000, 1200}, 384, 1366.0f / 768, false, 350);
    // Half the view's width is 384 × 1366 / 768 = 683, so the centre keeps that far from either
    // side.
    EXPECT_FLOAT_EQ(l.min.x, 683);
    EXPECT_FLOAT_EQ(l.max.x, 3000 - 683);
    // The map hangs down from its origin, so y runs from 0 to -1200 and the upper limit is the one
    // nearer 0.
    EXPECT_FLOAT_EQ(l.max.y, -384);
    EXPECT_FLOAT_EQ(l.min.y, -1200 + 384);
    struct Case {
        Vec2 wanted, camera;
    } cases[] = {{{1000.5f, -500.5f}, {1000, -500}},
                 {{1001.5f, -501.5f}, {1002, -502}},
                 {{-50, 0}, {683, -384}},
                 {{9999, -9999}, {2317, -816}}};
    for (const Case& c : cases) EXPECT_EQ(l.Apply(c.wanted), c.camera) << c.wanted.x << " " << c.wanted.y;
}

TEST(MapCameraRulesTest, TheRightLimitFollowsTheFarthestOpenNodeAndOnlyGrows) {
    const Vec2 size{3000, 1200};
    MapCameraLimits l = MapCameraLimits::Compute({0, 0}, size, 384, 1366.0f / 768, true, 350);
    // At first no more than one screen.
    EXPECT_FLOAT_EQ(l.max.x, l.min.x);
    // 100 + 350 = 450 lies left of the 1366 already in view, so nothing moves and the call returns
    // false.
    EXPECT_FALSE(l.WidenRight(100, size, 350)) << "450 units is less than a screen";
    EXPECT_TRUE(l.WidenRight(1500, size, 350));
    EXPECT_FLOAT_EQ(l.max.x + l.halfWidth, 1850) << "the camera sees to 350 beyond the node";
    EXPECT_FALSE(l.WidenRight(1200, size, 350)) << "it never shrinks";
    // 2900 + 350 = 3250 is cut to the map's edge at 3000, which puts the centre's limit at 3000 -
    // 683 = 2317.
    EXPECT_TRUE(l.WidenRight(2900, size, 350));
    EXPECT_FLOAT_EQ(l.max.x + l.halfWidth, 3000) << "nor goes past the map";
}

TEST(MapCameraRulesTest, AMapNarrowerThanTheScreenKeepsTheCameraAtItsLeftLimit) {
    const MapCameraLimits l = MapCameraLimits::Compute({0, 0}, {800, 1200}, 384, 1366.0f / 768, false, 350);
    // The plain right limit would be 800 - 683 = 117, left of the left limit at 683, so it is
    // raised to meet it and the range stays valid.
    EXPECT_FLOAT_EQ(l.max.x, l.min.x);
    EXPECT_EQ(l.Apply({900, -500}).x, l.min.x);
}

TEST(MapCameraRulesTest, TheCameraOnlyShrinksAndASizeOf0DoesNotLimitIt) {
    const float aspect = 16.0f / 9;
    EXPECT_FLOAT_EQ(MapCameraSize(384, 384, {3000, 1200}, aspect), 384);
    // The size is half the view's height, so a map 600 tall allows 300. Width counts through the
    // aspect: 800 / (2 × 16 / 9) = 225. The smallest of these and the two sizes passed in wins.
    EXPECT_FLOAT_EQ(MapCameraSize(384, 384, {3000, 600}, aspect), 300);
    EXPECT_FLOAT_EQ(MapCameraSize(384, 384, {800, 1200}, aspect), 225);
    EXPECT_FLOAT_EQ(MapCameraSize(384, 384, {0, 0}, aspect), 384);
    EXPECT_FLOAT_EQ(MapCameraSize(384, 384, {0, 500}, aspect), 250);
    EXPECT_FLOAT_EQ(MapCameraSize(384, 200, {3000, 1200}, aspect), 200) << "never grows";
}

}  // namespace
