// The board's shape against hand-computed hexes, on a board away from the world origin.
//
// The board: hexes 80 wide and 80 high with 40-long vertical edges (rows 60 apart, caps 20 high, slope 0.5),
// 3 rows of 3, 4 and 3 tiles, centred on (1000, -500). Centres:
//   row 2 (y -440): (1, 2) at x 920, (2, 2) 1000, (3, 2) 1080
//   row 1 (y -500): (0, 1) at x 880, (1, 1) 960, (2, 1) 1040, (3, 1) 1120
//   row 0 (y -560): (0, 0) at x 920, (1, 0) 1000, (2, 0) 1080
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/board/board_geometry.h"
#include "model/board/hex.h"

namespace {

using Kestrava::BoardGeometry;
using Kestrava::BoardShape;
using VoTech::IntVector2;

BoardGeometry Board(engine::Vec3 origin = {1000, -500, 7}) { return BoardGeometry({80, 80, 40, 3, 4}, origin); }

TEST(BoardGeometryTest, DerivedSizes) {
    const BoardGeometry g = Board();
    EXPECT_EQ(g.offset(), (engine::Vec2{40, 60}));
    EXPECT_FLOAT_EQ(g.capHeight(), 20);
    EXPECT_FLOAT_EQ(g.projection(), 0.5f);
    EXPECT_FLOAT_EQ(g.verticalLength(), 40);
    EXPECT_FLOAT_EQ(g.diagonalLength(), std::sqrt(8000.0f) / 2);
    EXPECT_EQ(g.start(), (engine::Vec3{880, -560, 7}));
    EXPECT_EQ(g.tilesWidth(), 5);
    EXPECT_EQ(g.tilesHeight(), 3);
}

TEST(BoardGeometryTest, WhichIndexesLieOnTheBoard) {
    const BoardGeometry g = Board();
    // Rows 0 and 2 hold 3 tiles, row 1 holds 4: x 0..2, 0..3 and 1..3.
    const std::vector<IntVector2> tiles{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(g.Tiles(), tiles);
    for (IntVector2 off : {IntVector2{0, 2}, IntVector2{3, 0}, IntVector2{4, 1}, IntVector2{4, 2}, IntVector2{-1, 1},
                           IntVector2{1, -1}, IntVector2{1, 3}})
        EXPECT_FALSE(g.Contains(off)) << off.ToString();
    EXPECT_TRUE(BoardGeometry({80, 80, 40, 0, 4}, {}).Tiles().empty());
    EXPECT_TRUE(BoardGeometry({80, 80, 40, -2, 4}, {}).Tiles().empty());
}

TEST(BoardGeometryTest, CentresOfEveryTileAndOfTilesOffTheBoard) {
    const BoardGeometry g = Board();
    struct Case {
        IntVector2 index;
        float x, y;
    };
    const Case cases[] = {{{0, 0}, 920, -560}, {{2, 0}, 1080, -560}, {{0, 1}, 880, -500},   {{3, 1}, 1120, -500},
                          {{1, 2}, 920, -440}, {{3, 2}, 1080, -440}, {{-1, -1}, 880, -620}, {{4, 3}, 1120, -380}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.CentreAt(c.index), (engine::Vec3{c.x, c.y, 7})) << c.index.ToString();
        // Neighbours in a row lie a tile width apart, the others one row step up or down and half a tile aside.
        for (IntVector2 d : Kestrava::Hex::Directions) {
            engine::Vec3 n = g.CentreAt(c.index + d), m = g.CentreAt(c.index);
            EXPECT_NEAR(std::hypot(n.x - m.x, n.y - m.y), d.y == 0 ? 80 : std::hypot(40.0f, 60.0f), 1e-3);
        }
    }
}

TEST(BoardGeometryTest, PositionsRoundHalvesToEvenAndTakeTheRowDepth) {
    // Moved by half a unit, every centre lies on a half.
    const BoardGeometry g = Board({0.5f, 2.5f, 0});
    EXPECT_EQ(g.start(), (engine::Vec3{-119.5f, -57.5f, 0}));
    EXPECT_EQ(g.PositionAt({0, 0}), (engine::Vec3{-80, -58, 100}));   // -79.5, -57.5
    EXPECT_EQ(g.PositionAt({1, 1}), (engine::Vec3{-40, 2, 110}));     // -39.5, 2.5
    EXPECT_EQ(g.PositionAt({2, 2}), (engine::Vec3{0, 62, 120}));      // 0.5, 62.5
    EXPECT_EQ(g.PositionAt({7, -3}), (engine::Vec3{600, -238, 70}));  // off the board: 600.5, -237.5
}

TEST(BoardGeometryTest, DepthOfARow) {
    const BoardGeometry g = Board();
    EXPECT_FLOAT_EQ(g.ZForY(-440), 120);  // the top row
    EXPECT_FLOAT_EQ(g.ZForY(-500), 110);
    EXPECT_FLOAT_EQ(g.ZForY(-560), 100);
    EXPECT_FLOAT_EQ(g.ZForY(-530), 105);
}

TEST(BoardGeometryTest, HitTestsAgainstHandComputedHexes) {
    const BoardGeometry g = Board();
    struct Case {
        float x, y;
        IntVector2 tile;
        const char* what;
    };
    const Case cases[] = {
        {960, -500, {1, 1}, "centre of an odd-row tile"},
        {1000, -440, {2, 2}, "centre of an even-row tile"},
        {920, -560, {0, 0}, "centre of the first tile"},
        {1120, -500, {3, 1}, "centre of the last tile of row 1"},
        {930, -530, {0, 0}, "row 1: just under the lower-left edge of (1, 1)"},
        {930, -524, {1, 1}, "row 1: just over that edge"},
        {930, -525, {1, 1}, "row 1: exactly on that edge (the upper tile)"},
        {990, -530, {1, 0}, "row 1: just under the lower-right edge of (1, 1)"},
        {990, -524, {1, 1}, "row 1: just over the lower-right edge"},
        {970, -470, {1, 1}, "row 2: just under the lower-left edge of (2, 2)"},
        {970, -464, {2, 2}, "row 2: just over it"},
        {1030, -470, {2, 1}, "row 2: just under the lower-right edge of (2, 2)"},
        {1030, -464, {2, 2}, "row 2: just over it"},
        {960, -479, {1, 1}, "row 2's band: just over the top point of (1, 1)"},
        {1000, -521, {1, 0}, "row 1's band: just under the top point of (1, 0)"},
        {1000, -519, {2, 1}, "just over it, on the edge between (1, 1) and (2, 1)"},
        {850, -560, {-1, 0}, "left of the board (floor, not truncation)"},
        {930, -610, {0, -1}, "under the board"},
        {1250, -380, {6, 3}, "over the board, to the right"},
    };
    for (const Case& c : cases) EXPECT_EQ(g.IndexAt({c.x, c.y}), c.tile) << c.what;
    // Every centre finds its own tile.
    for (IntVector2 t : g.Tiles()) EXPECT_EQ(g.IndexAt(g.CentreAt(t).xy()), t) << t.ToString();
}

TEST(BoardGeometryTest, ANonFiniteCoordinateGivesTheSmallestInteger) {
    const BoardGeometry g = Board();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(g.IndexAt({-inf, -500}).x, INT_MIN);
    EXPECT_EQ(g.IndexAt({960, inf}).y, INT_MIN);
    EXPECT_EQ(g.IndexAt({std::nanf(""), -500}).x, INT_MIN);
    EXPECT_EQ(Kestrava::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Kestrava::FloorToInt(3e9f), INT_MIN);
}

TEST(BoardGeometryTest, TheBoundingRectangleUsesFloatSizes) {
    const BoardGeometry g = Board();
    EXPECT_EQ(g.BoundingRect(), (engine::Rect{840, -600, 320, 200}));
    // Four rows and an odd tile height: halves that integer division would drop.
    const BoardGeometry odd({80, 81, 41, 4, 4}, {1000, -500, 0});
    const engine::Rect r = odd.BoundingRect();
    EXPECT_FLOAT_EQ(r.y, -500 - 61 * 1.5f - 40.5f);
    EXPECT_FLOAT_EQ(r.height, 81 + 61 * 3);
    // It holds the lowest point of row 0 and the highest of the top row exactly.
    EXPECT_FLOAT_EQ(r.y, odd.CentreAt({0, 0}).y - 40.5f);
    EXPECT_FLOAT_EQ(r.yMax(), odd.CentreAt({1, 3}).y + 40.5f);
    EXPECT_FLOAT_EQ(r.x, odd.CentreAt({0, 1}).x - 40);
    EXPECT_FLOAT_EQ(r.xMax(), odd.CentreAt({3, 1}).x + 40);
}

TEST(BoardGeometryTest, CornersAndEdgesOfAHex) {
    const BoardGeometry g = Board();
    const engine::Vec2 corners[] = {{40, -20}, {40, 20}, {0, 40}, {-40, 20}, {-40, -20}, {0, -40}};
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(g.BorderDot(d), corners[d]) << d;
        auto [a, b] = g.BorderLine(d);
        EXPECT_EQ(a, corners[d]);
        EXPECT_EQ(b, corners[(d + 1) % 6]);
        EXPECT_NEAR((b - a).Length(), g.BorderLength(d), 1e-4) << d;
    }
    EXPECT_FLOAT_EQ(g.BorderLength(0), 40);
    EXPECT_FLOAT_EQ(g.BorderLength(3), 40);
    EXPECT_FLOAT_EQ(g.BorderLength(7), g.diagonalLength());
    EXPECT_THROW(g.BorderDot(6), std::out_of_range);
    EXPECT_THROW(g.BorderDot(-1), std::out_of_range);
    // The edge in direction d is the one shared with that neighbour: its midpoint lies halfway there.
    for (int d = 0; d < 6; ++d) {
        auto [a, b] = g.BorderLine(d);
        const engine::Vec2 mid = (a + b) / 2;
        const engine::Vec3 n = g.CentreAt(IntVector2{1, 1} + Kestrava::Hex::Directions[d]) - g.CentreAt({1, 1});
        EXPECT_NEAR(mid.x, n.x / 2, 1e-4) << d;
        EXPECT_NEAR(mid.y, n.y / 2, 1e-4) << d;
    }
}

}  // namespace
