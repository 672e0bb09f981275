// The tutorial framework on scripted battles: skipping turns until a stack's, commands that act for a side
// without asking it, waits for the player that refuse every other choice, the end of the lesson recorded in
// the save, and waits for time.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/tutorial/tutorial_states.h"
#include "engine/core/engine.h"
#include "tests/battle/tutorial/tutorial_fixture.h"

namespace {

using Kestrava::BattleScenePlayerAction;
using Kestrava::BattleTutorialCommand;
using Kestrava::CreatureStack;
using scriptedbattle::Log;
using tutorialtest::BattleTutorial;
using tutorialtest::BattleTutorialPhase;

using A = BattleScenePlayerAction;
// The two helpers play the same kind of lesson with one thing varied, either how the battle ends
// or when a wait for the player lets go. They leave the log, the runner and the save for each test
// to examine.
class BattleTutorialTest : public tutorialtest::TutorialBattleTest {
protected:
    // A lesson that waits for the archers' turn, which comes last, while the peasants' first decision ends the
    // battle (a strike that kills the wolf, or leaving).
    void PlayEndingEarly(A decision) {
        // The stacks act in order of the fourth argument, highest first: peasants 8, wolf 5,
        // archers 1. The peasants therefore decide before the turn that the lesson waits for.
        Slot("Peasants", heroSide, {0, 1}, 8, 2);
        Slot("Archers", heroSide, {0, 0}, 1, 1);
        Slot("Wolf", enemySide, {1, 1}, 5, 3);
        Play("Early",
             [this]() -> engine::Routine {
                 co_yield BattleTutorial::WaitUntil(StackNamed("Archers"), BattleTutorialPhase::TurnStart);
                 log.push_back("lesson over");
             },
             {{decision, {1, 1}}});
        RunToEnd();
        EXPECT_EQ(std::count(log.begin(), log.end(), "lesson over"), 0) << "the battle ended before the lesson's step";
        // The runner's finished tells whether the routine ran to its end, while isEnd tells
        // whether the lesson counts as done. They can differ: a battle won early leaves finished
        // false and isEnd true.
        EXPECT_FALSE(runner->finished());
    }
    // A wait for the peasants' attack on the wolf, which survives it; what was logged once the lesson ended.
    Log PlayWaitForAttack(bool releaseImmediately) {
        Slot("Peasants", heroSide, {0, 1}, 8, 2);
        Slot("Wolf", enemySide, {1, 1}, 5, 3);
        Play("",
             [this, releaseImmediately]() -> engine::Routine {
                 // The peasants already act first (8 against 5), so no turn is skipped here. The
                 // step only brings the lesson to the start of their choice, before a tap is
                 // taken.
                 co_yield BattleTutorial::SkipUntil(StackNamed("Peasants"), BattleTutorialPhase::SelectStart);
                 // The single tap matches both the command and the tile, so it is never refused,
                 // and only the moment of release differs between the two tests.
                 co_yield BattleTutorial::WaitForUser(BattleTutorialCommand::Action, field->GetTileAtIndex(1, 1),
                                                      releaseImmediately);
                 log.push_back("lesson over");
             },
             {{A::Action, {1, 1}}}, {{A::Defend}});
        // Without this the first hit would kill the wolf and end the battle. With it off for both
        // stacks, the wolf lives to strike back and the peasants survive that too.
        for (auto* slot : slots) slot->blow->kills = false;
        for (int i = 0; i < 120 && !runner->finished(); ++i) Frames(1);
        EXPECT_TRUE(runner->finished());
        EXPECT_FALSE(runner->isEnd) << "a tutorial without a name is never recorded";
        // A wait released at once ends the lesson before the attack is logged, so the battle runs
        // on for the hit and the answer to it. Later turns may add lines, hence the cut to four
        // entries below.
        Frames(60);
        // The peasants' first attack and the wolf's answer to it.
        return Log(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(log.size(), 4)));
    }
};

// The board: row 2 (1, 2) (2, 2) (3, 2); row 1 (0, 1) .. (3, 1); row 0 (0, 0) (1, 0) (2, 0).
TEST_F(BattleTutorialTest, TurnsAreSkippedUntilTheWolfsWhichTheTutorialPlaysAndThePlayerMayOnlyAttackIt) {
    Slot("Peasants", heroSide, {0, 1}, 8, 2);
    Slot("Wolf", enemySide, {3, 1}, 5, 3);
    Play("Lesson",
         [this]() -> engine::Routine {
             // Play itself waits for the armies to be placed, so the stacks are looked up inside
             // the routine and not before the call.
             CreatureStack* wolf = StackNamed("Wolf");
             CreatureStack* peasants = StackNamed("Peasants");
             // The peasants (8) come before the wolf (5), so their whole first turn is passed over
             // and none of their taps is used up in round 1.
             co_yield BattleTutorial::SkipUntil(wolf);
             co_yield BattleTutorial::Command(BattleTutorialCommand::Move, field->GetTileAtIndex(2, 1));
             co_yield BattleTutorial::Command(BattleTutorialCommand::EndTurn);
             // SelectStart is raised before the input takes a tap and SelectEnd after it. Stopping
             // at SelectStart puts the wait below in place in time to judge the first tap.
             co_yield BattleTutorial::SkipUntil(peasants, BattleTutorialPhase::SelectStart);
             log.push_back("the peasants are to attack in round " + std::to_string(scene->currentRound()));
             // The three taps try the wait in turn: a move to (1, 1) is the wrong command, an
             // action on (3, 1) the wrong tile, and an action on (2, 1), where the wolf now
             // stands, fits both.
             co_yield BattleTutorial::WaitForUser(BattleTutorialCommand::Action, field->GetTileAtIndex(2, 1), true);
             log.push_back("lesson over");
         },
         {{A::Move, {1, 1}}, {A::Action, {3, 1}}, {A::Action, {2, 1}}});
    RunToEnd();

    // The lesson's last line comes before the accepted tap because the routine goes on while
    // SelectEnd is being handled, and the input logs the tap only after that returns.
    EXPECT_EQ(log, (Log{
                       "Wolf walks to (2, 1)",
                       "the peasants are to attack in round 2",
                       "Peasants tap on (1, 1) refused",
                       "Peasants tap on (3, 1) refused",
                       "lesson over",
                       "Peasants taps (2, 1)",
                       "Peasants hits Wolf",
                       "end: hero wins",
                   }))
        << "the peasants' first turn is skipped; the enemy is never asked";
    EXPECT_TRUE(runner->isEnd);
    EXPECT_TRUE(runner->finished());
    EXPECT_TRUE(Completed("Lesson"));
}

TEST_F(BattleTutorialTest, AWaitForThePlayerReleasedAtOnceEndsAtTheChoice) {
    const Log played = PlayWaitForAttack(true);
    EXPECT_EQ(played,
              (Log{"lesson over", "Peasants taps (1, 1)", "Peasants hits Wolf", "Wolf strikes back at Peasants"}));
}

TEST_F(BattleTutorialTest, AWaitForThePlayerOtherwiseEndsOnceTheChoiceHasBeenCarriedOut) {
    const Log played = PlayWaitForAttack(false);
    EXPECT_EQ(played,
              (Log{"Peasants taps (1, 1)", "Peasants hits Wolf", "Wolf strikes back at Peasants", "lesson over"}));
}

TEST_F(BattleTutorialTest, ALessonThatEndsAtOnceCountsAsCompletedAndLetsEveryPhasePass) {
    Slot("Peasants", heroSide, {0, 1}, 8, 2);
    Slot("Wolf", enemySide, {1, 1}, 5, 3);
    // The co_return makes this lambda a coroutine, one that ends without yielding a single step.
    Play("Empty", []() -> engine::Routine { co_return; }, {{A::Action, {1, 1}}});
    RunToEnd();
    EXPECT_TRUE(runner->isEnd);
    EXPECT_TRUE(Completed("Empty"));
    EXPECT_EQ(log, (Log{"Peasants taps (1, 1)", "Peasants hits Wolf", "end: hero wins"}));
}

// A lesson still waiting for a later step when its battle is won counts as done; one whose battle was left does not.
TEST_F(BattleTutorialTest, ALessonWhoseBattleIsWonBeforeItsLastStepIsRecorded) {
    PlayEndingEarly(A::Action);
    EXPECT_TRUE(Completed("Early"));
    EXPECT_TRUE(runner->isEnd);
}

TEST_F(BattleTutorialTest, ALessonWhoseBattleIsLeftBeforeItsLastStepIsNotRecorded) {
    PlayEndingEarly(A::Exit);
    EXPECT_FALSE(Completed("Early"));
    EXPECT_FALSE(runner->isEnd);
}

TEST_F(BattleTutorialTest, ALessonWhoseStackIsDeadNoLongerSkipsEveryTurn) {
    Slot("Peasants", heroSide, {0, 1}, 8, 2);
    Slot("Archers", heroSide, {0, 0}, 7, 1);
    Slot("Wolf", enemySide, {1, 1}, 5, 3);
    Play("Dead",
         [this]() -> engine::Routine {
             CreatureStack* archers = StackNamed("Archers");
             // The archers die as the routine starts, so the turn that the next step names can
             // never come. If the skip did not give up on a dead stack, the peasants would lose
             // every turn and their tap would never be logged.
             archers->Die(nullptr, nullptr, nullptr);
             co_yield BattleTutorial::SkipUntil(archers, BattleTutorialPhase::SelectStart);
             log.push_back("lesson over");
         },
         {{A::Action, {1, 1}}});
    RunToEnd();
    EXPECT_EQ(log, (Log{"lesson over", "Peasants taps (1, 1)", "Peasants hits Wolf", "end: hero wins"}));
    EXPECT_TRUE(Completed("Dead"));
}

TEST_F(BattleTutorialTest, FactoriesGiveNoStateForValuesThatAreNoCommand) {
    EXPECT_EQ(BattleTutorial::Command(static_cast<BattleTutorialCommand>(0)), nullptr);
    EXPECT_EQ(BattleTutorial::Command(static_cast<BattleTutorialCommand>(6)), nullptr);
    // The tutorial can give EndTurn as a command but cannot wait for the player to choose it, so
    // this factory returns null where Command returns a state.
    EXPECT_EQ(BattleTutorial::WaitForUser(BattleTutorialCommand::EndTurn, nullptr), nullptr);
    EXPECT_EQ(BattleTutorial::WaitForUser(static_cast<BattleTutorialCommand>(9), nullptr), nullptr);
    const struct {
        BattleTutorialCommand command;
        A decision;
    } table[] = {{BattleTutorialCommand::Move, A::Move},
                 {BattleTutorialCommand::Action, A::Action},
                 {BattleTutorialCommand::Defense, A::Defend},
                 {BattleTutorialCommand::SelectSpecial, A::SelectSpecialAction},
                 {BattleTutorialCommand::EndTurn, A::Skip}};
    for (const auto& row : table) {
        const auto state = BattleTutorial::Command(row.command);  // kept alive while it is read
        auto* command = dynamic_cast<Kestrava::CommandState*>(state.get());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->action, row.decision);
    }
    // A wait for the defence or the special ability never expects a tile.
    auto wait = BattleTutorial::WaitForUser(BattleTutorialCommand::Defense, field->GetTileAtIndex(1, 1));
    ASSERT_NE(wait, nullptr);
    // The cast is unchecked and relies on WaitForUser making a WaitForUserState for the defence.
    // The tile (1, 1) passed in must have been dropped.
    EXPECT_EQ(static_cast<Kestrava::WaitForUserState*>(wait.get())->target.get(), nullptr);
}

TEST_F(BattleTutorialTest, AWaitHoldsEveryPhaseForItsScaledTime) {
    // At 60 frames a second 29 frames make 0.483 s, still short, and 30 make 0.5 s. A length just
    // under the half second keeps rounding from shifting the count by a frame.
    auto wait = BattleTutorial::Wait(0.49f);
    int frames = 0;
    bool done = false;
    // The limit of 100 frames turns a wait that never ends into a failed count and not a hung
    // test.
    while (!done && frames < 100) {
        Frames(1);
        ++frames;
        const bool holds = wait->ProcessPhase(*scene, BattleTutorialPhase::SelectStart, done);
        EXPECT_EQ(holds, !done);
    }
    EXPECT_EQ(frames, 30) << "half a second at 60 frames a second";
    // Each frame now counts for 1/30 s, so 14 frames give 0.467 s and the 15th passes 0.49 s.
    engine::Engine::current().time().timeScale = 2;
    auto fast = BattleTutorial::Wait(0.49f);
    frames = 0;
    done = false;
    while (!done && frames < 100) {
        Frames(1);
        ++frames;
        fast->ProcessPhase(*scene, BattleTutorialPhase::Decide, done);
    }
    // The time scale belongs to the engine and not to the wait, so it is set back before the last
    // check to keep later code from running at double speed.
    engine::Engine::current().time().timeScale = 1;
    EXPECT_EQ(frames, 15);
}

}  // namespace
