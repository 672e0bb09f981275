// The battle event's rules: the danger grades at their boundaries in single precision, the question before a
// difficult battle, the stored result read back, the run of lost battles over repeated defeats and refusals,
// and the one hint or compensation of a defeat.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "campaign/events/battle_rules.h"

namespace campaigntest {
namespace {

namespace R = Kestrava::BattleRules;

// A grade includes its upper limit: 6 / 10 is still the first grade and 13 / 10 still the fourth.
// The arithmetic has to stay in float, because 0.6f is slightly larger than the double 0.6, and a
// comparison in double would move 6 against 10 into the second grade.
TEST(BattleRulesTest, DangerGradesMeetTheirBoundariesInSinglePrecision) {
    struct Case {
        float battle;
        float army;
        std::string_view icon;
    };
    const Case cases[] = {
        {6, 10, "icon_battle_1"},  // 0.6 exactly as a float
        {6.01f, 10, "icon_battle_2"}, {8.5f, 10, "icon_battle_2"}, {10.5f, 10, "icon_battle_3"},
        {13, 10, "icon_battle_4"},  // 13 / 10 rounds to the float 1.3
        {13.1f, 10, "icon_battle_5"}, {0, 10, "icon_battle_1"},    {5, 0, "icon_battle_5"},  // no army: the last row
        {0, 0, "icon_battle_5"},      {5, -3, "icon_battle_5"},
    };
    for (const Case& c : cases) EXPECT_EQ(R::DangerIcon(c.battle, c.army), c.icon) << c.battle << " against " << c.army;
}

// Three conditions must hold together: the event may ask, the difficulty is 0, and the ratio is
// strictly above 1.3. So 13 against 10 passes silently while 13.1 against 10 asks.
TEST(BattleRulesTest, OnlyTheEasiestDifficultyAsksBeforeABattleAboveTheFourthGrade) {
    EXPECT_FALSE(R::AsksBeforeBattle(true, 0, 13, 10)) << "exactly 1.3 is not difficult";
    EXPECT_TRUE(R::AsksBeforeBattle(true, 0, 13.1f, 10));
    // There is no ratio to form without an army; the case counts as the highest grade, as it does
    // for the icon.
    EXPECT_TRUE(R::AsksBeforeBattle(true, 0, 0, 0)) << "an army power of 0 always asks";
    EXPECT_FALSE(R::AsksBeforeBattle(true, 1, 0, 0));
    EXPECT_FALSE(R::AsksBeforeBattle(true, 2, 100, 1));
    EXPECT_FALSE(R::AsksBeforeBattle(false, 0, 100, 1)) << "an event that never asks (a dungeon)";
}

TEST(BattleRulesTest, AStoredResultReadsBackWithItsDefaults) {
    using nlohmann::json;
    struct Case {
        json notification;
        bool win;
        int gold;
        int round;
    };
    // Each field falls back on its own, so a wrong type in one does not spoil the others. For gold
    // the kind of number matters: 1e12 is a floating-point value and reads as 0, while the integer
    // 99999999999 is clamped to the largest int. A notification that is neither an object nor "+"
    // is a defeat with zeros.
    const Case cases[] = {
        {json{{"win", true}}, true, 0, 0},
        {json{{"win", false}, {"gold", 40}, {"round", 3}}, false, 40, 3},
        {json{{"gold", 12}}, false, 12, 0},  // no "win": a defeat
        {json{{"win", "yes"}, {"gold", "lots"}, {"round", 2.5}}, false, 0, 0},
        {json("+"), true, 0, 0},
        {json("-"), false, 0, 0},
        {json(7), false, 0, 0},
        {json{{"win", false}, {"gold", 1e12}}, false, 0, 0},
        {json{{"win", false}, {"gold", 99999999999LL}}, false, 2147483647, 0},
    };
    for (const Case& c : cases) {
        const R::BattleResult r = R::ReadResult(c.notification);
        EXPECT_EQ(r.win, c.win) << c.notification.dump();
        EXPECT_EQ(r.gold, c.gold) << c.notification.dump();
        EXPECT_EQ(r.round, c.round) << c.notification.dump();
    }
}

TEST(BattleRulesTest, TheLowerDifficultyIsOfferedEverySecondDefeatUntilRefusedThreeTimes) {
    // A campaign on the hardest difficulty losing over and over, refusing every offer.
    int losses = 0;
    int skipped = 0;
    std::vector<int> offeredAt;
    for (int defeat = 1; defeat <= 10; ++defeat) {
        // CountLoss keeps no state, so the loop carries the run and the refusals from call to
        // call. The count goes 1, 2 (offer), 3, 4 (offer), 5, 6 (offer); from the seventh defeat
        // on, three refusals hold it at 6.
        const R::LossStep step = R::CountLoss(2, losses, skipped);
        losses = step.consecutiveLosses;
        if (step.offerFallback) {
            offeredAt.push_back(defeat);
            // Counting the refusal is the caller's part; CountLoss only reads the number.
            ++skipped;
        }
    }
    EXPECT_EQ(offeredAt, (std::vector<int>{2, 4, 6})) << "no offer once refused three times";
    EXPECT_EQ(losses, 6) << "the run stops counting with the offers";

    // Accepting lowers the difficulty but keeps the run: the next offer comes two defeats later.
    R::LossStep step = R::CountLoss(2, 1, 0);
    EXPECT_TRUE(step.offerFallback);
    EXPECT_EQ(step.consecutiveLosses, 2);
    // Now on difficulty 1: 2 becomes 3 without an offer, then 3 becomes 4 with one.
    step = R::CountLoss(1, step.consecutiveLosses, 0);
    EXPECT_FALSE(step.offerFallback);
    step = R::CountLoss(1, step.consecutiveLosses, 0);
    EXPECT_TRUE(step.offerFallback);
    EXPECT_EQ(step.consecutiveLosses, 4);

    // The easiest difficulty never counts and never offers.
    step = R::CountLoss(0, 5, 0);
    // Had the defeat been counted, 5 would have become 6, an even number that brings an offer.
    EXPECT_EQ(step.consecutiveLosses, 5);
    EXPECT_FALSE(step.offerFallback);
}

// A stack is given as its size and its maximum. {12, 10} is above its maximum and still counts as
// full, while {3, 20} is short and spoils the army only if the slots reach as far as the third
// stack.
TEST(BattleRulesTest, AFullArmyIsJudgedOnTheStacksTheSlotsCanHold) {
    const std::vector<R::StackFill> full{{30, 30}, {12, 10}};
    const std::vector<R::StackFill> lastShort{{30, 30}, {12, 10}, {3, 20}};
    EXPECT_TRUE(R::ArmyIsFull(full, 5));
    EXPECT_FALSE(R::ArmyIsFull(lastShort, 5));
    EXPECT_TRUE(R::ArmyIsFull(lastShort, 2)) << "the third stack has no slot";
    EXPECT_TRUE(R::ArmyIsFull({}, 5)) << "no stacks";
}

TEST(BattleRulesTest, ADefeatShowsAtMostOneHintOrPaysItsCompensation) {
    using V = std::vector<std::string_view>;
    struct Case {
        const char* what;
        R::DefeatFacts facts;
        V messages;
        int compensation;
    };
    // The facts are: lower difficulty taken, army full, the player's gold, then the battle's win,
    // gold and round. In these rows a message always goes with a compensation of 0. Taking the
    // lower difficulty sets aside the army and gold hints, so 5000 gold and a full army still pay
    // 30 in the first round; with nothing to pay, RunTooSoon remains.
    const Case cases[] = {
        {"gold 999, round 3", {false, false, 999, {false, 40, 3}}, V{}, 40},
        {"gold 1000, round 2", {false, false, 1000, {false, 40, 2}}, V{R::SpendGold}, 0},
        {"all stacks full, round 1", {false, true, 0, {false, 40, 1}}, V{R::ReorganizeArmy, R::RunTooSoon}, 0},
        {"no gold left by the battle", {false, false, 10, {false, 0, 5}}, V{R::RunTooSoon}, 0},
        {"first round", {false, false, 10, {false, 25, 1}}, V{R::RunTooSoon}, 0},
        {"lower difficulty taken, no gold", {true, true, 5000, {false, 0, 1}}, V{R::RunTooSoon}, 0},
        {"lower difficulty taken, first round", {true, true, 5000, {false, 30, 1}}, V{}, 30},
    };
    for (const Case& c : cases) {
        const R::DefeatMessages m = R::ChooseDefeatMessages(c.facts);
        // The order counts as well: a full army beaten in round 1 gives ReorganizeArmy before
        // RunTooSoon.
        EXPECT_EQ(m.messages, c.messages) << c.what;
        EXPECT_EQ(m.compensation, c.compensation) << c.what;
    }
}

}  // namespace
}  // namespace campaigntest
