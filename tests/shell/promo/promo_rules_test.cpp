// The promotion's arithmetic: the cache-buster, the interstitial period and counter, the small banners'
// draw and the carousel's page after a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <set>

#include "shell/promo/promo_rules.h"

namespace {

using namespace Kestrava;

// The separator depends on the address: one without a query gets "?42", while one that already has
// "?lang=en" gets "&2147483646", so the existing parameter stays intact. The second case uses the
// top number, which has to be written out whole.
TEST(CacheBuster, IsAppendedAsANewQueryOrAsOneMoreParameter) {
    EXPECT_EQ(WithCacheBuster("https://promo.example.com/m.json", 42), "https://promo.example.com/m.json?42");
    EXPECT_EQ(WithCacheBuster("https://promo.example.com/m.json?lang=en", kCacheBusterMax),
              "https://promo.example.com/m.json?lang=en&2147483646");
}

struct PeriodCase {
    std::int32_t period;
    std::vector<std::int32_t> showingCounts;  // among the counts 0 .. 11
};

class InterstitialTable : public testing::TestWithParam<PeriodCase> {};

// The counts that show lie one period apart: with period 3 they are 2, 5, 8 and 11. Only a period
// above 1 hands back a count to store, one higher whether or not this count shows.
TEST_P(InterstitialTable, ShowsAtTheCountsOfItsPeriod) {
    const PeriodCase& c = GetParam();
    std::vector<std::int32_t> showing;
    for (std::int32_t count = 0; count < 12; ++count) {
        const InterstitialAnswer answer = InterstitialTest(c.period, count);
        if (answer.show) showing.push_back(count);
        if (c.period > 1) {
            EXPECT_EQ(answer.nextCount, count + 1);
        } else {
            // An empty nextCount tells the caller to leave the stored count as it is, both when
            // every count shows (period 1) and when none does (0 or less).
            EXPECT_FALSE(answer.nextCount.has_value()) << "period " << c.period << " touches the count";
        }
    }
    EXPECT_EQ(showing, c.showingCounts) << "period " << c.period;
}

// The lowest int32 is among the periods because negating it or taking one from it would overflow.
INSTANTIATE_TEST_SUITE_P(Periods, InterstitialTable,
                         testing::Values(PeriodCase{2, {1, 3, 5, 7, 9, 11}}, PeriodCase{3, {2, 5, 8, 11}},
                                         PeriodCase{4, {2, 6, 10}},
                                         PeriodCase{1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, PeriodCase{0, {}},
                                         PeriodCase{-1, {}}, PeriodCase{std::numeric_limits<std::int32_t>::min(), {}}));

TEST(InterstitialRules, APeriodOfZeroOrLessIsStoredAsNever) {
    EXPECT_EQ(PeriodToStore(0), kNeverPeriod);
    EXPECT_EQ(PeriodToStore(-7), kNeverPeriod);
    EXPECT_EQ(PeriodToStore(1), 1);
    EXPECT_EQ(PeriodToStore(5), 5);
}

// Adding one to the highest int32 is undefined behaviour, so the count has to stay there. The
// period is above 1 to reach the case that returns a next count.
TEST(InterstitialRules, TheCountStopsAtItsTopWithoutOverflowing) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    const InterstitialAnswer answer = InterstitialTest(std::numeric_limits<std::int32_t>::max(), top);
    EXPECT_EQ(answer.nextCount, top);
}

// With as many slots as banners there is nothing to choose, so a call to the draw is itself a
// failure; its return value only completes the lambda.
TEST(SmallBannerPick, AllFitInListOrder) {
    EXPECT_EQ(PickSmallBanners(3, 3,
                               [](std::size_t) -> std::size_t {
                                   ADD_FAILURE() << "no draw";
                                   return 0;
                               }),
              (std::vector<std::size_t>{0, 1, 2}));
}

// The draw is given how many banners are left and answers with a position among them, not with a
// banner's number. The range therefore shrinks by one per slot, and the three scripted draws are
// exactly enough.
TEST(SmallBannerPick, FiveForThreeSlotsAreThreeDistinctBannersDrawnAmongThoseLeft) {
    std::deque<std::size_t> draws{4, 0, 2};
    std::vector<std::size_t> ranges;
    const auto picked = PickSmallBanners(5, 3, [&](std::size_t n) {
        ranges.push_back(n);
        const std::size_t r = draws.front();
        draws.pop_front();
        return r;
    });
    EXPECT_EQ(ranges, (std::vector<std::size_t>{5, 4, 3}));
    // 4 of {0..4}; then the first of {0,1,2,3}; then the third of {1,2,3}.
    EXPECT_EQ(picked, (std::vector<std::size_t>{4, 0, 3}));
    EXPECT_EQ(std::set<std::size_t>(picked.begin(), picked.end()).size(), 3u);
}

struct DragCase {
    int current, count;
    float offset;
    int target;
};

class CarouselDrag : public testing::TestWithParam<DragCase> {};

// The last argument is 100 in each case and a drag has to pass it: 99 and -100 stay on page 1,
// while 150 goes back to page 0 and -150 on to page 2.
TEST_P(CarouselDrag, EndsOnItsPage) {
    const DragCase& c = GetParam();
    EXPECT_EQ(CarouselTarget(c.current, c.count, c.offset, 100), c.target);
}

INSTANTIATE_TEST_SUITE_P(Drags, CarouselDrag,
                         testing::Values(DragCase{1, 3, 150, 0}, DragCase{1, 3, -150, 2}, DragCase{1, 3, 99, 1},
                                         DragCase{1, 3, -100, 1}, DragCase{0, 3, 400, 0},  // the first page snaps back
                                         DragCase{2, 3, -400, 2},                          // so does the last
                                         DragCase{0, 1, -400, 0}));

// Half of the 0.4 seconds is half of a quarter turn, and the sine of 45 degrees is 0.7071. A slide
// of no length counts as finished instead of dividing by zero.
TEST(CarouselSlide, EasesOutAlongASineAndEndsWhole) {
    EXPECT_FLOAT_EQ(CarouselSlideShare(0, 0.4f), 0);
    EXPECT_NEAR(CarouselSlideShare(0.2f, 0.4f), 0.70710678f, 1e-5);
    EXPECT_FLOAT_EQ(CarouselSlideShare(0.4f, 0.4f), 1);
    EXPECT_FLOAT_EQ(CarouselSlideShare(0.1f, 0), 1);
}

}  // namespace
