// VoUtilities: the opacity product, integer interpolation, search, sort, fill and the frame-rate wait.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/vo_utilities.h"
#include "tests/engine/core/engine_fixture.h"

using VoTech::VoUtilities;

namespace {

// Checks general helpers against tables of inputs and exact results, with most weight on the
// edges: NaN, the limits of 32-bit integers, empty lists and rejected ranges. Apart from the
// frame-rate wait, the helpers are called directly and need no engine. That wait depends on the
// length of the current frame and on a counter the caller keeps between calls, so its test runs
// real frames in the engine fixture.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(VoUtilitiesTest, Mul01) {
    struct Case {
        float a, b, result;
    };
    // Two negative factors give 0, not their positive product, and two factors above 1 give 1.
    // When only one exceeds 1, the plain product stands, so 2 x 0.9 stays 1.8. NaN on either side
    // gives 0.
    for (const Case& c : {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{0, 5, 0}, Case{-1, -1, 0}, Case{2, 0.9f, 2 * 0.9f},
                          Case{3, 4, 1}, Case{0.5f, 0.5f, 0.25f}, Case{kNaN, 1, 0}, Case{1, kNaN, 0}}) {
        EXPECT_EQ(VoUtilities::Mul01(c.a, c.b), c.result) << c.a << " x " << c.b;
    }
    EXPECT_GT(VoUtilities::Mul01(2, 0.9f), 1.0f) << "not clamped";
}

TEST(VoUtilitiesTest, LerpInt) {
    struct Case {
        std::int32_t from, to;
        float t;
        std::int32_t result;
    };
    // Each integer gets an equal share of t, which differs from rounding: 0 to 2 has three values,
    // so 0.3 gives 3 x 0.3 = 0.9, cut to 0, where rounding 0.6 would give 1. From 5 down to 3 at
    // 0.5 the step is 1.5, cut to 1, so 4. The span from kMin to kMax holds 2^32 values and needs
    // arithmetic wider than 32 bits.
    for (const Case& c : {Case{0, 2, 0.99f, 2}, Case{5, 3, 0.5f, 4}, Case{0, 10, -0.5f, 0}, Case{0, 2, 0.3f, 0},
                          Case{0, 2, 1.0f / 3.0f, 1}, Case{0, 2, 0.67f, 2}, Case{0, 10, 1.5f, 10}, Case{0, 2, 1, 2},
                          Case{7, 7, 0.5f, 7}, Case{3, -3, 0.5f, 0}, Case{0, 2, kNaN, 0}, Case{kMin, kMax, 1, kMax},
                          Case{kMax, kMin, 0.5f, -1}}) {
        EXPECT_EQ(VoUtilities::LerpInt(c.from, c.to, c.t), c.result) << c.from << ".." << c.to << " at " << c.t;
    }
}

TEST(VoUtilitiesTest, LerpIntStrictReachesTheEndsOnlyAtTheEndsOfT) {
    struct Case {
        std::int32_t from, to;
        float t;
        std::int32_t result;
    };
    // The ends are given only for t of exactly 0 or 1; anything else stays on the inner values, so
    // 0.001 gives 1 and even 2 gives 254.
    for (const Case& c : {Case{0, 255, 0.001f, 1}, Case{0, 255, 0.999f, 254}, Case{0, 255, 0, 0}, Case{0, 255, 1, 255},
                          Case{0, 255, 0.5f, 128}, Case{0, 255, 2, 254}, Case{5, 0, 0.01f, 4},
                          // Ranges without inner values give the plain interpolation.
                          Case{0, 1, 0.2f, 0}, Case{0, 1, 0.5f, 1}, Case{5, 4, 0.7f, 4}, Case{3, 3, 0.5f, 3}}) {
        EXPECT_EQ(VoUtilities::LerpIntStrict(c.from, c.to, c.t), c.result) << c.from << ".." << c.to << " at " << c.t;
    }
}

TEST(VoUtilitiesTest, BinarySearchFirstFindsTheFirstEqualKeyOrTheInsertionPoint) {
    std::vector<int> keys{1, 3, 3, 5};
    // The helper takes the list, the key, a function that reads an element's key and a three-way
    // comparison.
    auto search = [&](const std::vector<int>& list, int key) {
        return VoUtilities::BinarySearchFirst(
            list, key, [](int v) { return v; }, [](int a, int b) { return a - b; });
    };
    EXPECT_EQ(search(keys, 3), 1);
    // A missing key returns the complement of the index where it belongs: 4 goes before the 5 at
    // index 3, so ~3 = -4. A negative result thus means not found, and applying ~ again gives the
    // position, even for position 0.
    EXPECT_EQ(search(keys, 4), ~3);
    // Past the last element the position is the size, 4, and ~4 is -5.
    EXPECT_EQ(search(keys, 9), -5);
    EXPECT_EQ(search(keys, 0), ~0);
    EXPECT_EQ(search(keys, 1), 0);
    EXPECT_EQ(search({}, 1), -1);

    struct Item {
        std::string name;
        int order;
    };
    std::vector<Item> items{{"a", 2}, {"b", 4}, {"c", 4}};
    EXPECT_EQ(VoUtilities::BinarySearchFirst(
                  items, 4, [](const Item& i) { return i.order; }, [](int a, int b) { return a - b; }),
              1);
}

TEST(VoUtilitiesTest, BubbleSortIsStable) {
    // The letters record the original order, so swapped equal keys would show up in the result.
    std::vector<std::pair<int, char>> list{{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
    VoUtilities::BubbleSort(list, [](const auto& x, const auto& y) { return x.first - y.first; });
    EXPECT_EQ(list, (std::vector<std::pair<int, char>>{{1, 'b'}, {1, 'e'}, {2, 'd'}, {3, 'a'}, {3, 'c'}}));
    // Fully reversed input needs the most swaps; a fixed-size array is accepted as well as a
    // vector.
    std::array<int, 4> array{4, 3, 2, 1};
    VoUtilities::BubbleSort(array, [](int a, int b) { return a - b; });
    EXPECT_EQ(array, (std::array<int, 4>{1, 2, 3, 4}));
    std::vector<int> empty;
    VoUtilities::BubbleSort(empty, [](int a, int b) { return a - b; });
    EXPECT_TRUE(empty.empty());
}

TEST(VoUtilitiesTest, FillArraySetsTheRangeAndNothingElse) {
    std::vector<int> a(7, 0);
    // The arguments are value, start and count, so indices 2 to 6 are set.
    VoUtilities::FillArray(a, 9, 2, 5);
    EXPECT_EQ(a, (std::vector<int>{0, 0, 9, 9, 9, 9, 9}));
    std::vector<int> b(13, 0);
    VoUtilities::FillArray(b, 4);
    EXPECT_EQ(b, std::vector<int>(13, 4));
    // A count of zero or less leaves the array as it is and does not throw.
    VoUtilities::FillArray(b, 1, 3, 0);
    VoUtilities::FillArray(b, 1, 3, -2);
    EXPECT_EQ(b, std::vector<int>(13, 4));
    // 10 + 4 passes the size of 13. The range is checked before anything is written, as the
    // unchanged contents below confirm.
    EXPECT_THROW(VoUtilities::FillArray(b, 1, 10, 4), std::out_of_range);
    EXPECT_EQ(b, std::vector<int>(13, 4));
}

TEST(VoUtilitiesTest, SignExchangeAndIntersectRect) {
    EXPECT_EQ(VoUtilities::Sign(-4, 'n', 'z', 'p'), 'n');
    EXPECT_EQ(VoUtilities::Sign(0, 'n', 'z', 'p'), 'z');
    EXPECT_EQ(VoUtilities::Sign(2, 'n', 'z', 'p'), 'p');
    EXPECT_EQ(VoUtilities::Sign(-0.5f, 'n', 'z', 'p'), 'n');
    // NaN is neither below nor above zero, so it falls into the zero case.
    EXPECT_EQ(VoUtilities::Sign(kNaN, 'n', 'z', 'p'), 'z');
    std::string x = "x", y = "y";
    VoUtilities::Exchange(x, y);
    EXPECT_EQ(x + y, "yx");

    engine::Rect c{9, 9, 9, 9};
    EXPECT_TRUE(VoUtilities::IntersectRect({0, 0, 4, 4}, {2, 1, 4, 4}, c));
    // The overlap spans x from 2 to 4 and y from 1 to 4, hence size 2 by 3.
    EXPECT_EQ(c, (engine::Rect{2, 1, 2, 3}));
    EXPECT_FALSE(VoUtilities::IntersectRect({0, 0, 1, 1}, {5, 5, 1, 1}, c));
    EXPECT_EQ(c, (engine::Rect{0, 0, 0, 0}));
    // Filled again so that the zeros below can only come from this call.
    c = {9, 9, 9, 9};
    EXPECT_FALSE(VoUtilities::IntersectRect({0, 0, 2, 2}, {2, 0, 2, 2}, c)) << "touching edges do not overlap";
    EXPECT_EQ(c, (engine::Rect{0, 0, 0, 0}));
}

class WaitFpsTest : public enginetest::EngineTest {};

TEST_F(WaitFpsTest, WaitsOutAtMostFiveSlowFrames) {
    std::int32_t counter = 0;
    Frames(1, 1.0f / 60.0f);
    EXPECT_FALSE(VoUtilities::WaitFps(counter)) << "a fast frame";
    int waited = 0;
    // Eight slow frames, more than the limit: the first five are waited out, the remaining three
    // are not, and the counter stops at 5 so that a permanently slow machine is not held up for
    // good.
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.1f);
        if (VoUtilities::WaitFps(counter)) ++waited;
    }
    EXPECT_EQ(waited, 5);
    EXPECT_EQ(counter, 5);
}

}  // namespace
