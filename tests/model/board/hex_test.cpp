// Hex maths of the board against hand-computed tiles: directions, neighbours, distances, rings and lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "model/board/hex.h"

namespace {

using Kestrava::Hex::IntVector2;
namespace Hex = Kestrava::Hex;

// Other code stores directions as indices, so their order is part of the contract. The opposite
// lies three places further round: 0 is (1, 0) and 3 is (-1, 0), and the two steps cancel out.
TEST(HexTest, TheSixDirectionsInTheirFixedOrderAndTheirOpposites) {
    const IntVector2 expected[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}};
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(Hex::Directions[d], expected[d]) << d;
        const IntVector2 back = Hex::Directions[Hex::Opposite(d)];
        EXPECT_EQ(Hex::Directions[d] + back, IntVector2{}) << d;
    }
    // Negative numbers wrap upwards, so -1 becomes 5, where a plain C++ remainder would stay at -1
    // and index before the table. 13 goes round twice and leaves 1.
    EXPECT_EQ(Hex::WrapDirection(-1), 5);
    EXPECT_EQ(Hex::WrapDirection(13), 1);
    EXPECT_EQ(Hex::Neighbour({12, 7}, 4), (IntVector2{11, 6}));
    // Neighbour wraps its direction too, so 6 is the same step as 0.
    EXPECT_EQ(Hex::Neighbour({12, 7}, 6), (IntVector2{13, 7}));
}

TEST(HexTest, DirectionToANeighbourOrNone) {
    const IntVector2 from{20, 9};
    for (int d = 0; d < 6; ++d) EXPECT_EQ(Hex::DirectionTo(from, from + Hex::Directions[d]), d);
    EXPECT_EQ(Hex::DirectionTo(from, {21, 8}), -1);  // the diagonal that is not a neighbour
    // A tile is not its own neighbour, so the same tile gives -1 just like one two steps away.
    EXPECT_EQ(Hex::DirectionTo(from, from), -1);
    EXPECT_EQ(Hex::DirectionTo(from, {22, 9}), -1);
}

TEST(HexTest, DistancesAgainstCountedSteps) {
    struct Case {
        IntVector2 a, b;
        int steps;
    };
    // One step can change both coordinates only when they move the same way. With equal signs the
    // larger difference counts, as in (-3, -5) to (2, 1): 5 and 6 give 6. With opposite signs they
    // add up, as in 2 and -3, which give 5.
    const Case cases[] = {
        {{10, 4}, {10, 4}, 0}, {{10, 4}, {11, 5}, 1},  // upper right
        {{10, 4}, {11, 3}, 2},                         // right, then lower right
        {{10, 4}, {13, 7}, 3},                         // three times upper right
        {{10, 4}, {13, 4}, 3}, {{10, 4}, {7, 7}, 6},   // three left and three upper left
        {{10, 4}, {12, 1}, 5},                         // two right, three lower right
        {{10, 4}, {8, 0}, 4},                          // two lower left, two lower right
        {{-3, -5}, {2, 1}, 6},                         // five upper right, one upper left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex::Distance(c.a, c.b), c.steps) << c.a.ToString() << " " << c.b.ToString();
        EXPECT_EQ(Hex::Distance(c.b, c.a), c.steps);
    }
    // The true distance, 4294967295, does not fit an int, so the result stops at the largest int
    // instead of overflowing.
    EXPECT_EQ(Hex::Distance({INT32_MIN, 0}, {INT32_MAX, 0}), INT32_MAX);
}

TEST(HexTest, RingsStartLowerLeftAndGoRoundInDirectionOrder) {
    const IntVector2 c{30, 12};
    EXPECT_TRUE(Hex::Ring(c, -1).empty());
    EXPECT_EQ(Hex::Ring(c, 0), std::vector<IntVector2>{c});
    // The walk starts at the centre plus (-1, -1) and then follows directions 0 to 5, one step
    // each for radius 1. The last step would lead back to the start and is not listed again.
    const std::vector<IntVector2> one{{29, 11}, {30, 11}, {31, 12}, {31, 13}, {30, 13}, {29, 12}};
    EXPECT_EQ(Hex::Ring(c, 1), one);
    auto two = Hex::Ring(c, 2);
    ASSERT_EQ(two.size(), 12u);
    // With radius 2 each side has two steps, so even indices are corners. Index 9 is the middle of
    // a side, one step in direction 4 from the corner (30, 14).
    EXPECT_EQ(two[0], (IntVector2{28, 10}));
    EXPECT_EQ(two[2], (IntVector2{30, 10}));
    EXPECT_EQ(two[4], (IntVector2{32, 12}));
    EXPECT_EQ(two[6], (IntVector2{32, 14}));
    EXPECT_EQ(two[9], (IntVector2{29, 13}));
    // Twelve entries at distance 2 could still contain repeats; the set shows that all are
    // different.
    std::set<std::pair<int, int>> seen;
    for (IntVector2 t : two) {
        EXPECT_EQ(Hex::Distance(c, t), 2) << t.ToString();
        seen.insert({t.x, t.y});
    }
    EXPECT_EQ(seen.size(), 12u);
    // Each tile of a ring touches the next one.
    auto three = Hex::Ring(c, 3);
    // The remainder joins the last tile to the first, so the ring is also checked to close.
    for (std::size_t i = 0; i < three.size(); ++i)
        EXPECT_NE(Hex::DirectionTo(three[i], three[(i + 1) % three.size()]), -1) << i;
}

TEST(HexTest, ADiscHoldsEveryTileWithinTheRadiusNearestFirst) {
    const IntVector2 c{-4, 6};
    auto disc = Hex::Disc(c, 2);
    ASSERT_EQ(disc.size(), 19u);
    EXPECT_EQ(disc[0], c);
    for (std::size_t i = 1; i < disc.size(); ++i) EXPECT_GE(Hex::Distance(c, disc[i]), Hex::Distance(c, disc[i - 1]));
    int inside = 0;
    // Compares the disc with a plain search over a box reaching six tiles each way. Finding 19
    // different tiles that are all in a list of 19 rules out missing, extra and repeated entries.
    for (int x = -10; x <= 2; ++x)
        for (int y = 0; y <= 12; ++y)
            if (Hex::Distance(c, {x, y}) <= 2) {
                ++inside;
                EXPECT_NE(std::find(disc.begin(), disc.end(), IntVector2{x, y}), disc.end());
            }
    EXPECT_EQ(inside, 19);
}

TEST(HexTest, LinesStepFromNeighbourToNeighbour) {
    EXPECT_EQ(Hex::Line({5, 5}, {5, 5}), std::vector<IntVector2>{IntVector2(5, 5)});
    EXPECT_EQ(Hex::Line({5, 5}, {8, 5}), (std::vector<IntVector2>{{5, 5}, {6, 5}, {7, 5}, {8, 5}}));
    EXPECT_EQ(Hex::Line({5, 5}, {7, 7}), (std::vector<IntVector2>{{5, 5}, {6, 6}, {7, 7}}));
    EXPECT_EQ(Hex::Line({5, 5}, {5, 2}), (std::vector<IntVector2>{{5, 5}, {5, 4}, {5, 3}, {5, 2}}));
    const std::pair<IntVector2, IntVector2> ends[] = {
        {{10, 4}, {17, 6}}, {{10, 4}, {6, 9}}, {{-2, -3}, {4, -8}}, {{10, 4}, {11, 3}}, {{0, 0}, {2, -2}}};
    for (auto [a, b] : ends) {
        auto line = Hex::Line(a, b);
        // Both ends are included, hence one tile more than the distance. This stops the test
        // before front and back are read from an empty line.
        ASSERT_EQ(static_cast<int>(line.size()), Hex::Distance(a, b) + 1);
        EXPECT_EQ(line.front(), a);
        EXPECT_EQ(line.back(), b);
        for (std::size_t i = 1; i < line.size(); ++i) {
            EXPECT_NE(Hex::DirectionTo(line[i - 1], line[i]), -1)
                << a.ToString() << "->" << b.ToString() << " at " << i;
            // The tile at index i is exactly i steps from the start, so the line is a shortest
            // path with no detour.
            EXPECT_EQ(Hex::Distance(a, line[i]), static_cast<int>(i));
        }
    }
    // Along an edge: (10, 4) to (11, 3) runs between (11, 4) and (10, 3) and always takes the same one.
    EXPECT_EQ(Hex::Line({10, 4}, {11, 3})[1], (IntVector2{10, 3}));
    // The same tie ten columns further on goes to the same side, so the choice does not depend on
    // where on the board the line lies.
    EXPECT_EQ(Hex::Line({20, 4}, {21, 3})[1], (IntVector2{20, 3}));
}

TEST(HexTest, DiagonalIndexConversionTruncatesTowardZero) {
    EXPECT_EQ(Hex::ConvertToDiagonal(2, 5), (IntVector2{4, 5}));
    EXPECT_EQ(Hex::ConvertFromDiagonal(4, 5), (IntVector2{2, 5}));
    // Rounding down would give -2 and the column 0 instead of 1. Both conversions must round the
    // same way, or the trip back below would not return to column 2.
    EXPECT_EQ(Hex::ConvertToDiagonal(2, -3), (IntVector2{1, -3}));  // -3 / 2 is -1
    EXPECT_EQ(Hex::ConvertFromDiagonal(1, -3), (IntVector2{2, -3}));
}

}  // namespace
