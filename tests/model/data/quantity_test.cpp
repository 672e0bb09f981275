// The saturating arithmetic of the game's amounts: inside the range it is the plain arithmetic, at the
// range's ends it stops there, and floats are cut towards zero as a cast would cut them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/data/quantity.h"

namespace {

namespace Q = Kestrava::GameData::Quantity;

TEST(QuantityTest, SumsDifferencesAndProductsStopAtTheEndsOfTheRange) {
    struct Case {
        const char* what;
        std::int32_t got, expected;
    };
    for (const Case& c : {
             Case{"gold plus a win", Q::Add(2147483600, 120), Q::kMax},
             Case{"a plain sum", Q::Add(1200, -34), 1166},
             Case{"below the bottom", Q::Add(Q::kMin, -1), Q::kMin},
             Case{"a plain difference", Q::Sub(50, 80), -30},
             Case{"a difference past the top", Q::Sub(Q::kMax, -5), Q::kMax},
             Case{"count times leadership", Q::Mul(100000, 100000), Q::kMax},
             Case{"a negative product", Q::Mul(-100000, 100000), Q::kMin},
             Case{"a plain product", Q::Mul(-7, 6), -42},
         })
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(QuantityTest, FloatsAreCutTowardsZeroAndHeldInsideTheRange) {
    EXPECT_EQ(Q::FromFloat(2.9f), 2);
    EXPECT_EQ(Q::FromFloat(-2.9f), -2);
    EXPECT_EQ(Q::FromFloat(std::floor(-2.5)), -3);  // the rule's own rounding comes first
    EXPECT_EQ(Q::FromFloat(1e38f), Q::kMax);
    EXPECT_EQ(Q::FromFloat(-1e38f), Q::kMin);
    EXPECT_EQ(Q::FromFloat(std::numeric_limits<float>::infinity()), Q::kMax);
    EXPECT_EQ(Q::FromFloat(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Q::FromFloat(2147483647.0), Q::kMax);
    EXPECT_EQ(Q::FromFloat(2147483520.0f), 2147483520);  // the largest float below 2^31 still fits
    EXPECT_EQ(Q::Finite(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(Q::Finite(1e38f), 1e9f);
    EXPECT_EQ(Q::Finite(-3.5f), -3.5f);
}

}  // namespace
