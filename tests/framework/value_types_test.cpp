// The integer and geometric value types: arithmetic, look-ups, equality, hashes and text forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "framework/int_rect.h"
#include "framework/int_segment.h"
#include "framework/int_vector2.h"
#include "framework/matrix2x2.h"
#include "framework/padding.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using VoTech::IntRect;
using VoTech::IntSegment;
using VoTech::IntVector2;
using VoTech::Matrix2x2;
using VoTech::Padding;

namespace {

// Pins down the exact results of small value types, above all at their edges: wrap-around in 32
// bits, empty segments, singular matrices, signed zeros and negative sizes. The tests build their
// values on the spot and share no state, so their order does not matter. Results are compared
// exactly, floats included, which works because the inputs were chosen to give representable
// results.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(IntVector2Test, FlatIndexAndBack) {
    struct Case {
        std::int32_t index, width;
        IntVector2 v;
    };
    // The index splits into remainder x and quotient y, rounded towards zero: 7 in width 3 is (1,
    // 2), and -7 is (-1, -2) because the remainder takes the sign of the index. For kMin and -1
    // the true quotient 2147483648 does not fit; plain C++ division is undefined there, so the
    // wrapped result has to be produced deliberately.
    for (const Case& c : {Case{7, 3, {1, 2}}, Case{-1, 3, {-1, 0}}, Case{-7, 3, {-1, -2}}, Case{0, 5, {0, 0}},
                          Case{kMin, -1, {0, kMin}}}) {
        EXPECT_EQ(IntVector2::FromFlat(c.index, c.width), c.v) << c.index << " / " << c.width;
    }
    EXPECT_EQ(IntVector2(1, 2).Flat(3), 7);
    // kMax x 2 = 4294967294, which is -2 in 32 bits.
    EXPECT_EQ(IntVector2(0, kMax).Flat(2), -2) << "wraps in 32 bits";
    EXPECT_THROW(IntVector2::FromFlat(5, 0), std::invalid_argument);
}

TEST(IntVector2Test, BoundsArithmeticEqualityHashAndText) {
    // Both limits are exclusive and the first one applies to x: (3, 1) fits in 4 by 2, while (1,
    // 3) does not.
    EXPECT_TRUE(IntVector2(3, 1).WithinBounds(4, 2));
    EXPECT_FALSE(IntVector2(1, 3).WithinBounds(4, 2));
    EXPECT_FALSE(IntVector2(-1, 0).WithinBounds(4, 2));
    EXPECT_FALSE(IntVector2(4, 0).WithinBounds(4, 2));

    EXPECT_EQ(IntVector2(1, 2) + IntVector2(3, -5), IntVector2(4, -3));
    EXPECT_EQ(IntVector2(1, 2) - IntVector2(3, -5), IntVector2(-2, 7));
    EXPECT_EQ(3 * IntVector2(2, -1), IntVector2(6, -3));
    EXPECT_EQ(IntVector2(kMax, kMin) + IntVector2(1, 0), IntVector2(kMin, kMin)) << "wraps";
    EXPECT_EQ(IntVector2(0, kMin) - IntVector2(0, 1), IntVector2(0, kMax));
    EXPECT_EQ(2 * IntVector2(kMax, 0), IntVector2(-2, 0));
    EXPECT_NE(IntVector2(1, 2), IntVector2(2, 1));
    EXPECT_EQ(IntVector2::zero, IntVector2());

    // The exclusive or ignores order, so (5, 3) and (3, 5) have the same hash.
    EXPECT_EQ(IntVector2(5, 3).Hash(), 5 ^ 3);
    // Hash() is 3 for both (1, 2) and (2, 1), so only equality keeps them apart; the repeated (1,
    // 2) is dropped.
    std::unordered_set<IntVector2> set{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(IntVector2(1, -2).ToString(), "(1, -2)");
}

TEST(IntSegmentTest, ContainsClampIntersectAndText) {
    // Start 2 and length 3 cover 2, 3 and 4; end() is the exclusive 5, whereas the text form shows
    // the last value inside.
    IntSegment s(2, 3);
    EXPECT_TRUE(s.Contains(2));
    EXPECT_TRUE(s.Contains(4));
    EXPECT_FALSE(s.Contains(5));
    EXPECT_FALSE(s.Contains(1));
    EXPECT_EQ(s.Clamp(9), 4);
    EXPECT_EQ(s.Clamp(0), 2);
    EXPECT_EQ(s.Clamp(3), 3);
    // Clamping to the last value uses start + length - 1, here 4 + 0 - 1 = 3, which is not inside
    // the segment.
    EXPECT_EQ(IntSegment(4, 0).Clamp(7), 3) << "an empty segment clamps to start - 1";
    EXPECT_EQ(s.ToString(), "[2, 4]");
    EXPECT_EQ(s.end(), 5);
    // Moves the end and keeps the start, so the length becomes 10 - 2 = 8.
    s.SetEnd(10);
    EXPECT_EQ(s, IntSegment(2, 8));
    EXPECT_EQ(IntSegment::BeginEnd(3, 7), IntSegment(3, 4));

    struct Case {
        IntSegment a, b;
        bool overlap;
        IntSegment c;
    };
    // The overlap runs from the larger start to the smaller end: {0, 5} and {3, 10} share 3 up to
    // 5, hence {3, 2}. Segments that merely touch, such as {0, 5} and {5, 3}, share nothing.
    for (const Case& k :
         {Case{{0, 5}, {5, 3}, false, {0, 0}}, Case{{0, 5}, {3, 10}, true, {3, 2}}, Case{{3, 10}, {0, 5}, true, {3, 2}},
          Case{{0, 10}, {2, 3}, true, {2, 3}}, Case{{4, 1}, {0, 2}, false, {0, 0}}}) {
        // Filled with 9s to show that a failed intersection also writes its output, resetting it
        // to {0, 0}.
        IntSegment c{9, 9};
        EXPECT_EQ(IntSegment::Intersect(k.a, k.b, c), k.overlap) << k.a.ToString() << " " << k.b.ToString();
        EXPECT_EQ(c, k.c);
    }
    EXPECT_EQ(IntSegment(6, 3).Hash(), 6 ^ 3);
}

TEST(IntRectTest, ContainsEqualityAndText) {
    IntRect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Contains(1, 1));
    EXPECT_TRUE(r.Contains(IntVector2(0, 0)));
    EXPECT_FALSE(r.Contains(2, 0));
    EXPECT_FALSE(r.Contains(IntVector2(0, -1)));
    EXPECT_EQ(r, IntRect(0, 0, 2, 2));
    EXPECT_NE(r, IntRect(0, 0, 2, 3));
    // Each field has a bit of its own, so leaving one out of the hash would change the result.
    EXPECT_EQ(IntRect(1, 2, 4, 8).Hash(), 1 ^ 2 ^ 4 ^ 8);
    EXPECT_EQ(IntRect(-1, 2, 3, 4).ToString(), "[-1, 2, 3, 4]");
}

TEST(Matrix2x2Test, InverseBasisProductsEqualityAndText) {
    // The determinant is 1 x 4 - 2 x 2 = 0; callers get a zero matrix instead of infinities.
    EXPECT_EQ(Matrix2x2(1, 2, 2, 4).Inverse(), Matrix2x2::zero) << "singular: the zero matrix";
    EXPECT_EQ(Matrix2x2(2, 0, 0, 4).Inverse(), Matrix2x2(0.5f, 0, 0, 0.25f));
    EXPECT_EQ(Matrix2x2(0, 1, -1, 0).Inverse(), Matrix2x2(0, -1, 1, 0));
    EXPECT_EQ(Matrix2x2::Basis({1, 0}, {0, 1}), Matrix2x2::identity);

    Matrix2x2 m = Matrix2x2::Basis({1, 2}, {3, 4});
    // The constructor takes rows, while Basis puts its vectors into the columns.
    EXPECT_EQ(m, Matrix2x2(1, 3, 2, 4));
    EXPECT_EQ(m * Vec2(1, 0), Vec2(1, 2)) << "u * i + v * j";
    EXPECT_EQ(m * Vec2(0, 1), Vec2(3, 4));
    EXPECT_EQ(m * Vec3(1, 1, 7), Vec3(4, 6, 7)) << "z passes through";
    // 4097 * 4097 = 16785409 is not a float: in float arithmetic the sum would be 0, in double it is 1.
    EXPECT_EQ(Matrix2x2(4097, -4096, 0, 0) * Vec2(4097, 4098), Vec2(1, 0));
    // A third is rounded in float, but multiplied by 3 it rounds back to exactly 1.
    EXPECT_EQ(Matrix2x2(0.5f, 0, 0, 3).Inverse() * Vec2(1, 3), Vec2(2, 1));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN differs from itself, so a matrix holding one is unequal even to its own copy.
    EXPECT_NE(Matrix2x2(nan, 0, 0, 0), Matrix2x2(nan, 0, 0, 0));
    // Equal values need equal hashes, and -0 equals 0 although its bits differ.
    EXPECT_EQ(Matrix2x2(-0.0f, 0, 0, 0).Hash(), Matrix2x2::zero.Hash());
    EXPECT_EQ(Matrix2x2::identity.ToString(), "((1, 0), (0, 1))");
    // Numbers are written with seven significant digits and an exponent of at least two digits.
    EXPECT_EQ(Matrix2x2(0.5f, -1.5f, 1e-05f, 12345678.0f).ToString(), "((0.5, -1.5), (1E-05, 1.234568E+07))");
}

TEST(PaddingTest, GrowsAndShrinksRectanglesWithoutClamping) {
    Rect r{0, 0, 10, 10};
    EXPECT_EQ(r + Padding(1), (Rect{-1, -1, 12, 12}));
    EXPECT_EQ(r - Padding(1), (Rect{1, 1, 8, 8}));
    // The order is top, right, bottom, left.
    Padding p(1, 2, 3, 4);
    // The position moves by left and bottom, to (-4, -3), and the size grows by both sides of each
    // axis: 10 + 4 + 2 = 16 and 10 + 1 + 3 = 14.
    EXPECT_EQ(r + p, (Rect{-4, -3, 16, 14}));
    EXPECT_EQ(r - p, (Rect{4, 3, 4, 6}));
    // A point acts as a rectangle of size zero.
    EXPECT_EQ(Vec2(5, 5) + p, (Rect{1, 2, 6, 4}));
    // 2 - 2 x 3 = -4: the size may turn negative and is kept that way.
    EXPECT_EQ((Rect{0, 0, 2, 2} - Padding(3)), (Rect{3, 3, -4, -4}));

    // Two values mean vertical and horizontal; three mean top, both sides, bottom.
    EXPECT_EQ(Padding(1, 2), Padding(1, 2, 1, 2));
    EXPECT_EQ(Padding(1, 2, 3), Padding(1, 2, 3, 2));
    EXPECT_EQ(p.verticalTotal(), 4);
    EXPECT_EQ(p.horizontalTotal(), 6);
    EXPECT_EQ(p.total(), Vec2(6, 4));
    EXPECT_TRUE(Padding::zero.isEmpty());
    EXPECT_TRUE(Padding(-0.0f).isEmpty());
    EXPECT_FALSE(p.isEmpty());
    EXPECT_EQ(Padding(-0.0f).Hash(), Padding::zero.Hash());
    EXPECT_EQ(p.ToString(), "(top: 1, right: 2, bottom: 3, left: 4)");
    EXPECT_EQ(Padding(0.25f, std::numeric_limits<float>::infinity()).ToString(),
              "(top: 0.25, right: Infinity, bottom: 0.25, left: Infinity)");
}

}  // namespace
