// Walking distances on drawn boards: around walls, to targets boxed in by stacks, through everything, with
// the tile before the goal, the path and the tile part of the way; the distance field; the grid pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/rules/distances.h"
#include "tests/battle/rules/board_pictures.h"

namespace {

using Kestrava::BoardDistances;
using Kestrava::UtilityMap;
using Kestrava::UtilityMapPool;
using rulestest::Draw;
using VoTech::IntVector2;
using Rows = std::vector<std::string>;

constexpr std::int32_t kUnreachable = 2147483647;

// A wall at x 3 with one gap at the top.
const Rows kWall = {
    ". . . . . . .", ". . . # . . .", ". . . # . . .", ". . . # . . .", ". . . # . . .",
};

// The middle tile (2, 2) with a stack on each of its six sides.
const Rows kBoxedIn = {
    ". . . . .", ". . S S .", ". S . S .", ". S S . .", ". . . . .",
};

// A free tile walled in on all six sides.
const Rows kPocket = {
    ". . # # .",
    ". # . # .",
    ". # # . .",
};

TEST(DistancesTest, DistancesAsAStackWouldWalkThem) {
    const auto wall = Draw(kWall);
    const auto boxed = Draw(kBoxedIn);
    const auto pocket = Draw(kPocket);
    struct Case {
        const rulestest::Picture* picture;
        IntVector2 a, b;
        bool passThrough;
        std::int32_t distance;
    };
    const Case cases[] = {
        {&wall, {1, 2}, {1, 2}, false, 0},
        // Around the wall through the gap at (3, 4): two steps up to it and four down the other side.
        {&wall, {1, 2}, {5, 2}, false, 6},
        {&wall, {1, 2}, {5, 2}, true, 4},
        // Onto the wall itself: one step beyond a free tile beside it.
        {&wall, {1, 2}, {3, 2}, false, 2},
        // Neighbours are one step apart whatever stands on them.
        {&wall, {2, 2}, {3, 2}, false, 1},
        {&wall, {3, 1}, {3, 2}, false, 1},
        {&boxed, {1, 1}, {2, 1}, false, 1},
        // A target boxed in by stacks cannot be reached, unless the searcher already stands beside it;
        // through everything it is the plain hex distance.
        {&boxed, {0, 0}, {2, 2}, false, kUnreachable},
        {&boxed, {4, 4}, {2, 2}, false, kUnreachable},
        {&boxed, {1, 1}, {2, 2}, false, 1},
        {&boxed, {0, 0}, {2, 2}, true, 2},
        {&boxed, {4, 0}, {2, 2}, true, 4},
        // A stack in the box is reached from a free tile outside it.
        {&boxed, {0, 0}, {1, 1}, false, 1},
        {&boxed, {4, 0}, {2, 1}, false, 3},
        {&pocket, {0, 0}, {2, 1}, false, kUnreachable},
        {&pocket, {0, 0}, {2, 1}, true, 2},
    };
    for (const Case& c : cases) {
        UtilityMapPool pool;
        const BoardDistances distances(c.picture->board, pool);
        EXPECT_EQ(distances.GetDistance(c.a, c.b, c.passThrough), c.distance)
            << c.a.ToString() << " to " << c.b.ToString();
        EXPECT_EQ(distances.GetDistance(c.a.x, c.a.y, c.b.x, c.b.y, c.passThrough), c.distance);
    }
}

TEST(DistancesTest, ThePathRunsFromTheGoalBackToTheFirstStep) {
    const auto wall = Draw(kWall);
    UtilityMapPool pool;
    const BoardDistances distances(wall.board, pool);
    std::vector<IntVector2> path{{9, 9}};
    EXPECT_EQ(distances.GetDistance({1, 2}, {5, 2}, path, false), 6);
    // Appended after what the list held; each step back takes the first neighbour one step nearer.
    EXPECT_EQ(path, (std::vector<IntVector2>{{9, 9}, {5, 2}, {5, 3}, {5, 4}, {4, 4}, {3, 4}, {2, 3}}));

    IntVector2 prev{-1, -1};
    EXPECT_EQ(distances.GetDistance({1, 2}, {5, 2}, prev, false), 6);
    // The goal is entered from one of its two neighbours five steps out.
    EXPECT_TRUE(prev == (IntVector2{5, 3}) || prev == (IntVector2{4, 2})) << prev.ToString();
    EXPECT_EQ(distances.GetDistance({1, 2}, prev, false), 5);

    const auto row = Draw({". . . . ."});
    const BoardDistances straight(row.board, pool);
    EXPECT_EQ(straight.GetDistance({0, 0}, {3, 0}, prev, false), 3);
    EXPECT_EQ(prev, (IntVector2{2, 0}));
    EXPECT_EQ(straight.GetDistance({0, 0}, {0, 0}, prev, false), 0);
    EXPECT_EQ(prev, (IntVector2{0, 0}));
}

TEST(DistancesTest, AnUnreachableGoalHasNoPathAndNoTileBeforeIt) {
    const auto boxed = Draw(kBoxedIn);
    UtilityMapPool pool;
    const BoardDistances distances(boxed.board, pool);
    std::vector<IntVector2> path;
    std::int32_t x = -1, y = -1;
    EXPECT_EQ(distances.GetDistance(0, 0, 2, 2, x, y, &path, false), kUnreachable);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ((IntVector2{x, y}), (IntVector2{0, 0}));
    EXPECT_EQ(distances.GetDistance(0, 0, 2, 2, 1, x, y, false), kUnreachable);
    EXPECT_EQ((IntVector2{x, y}), (IntVector2{0, 0}));
    EXPECT_EQ(distances.GetDistance(0, 0, 2, 2, -1, x, y, false), kUnreachable);
    EXPECT_EQ((IntVector2{x, y}), (IntVector2{0, 0}));
}

TEST(DistancesTest, TheTrimmedTileLiesThatFarAlongThePath) {
    const auto wall = Draw(kWall);
    UtilityMapPool pool;
    const BoardDistances distances(wall.board, pool);
    struct Case {
        std::int32_t trim;
        IntVector2 tile;
    };
    const Case cases[] = {
        {2, {3, 4}},                              // two steps from the start: the gap
        {5, {5, 3}},  {-1, {5, 3}},               // one step short of the goal
        {-4, {3, 4}}, {0, {1, 2}},                // fewer than one step: the start
        {-6, {1, 2}}, {-9, {1, 2}}, {6, {5, 2}},  // the whole way or more: the goal
        {40, {5, 2}},
    };
    for (const Case& c : cases) {
        std::int32_t x = -1, y = -1;
        EXPECT_EQ(distances.GetDistance(1, 2, 5, 2, c.trim, x, y, false), 6) << c.trim;
        EXPECT_EQ((IntVector2{x, y}), c.tile) << c.trim;
    }
}

TEST(DistancesTest, TheDistanceFieldCountsWalkableStepsAndKeepsTheFlags) {
    const auto camp = Draw({
        ". . . . .",
        ". # # . .",
        ". S . C .",
        "@ . . . .",
    });
    UtilityMapPool pool;
    const BoardDistances distances(camp.board, pool);
    UtilityMap map(5, 4);
    map.at({1, 1}).SetFlag(3, true);
    map.at({4, 3}).value = 77;
    distances.MarkDistance(map, 0, 0, false);
    const std::int32_t expected[4][5] = {
        {0, 1, 2, 3, 4},
        {1, -1, 2, -1, 4},
        {2, -1, -1, 3, 4},
        {3, 3, 4, 4, 4},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(map.at({x, y}).value, expected[y][x]) << x << ", " << y;
            EXPECT_EQ(map.at({x, y}).marked, expected[y][x] >= 0) << x << ", " << y;
        }
    EXPECT_TRUE(map.at({1, 1}).GetFlag(3));

    // Through everything: the plain hex distance (on this grid, the larger coordinate).
    distances.MarkDistance(map, 0, 0, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(map.at({x, y}).value, std::max(x, y)) << x << ", " << y;
}

// The field to one goal answers what the search from every tile to that goal answers, on boards with holes
// (tiles off the board, which a search may start from but never crosses), walls and stacks.
TEST(DistancesTest, TheFieldToAGoalIsEverySearchToItAtOnce) {
    const Rows holed = {
        ". . - . . .",
        ". - - # . .",
        "- . S . - .",
        ". . . - . -",
    };
    const Rows island = {
        ". . - . .",
        ". . - . .",
    };
    for (const Rows* rows : {&kWall, &kBoxedIn, &kPocket, &holed, &island}) {
        const auto picture = Draw(*rows);
        UtilityMapPool pool;
        const BoardDistances distances(picture.board, pool);
        const int width = picture.board.width(), height = picture.board.height();
        for (int by = -1; by <= height; ++by)
            for (int bx = -1; bx <= width; ++bx) {
                const IntVector2 goal{bx, by};
                const Kestrava::DistanceField field = distances.DistancesThroughEverythingTo(goal);
                for (int y = -1; y <= height; ++y)
                    for (int x = -1; x <= width; ++x) {
                        const IntVector2 from{x, y};
                        // A tile outside the grid is never reached.
                        const std::int32_t expected = (x < 0 || y < 0 || x >= width || y >= height)
                                                          ? kUnreachable
                                                          : distances.GetDistance(from, goal, true);
                        ASSERT_EQ(field.at(from), expected) << from.ToString() << " to " << goal.ToString();
                    }
            }
    }
}

TEST(DistancesTest, ThePoolLendsTheLastGridGivenBackClearedAndGrowsOnlyAsFarAsItIsUsed) {
    UtilityMapPool pool(4, 3);
    auto first = pool.Acquire();
    auto second = pool.Acquire();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(first->height(), 3);
    second->at({2, 2}).marked = true;
    second->at({2, 2}).value = 5;
    second->at({2, 2}).SetFlag(1, true);
    second->queue().push({1, 1});
    UtilityMap* kept = second.get();
    pool.Release(std::move(first));
    pool.Release(std::move(second));
    EXPECT_EQ(pool.spare(), 2u);
    auto again = pool.Acquire();
    EXPECT_EQ(again.get(), kept);
    EXPECT_FALSE(again->at({2, 2}).marked);
    EXPECT_EQ(again->at({2, 2}).value, 0);
    EXPECT_EQ(again->at({2, 2}).flags, 0u);
    EXPECT_TRUE(again->queue().empty());
    pool.Release(std::move(again));

    // A search borrows one grid and gives it back.
    const auto row = Draw({". . . ."});
    UtilityMapPool searches;
    const BoardDistances distances(row.board, searches);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(distances.GetDistance({0, 0}, {3, 0}, false), 3);
    EXPECT_EQ(searches.spare(), 1u);
    // A grid of another size is not kept.
    searches.Release(std::make_unique<UtilityMap>(2, 2));
    EXPECT_EQ(searches.spare(), 1u);
}

}  // namespace
