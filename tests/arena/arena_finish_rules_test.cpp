// The finish screen's rules: the rank and the next run's bonus, the record table against the rivals with the
// line a new record takes over, the count-up of the score with the rank beside it, the cross-fade, and the
// game service's sign-in asked once.
#include <gtest/gtest.h>

#include <vector>

#include "arena/screens/arena_finish_rules.h"

namespace {

using namespace Kestrava::Arena::Finish;

// Checks the finish screen's rules with plain values, with no scene loaded: the rank and bonus,
// the record table, the count-up, the cross-fade, the sign-in and the exit button's place. Rival
// and Mine build the lines the table tests expect, a rival's from the shared Rivals list and the
// player's own without a title.
RecordLine Rival(int number, int index) { return {number, false, Rivals[index].title, Rivals[index].score, false}; }
RecordLine Mine(int number, int value) { return {number, true, {}, value, false}; }

// A won run ranks one above the waves it stored, 9 giving 10, while a lost one ranks at its waves.
// The bonus is 50 for each rank and the number shown is 11 less the rank: a run lost at wave 3 has
// rank 3, bonus 150 and number 8. Rank 0 has no number.
TEST(ArenaFinishRules, RankBonusAndNumber) {
    struct Case {
        bool won;
        int waves, rank, bonus;
        std::optional<int> number;
    };
    const Case cases[] = {
        {true, 9, 10, 500, 1}, {false, 3, 3, 150, 8},          {false, 2, 2, 100, 9},
        {false, 1, 1, 50, 10}, {false, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const int rank = RankOf(c.won, c.waves);
        EXPECT_EQ(rank, c.rank) << c.waves;
        EXPECT_EQ(GoldBonusFor(rank), c.bonus) << c.waves;
        EXPECT_EQ(RankNumber(rank), c.number) << c.waves;
    }
}

// The old record first takes the line of the first rival it equals or beats, or a fourth line if
// it reaches none: 3500 passes 4500 and replaces the second rival. The new score then chooses the
// first line it reaches, counted from 0, even when it does not beat the record, as 2000 does. A
// score of 0 chooses none, although the empty fourth line also stands at 0.
TEST(ArenaFinishRules, TheRecordTakesTheFirstRivalsPlaceItReaches) {
    struct Case {
        const char* name;
        int oldRecord, score;
        std::vector<RecordLine> lines;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {"a won run beats 3500 with 5000", 3500, 5000, {Rival(1, 0), Mine(2, 3500), Rival(3, 2)}, 0},
        {"no record, 800", 0, 800, {Rival(1, 0), Rival(2, 1), Rival(3, 2), {4, false, {}, 0, true}}, 3},
        {"a record equal to a rival's", 3000, 3200, {Rival(1, 0), Mine(2, 3000), Rival(3, 2)}, 1},
        {"a record below all three", 500, 700, {Rival(1, 0), Rival(2, 1), Rival(3, 2), Mine(4, 500)}, 3},
        {"a score equal to a rival's", 500, 1000, {Rival(1, 0), Rival(2, 1), Rival(3, 2), Mine(4, 500)}, 2},
        {"no new record", 3500, 2000, {Rival(1, 0), Mine(2, 3500), Rival(3, 2)}, 2},
        {"above every rival", 6000, 100, {Mine(1, 6000), Rival(2, 1), Rival(3, 2)}, std::nullopt},
        {"no score and no record",
         0,
         0,
         {Rival(1, 0), Rival(2, 1), Rival(3, 2), {4, false, {}, 0, true}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const RecordTable table = BuildRecordTable(c.oldRecord, c.score);
        EXPECT_EQ(table.lines, c.lines) << c.name;
        EXPECT_EQ(table.chosen, c.chosen) << c.name;
    }
}

TEST(ArenaFinishRules, TheScoreCountsUpWithTheRankSteppingOneByOne) {
    const int rank = 3;
    const int score = 800;
    // Each rank takes 0.35 seconds and rank 0 has a share too, so rank 3 needs four shares, 1.4
    // seconds.
    EXPECT_FLOAT_EQ(CountUpDuration(rank), 4 * 0.35f);
    EXPECT_EQ(CountUpAt(0, rank, score), (CountUp{0, 0}));
    std::vector<int> ranks{0};
    CountUp last;
    bool passedRecord = false;
    // Steps at 60 frames a second to a little past the end, so it also shows that the count stops
    // at the final score and rank.
    for (float t = 0; t < CountUpDuration(rank) + 0.1f; t += 1.0f / 60) {
        const CountUp at = CountUpAt(t, rank, score);
        EXPECT_GE(at.score, last.score);
        EXPECT_GE(at.rank, last.rank);
        // Only changes are noted, so a skipped rank would be absent from the list compared below.
        if (at.rank != ranks.back()) ranks.push_back(at.rank);
        if (!passedRecord && StartsNewRecord(at.score, 0)) {
            passedRecord = true;
            EXPECT_LT(t, 0.2f) << "the new record shows as soon as the count passes 0";
        }
        last = at;
    }
    EXPECT_EQ(ranks, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(last, (CountUp{score, rank}));
    EXPECT_TRUE(passedRecord);
    // Halfway through, the eased count stands at half the score.
    EXPECT_NEAR(CountUpAt(CountUpDuration(rank) / 2, rank, score).score, score / 2, 1);
}

// The time may run past the end, as frames do: at 0.6 seconds both values hold at their final 1
// and 0.
TEST(ArenaFinishRules, TheNewRecordCrossFadesInHalfASecond) {
    EXPECT_FLOAT_EQ(CrossFadeAt(0).incoming, 0);
    EXPECT_FLOAT_EQ(CrossFadeAt(0).outgoing, 1);
    EXPECT_FLOAT_EQ(CrossFadeAt(0.25f).incoming, 0.5f);
    EXPECT_FLOAT_EQ(CrossFadeAt(0.25f).outgoing, 0.5f);
    EXPECT_FALSE(CrossFadeAt(0.49f).done);
    const CrossFade end = CrossFadeAt(0.6f);
    EXPECT_TRUE(end.done);
    EXPECT_FLOAT_EQ(end.incoming, 1);
    EXPECT_FLOAT_EQ(end.outgoing, 0);
}

// A request needs a score above 0 and a player who is not signed in; only then does an earlier
// request turn it from on-screen to silent. Reporting needs a score and a signed-in player, so no
// case both asks and reports.
TEST(ArenaFinishRules, SignInIsAskedOnScreenOnceThenSilently) {
    struct Case {
        int score;
        bool signedIn, requestedBefore;
        SignIn request;
        bool reports;
    };
    const Case cases[] = {
        {800, false, false, SignIn::Interactive, false},
        {800, false, true, SignIn::Silent, false},
        {800, true, false, SignIn::None, true},
        {0, false, false, SignIn::None, false},
        {0, true, true, SignIn::None, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignInRequest(c.score, c.signedIn, c.requestedBefore), c.request) << c.score << c.signedIn;
        EXPECT_EQ(ReportsScore(c.score, c.signedIn), c.reports) << c.score << c.signedIn;
    }
}

// The two halves are needed together: rounding halves up would give 151 for the first, and cutting
// them off would give 151 for the second.
TEST(ArenaFinishRules, TheExitButtonStandsBetweenItsPlaceAndTheShareButtons) {
    EXPECT_FLOAT_EQ(MiddleX(-300, 300), 0);
    EXPECT_FLOAT_EQ(MiddleX(100, 200), 150);
    EXPECT_FLOAT_EQ(MiddleX(100, 201), 150);  // 150.5 rounds to even
    EXPECT_FLOAT_EQ(MiddleX(100, 203), 152);  // 151.5 rounds to even
}

}  // namespace
