// The round and turn loop on scripted battles: rounds and turns run to the battle's end in initiative
// order, with waits, defences and moves only to reachable tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/battle/scripted_battle.h"

namespace {

using Kestrava::BattleScenePlayerAction;
using Kestrava::CreatureStack;
using scriptedbattle::Decision;
using scriptedbattle::Log;
using scriptedbattle::ScriptedState;

using TurnLoopTest = scriptedbattle::ScriptedBattleTest;

// The board: row 2 (1, 2) (2, 2) (3, 2); row 1 (0, 1) .. (3, 1); row 0 (0, 0) (1, 0) (2, 0).
TEST_F(TurnLoopTest, AScriptedBattleRunsRoundsAndTurnsInInitiativeOrderToItsEnd) {
    Slot("Knights", heroSide, {0, 1}, 8, 2);
    Slot("Archers", heroSide, {0, 0}, 5, 1);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    using A = BattleScenePlayerAction;
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{
                                                     {A::Move, {2, 1}},    // round 1: knights, two steps, all points
                                                     {A::Move, {3, 2}},    // archers: out of reach, refused
                                                     {A::Move, {1, 0}},    // archers: one step
                                                     {A::Action, {3, 1}},  // round 2: knights strike the orcs
                                                 });
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{
                                                        {A::Wait},  // round 1: the orcs wait
                                                        {A::Wait},  // and, waiting already, defend
                                                    });
    Begin();
    CreatureStack* knights = StackNamed("Knights");
    CreatureStack* archers = StackNamed("Archers");
    CreatureStack* orcs = StackNamed("Orcs");
    RunToEnd();

    EXPECT_EQ(log, (Log{
                       "phase 1",
                       "phase 2",
                       "R1 Knights moves to (2, 1)",
                       "R1 Orcs waits",
                       "R1 Archers moves to (3, 2)",
                       "R1 Archers moves to (1, 0)",
                       "R1 Orcs waits",
                       "phase 12",
                       "phase 2",
                       "R2 Knights strikes (3, 1)",
                       "end: hero wins",
                   }));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene->currentRound(), 2);
    // Two walks, both to tiles the map reached; the refused move never walked.
    EXPECT_EQ(walk.walks, 2);
    EXPECT_EQ(walk.unreachable, 0);
    EXPECT_EQ(knights->tile(), field->GetTileAtIndex(2, 1));
    EXPECT_EQ(archers->tile(), field->GetTileAtIndex(1, 0));
    EXPECT_TRUE(orcs->isDead);
    // Each actor's first decision told its state of the new actor: knights, archers, knights again; the
    // orcs twice (once at their turn, once when they came back from waiting).
    EXPECT_EQ(human->newCreatures, 3);
    EXPECT_EQ(computer->newCreatures, 2);
    EXPECT_TRUE(Logged("a move to a tile out of reach is ignored"));
}

TEST_F(TurnLoopTest, WhenBothSidesLoseTheirLastStacksTheBattleEndsAsADefeat) {
    Slot("Knights", heroSide, {0, 1}, 8, 2);
    Slot("Orcs", enemySide, {1, 1}, 6, 2);
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{{BattleScenePlayerAction::Action, {1, 1}}});
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{});
    Begin();
    CreatureStack* knights = StackNamed("Knights");
    CreatureStack* orcs = StackNamed("Orcs");
    blows.front()->mutual = true;
    RunToEnd();

    EXPECT_EQ(log, (Log{
                       "phase 1",
                       "phase 2",
                       "R1 Knights strikes (1, 1)",
                       "phase 12",
                       "end: enemy wins",
                   }));
    EXPECT_TRUE(knights->isDead);
    EXPECT_TRUE(orcs->isDead);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(scene->turns().battleEnded());
    // The round that found nobody to act was counted and ended the battle at once.
    EXPECT_EQ(scene->currentRound(), 2);
}

TEST_F(TurnLoopTest, AStackThatSkipsItsTurnSpendsItsPointsAndIsNotAsked) {
    Slot("Knights", heroSide, {0, 1}, 8, 2);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{});
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{{BattleScenePlayerAction::Action, {0, 1}}});
    Begin();
    CreatureStack* knights = StackNamed("Knights");
    scriptedbattle::Raise(knights, Kestrava::GameData::CreatureAttributes::SkipTurn);
    RunToEnd();

    EXPECT_EQ(log, (Log{
                       "phase 1",
                       "phase 2",
                       "R1 Orcs strikes (0, 1)",
                       "phase 12",
                       "phase 2",
                       "end: enemy wins",
                   }));
    EXPECT_EQ(human->newCreatures, 0);
}

// A decider that answers Skip every time keeps its stack at the head of the line; after MaxSkipsInARow answers
// the battle ends that turn itself, logs it, and the battle goes on.
TEST_F(TurnLoopTest, AStackThatOnlyEverSkipsHasItsTurnEndedAfterTheCap) {
    Slot("Knights", heroSide, {0, 1}, 8, 2);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    std::deque<Decision> skips(40, Decision{BattleScenePlayerAction::Skip});
    human = std::make_unique<ScriptedState>(log, skips);
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{{BattleScenePlayerAction::Action, {0, 1}}});
    Begin();
    RunToEnd(2000);

    const auto skipsBeforeOrcs = std::find(log.begin(), log.end(), "R1 Orcs strikes (0, 1)");
    ASSERT_NE(skipsBeforeOrcs, log.end());
    EXPECT_EQ(std::count_if(log.begin(), skipsBeforeOrcs,
                            [](const std::string& line) { return line.rfind("R1 Knights", 0) == 0; }),
              Kestrava::BattleTurnLoop::MaxSkipsInARow);
    EXPECT_TRUE(Logged("answered Skip 10 times in a row; its turn ends"));
    EXPECT_EQ(log.back(), "end: enemy wins");
}

}  // namespace
