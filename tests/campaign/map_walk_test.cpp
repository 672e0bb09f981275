// The walk's arithmetic on a manual clock: the speed factor of a route, a long frame across several
// segments, a road walked backwards to its first node, the overshoot carried to the next road, and segments
// of length 0.
#include <gtest/gtest.h>

#include "campaign/map/map_walk.h"

namespace {

using engine::Vec2;
using Kestrava::RoadWalker;
using Kestrava::RouteSpeedFactor;

TEST(RouteSpeedFactorTest, LongRoutesSpeedUpWithinTheCapAndThePadDoubles) {
    struct Case {
        std::size_t nodes;
        bool pad;
        float factor;
    } cases[] = {{1, false, 1},     {3, false, 1}, {4, false, 1},   {5, false, 1.2f}, {6, false, 1.4f},
                 {20, false, 2.5f}, {3, true, 2},  {6, true, 2.8f}, {40, true, 5}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RouteSpeedFactor(c.nodes, 4, 2.5f, c.pad), c.factor) << c.nodes << c.pad;
}

// Moves the walker on a clock of `dt` seconds a frame at `speed` units a second.
struct Clock {
    float speed, dt, distance = 0;
    RoadWalker::Step Frame(RoadWalker& w) {
        distance += speed * dt;
        RoadWalker::Step s = w.Advance(distance);
        if (s.arrived) distance = s.overshoot;
        return s;
    }
};

TEST(RoadWalkerTest, ALongFramePassesSeveralSegmentsAndFacesTheLastOne) {
    const std::vector<Vec2> path{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}};
    RoadWalker w(path, {100, 50}, false);
    Clock clock{60, 0.5f};  // 30 units in one frame
    RoadWalker::Step s = clock.Frame(w);
    EXPECT_FALSE(s.arrived);
    EXPECT_TRUE(s.turned);
    EXPECT_EQ(s.direction, Vec2(0, 10));
    EXPECT_EQ(s.position, Vec2(120, 60));
    s = clock.Frame(w);  // 60: past the end (40) by 20
    EXPECT_TRUE(s.arrived);
    EXPECT_FLOAT_EQ(s.overshoot, 20);
    EXPECT_EQ(s.position, Vec2(120, 70));
}

TEST(RoadWalkerTest, ARoadWalkedBackwardsEndsExactlyOnItsFirstNode) {
    const std::vector<Vec2> path{{0, 0}, {3, 4}, {6, 8}, {6, 18}};
    RoadWalker w(path, {-6, 2}, true);
    Clock clock{10, 0.5f};
    RoadWalker::Step s = clock.Frame(w);  // 5 along the 10-unit segment from (6, 18) down
    EXPECT_FALSE(s.arrived);
    EXPECT_EQ(s.direction, Vec2(0, -10));
    EXPECT_NEAR(s.position.x, 0, 1e-5f);
    EXPECT_NEAR(s.position.y, 15, 1e-5f);
    for (int i = 0; i < 4 && !s.arrived; ++i) s = clock.Frame(w);
    ASSERT_TRUE(s.arrived);
    EXPECT_EQ(s.position, Vec2(-6, 2));
    EXPECT_FLOAT_EQ(s.overshoot, 5);
}

TEST(RoadWalkerTest, TheOvershootIsWalkedOnTheNextRoad) {
    const std::vector<Vec2> first{{0, 0}, {30, 0}};
    const std::vector<Vec2> second{{0, 0}, {0, 10}};
    const std::vector<Vec2> third{{0, 0}, {0, 100}};
    Clock clock{14, 1};
    RoadWalker a(first, {0, 0}, false);
    EXPECT_FALSE(clock.Frame(a).arrived);
    EXPECT_FALSE(clock.Frame(a).arrived);
    const RoadWalker::Step end = clock.Frame(a);  // 42 of 30
    ASSERT_TRUE(end.arrived);
    EXPECT_EQ(end.position, Vec2(30, 0));
    EXPECT_FLOAT_EQ(clock.distance, 12);
    // The carried 12 and this frame's 14 pass the whole second road: arrival at once, 16 over.
    RoadWalker b(second, {30, 0}, false);
    const RoadWalker::Step next = clock.Frame(b);
    ASSERT_TRUE(next.arrived);
    EXPECT_FLOAT_EQ(next.overshoot, 16);
    EXPECT_EQ(next.position, Vec2(30, 10));
    // And the 16 start the third: 30 along it after this frame.
    RoadWalker c(third, {30, 10}, false);
    const RoadWalker::Step on = clock.Frame(c);
    EXPECT_FALSE(on.arrived);
    EXPECT_NEAR(on.position.y, 40, 1e-4f);
}

TEST(RoadWalkerTest, NothingMovesBeforeTheFirstSegmentAndZeroLengthsAreCrossed) {
    const std::vector<Vec2> path{{0, 0}, {0, 0}, {0, 0}, {8, 0}};
    RoadWalker w(path, {1, 1}, false);
    RoadWalker::Step s = w.Advance(0);
    EXPECT_EQ(s.position, Vec2(1, 1));
    EXPECT_FALSE(s.turned);
    s = w.Advance(4);
    EXPECT_EQ(s.position, Vec2(5, 1));
    EXPECT_EQ(s.direction, Vec2(8, 0));
    const std::vector<Vec2> still{{0, 0}, {0, 0}};
    RoadWalker z(still, {2, 2}, false);
    s = z.Advance(1);
    EXPECT_TRUE(s.arrived);
    EXPECT_EQ(s.position, Vec2(2, 2));
    EXPECT_FLOAT_EQ(s.overshoot, 1);
}

}  // namespace
