// Decisions and action steps on scripted battles: which blows provoke a retaliation, the order of the queued
// steps (the blow, the retaliation, the moves it forced), a turn that ends before its action plays, and a
// selection that keeps the stack's turn going.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "model/animation/delay_animation.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature_action.h"
#include "tests/battle/scripted_battle.h"

namespace {

using Kestrava::BattleScenePlayerAction;
using Kestrava::CreatureStack;
using Kestrava::GameData::CreatureAttributes;
using scriptedbattle::Blow;
using scriptedbattle::Decision;
using scriptedbattle::Log;
using scriptedbattle::NameOf;
using scriptedbattle::ScriptedState;
using A = BattleScenePlayerAction;
using VoTech::IntVector2;

// Adds Quiet() to the shared battle fixture. The tests here call Begin() first, since that gives
// them the stacks and blows to adjust, then Quiet(), then RunToEnd(), and compare the whole log at
// the end.
class DecisionsTest : public scriptedbattle::ScriptedBattleTest {
protected:
    // The log of the blows, the walks and the decisions only.
    void Quiet() {
        scene->tutorials().tutorial = nullptr;
        // The walk and the blows write through a pointer that has to be handed to them here, while
        // a ScriptedState gets the log in its constructor.
        walk.log = &log;
        for (Blow* b : blows) b->log = &log;
    }
};

// One way for the knights' blow to land on the orcs. setUp runs once both stacks exist and both
// blows have been made non-lethal, so a case states only what differs from a plain hit.
struct RetaliationCase {
    const char* what;
    std::function<void(Blow& knightsBlow, CreatureStack& orcs, CreatureStack& knights)> setUp;
    bool strikesBack;
};

// The first row is the baseline and the only one that expects a retaliation. The later rows each
// change one thing that must suppress it. The row number is the test's parameter.
const RetaliationCase kRetaliationCases[] = {
    {"a hit on a neighbour", [](Blow&, CreatureStack&, CreatureStack&) {}, true},
    {"a blow that kills", [](Blow& b, CreatureStack&, CreatureStack&) { b.kills = true; }, false},
    {"a blow that pushes the target off its tile",
     [](Blow& b, CreatureStack&, CreatureStack&) {
         // The orcs are struck on (2, 1) and land on (3, 2), two columns from the knights on (1,
         // 1), so they are no longer neighbours when the retaliation is considered.
         b.pushTo = IntVector2{3, 2};
     },
     false},
    {"a target that cannot retaliate",
     [](Blow&, CreatureStack& orcs, CreatureStack&) {
         scriptedbattle::Raise(&orcs, CreatureAttributes::CantRetaliate);
     },
     false},
    {"an attacker that allows no retaliation",
     [](Blow&, CreatureStack&, CreatureStack& knights) {
         scriptedbattle::Raise(&knights, CreatureAttributes::NoEnemyRetaliation);
     },
     false},
    {"a target that has already struck back this round",
     [](Blow& b, CreatureStack& orcs, CreatureStack& knights) {
         // Uses up the round's retaliation from inside the blow, before the queued retaliation
         // step is reached. The direct call adds no "strikes back" line, so the expected log has
         // none at all.
         b.onUse = [&orcs, &knights] { orcs.Retaliate(&knights); };
     },
     false},
};

// The parameter is an index into the table rather than the case itself, which keeps it printable;
// SCOPED_TRACE supplies the readable name.
class RetaliationTest : public DecisionsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RetaliationTest, WhoStrikesBack) {
    const RetaliationCase& c = kRetaliationCases[GetParam()];
    SCOPED_TRACE(c.what);
    Slot("Knights", heroSide, {1, 1}, 8, 2);
    Slot("Orcs", enemySide, {2, 1}, 6, 2);
    // The knights strike in round 1 and leave in round 2. The second decision is used only if the
    // orcs survive, because their death ends the battle first.
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Action, {2, 1}}, {A::Exit}});
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Defend}});
    Begin();
    CreatureStack* knights = StackNamed("Knights");
    CreatureStack* orcs = StackNamed("Orcs");
    // Blows follow the order of the slots: 0 belongs to the knights, 1 to the orcs. A scripted
    // blow kills unless told otherwise, and a death on either side would end the battle early.
    blows[0]->kills = false;
    blows[1]->kills = false;
    // Has to follow the two lines above, or they would overwrite the case that sets kills back to
    // true.
    c.setUp(*blows[0], *orcs, *knights);
    Quiet();
    RunToEnd();
    Log expected{"R1 Knights strikes (2, 1)", "Knights hits Orcs"};
    if (c.strikesBack) expected.push_back("Orcs strikes back at Knights");
    // Asks the stack rather than the table, so the same code serves the lethal case, where the
    // orcs never get to defend.
    if (orcs->isDead) {
        expected.push_back("end: hero wins");
    } else {
        // The orcs defend; the round ends and the player leaves in the next.
        expected.push_back("R1 Orcs defends");
        // The number is how the log shows a decision that has no wording of its own: here 1 stands
        // for A::Exit, and further down 7 stands for A::SelectDefaultAction.
        expected.push_back("R2 Knights decides 1");
        expected.push_back("end: left");
    }
    EXPECT_EQ(log, expected);
}

// The end of Range is exclusive, so six rows give the parameters 0 to 5. The cast gives both ends
// the same type, as std::size returns an unsigned size.
INSTANTIATE_TEST_SUITE_P(Cases, RetaliationTest, ::testing::Range(0, static_cast<int>(std::size(kRetaliationCases))));

// The counterpart of the last table row: there one retaliation exhausts the round, here the
// attribute lifts that limit and two attackers in one round are both answered.
TEST_F(DecisionsTest, AStackThatAlwaysRetaliatesStrikesBackEveryTime) {
    // The fourth argument sets the order of the turns, 8 before 7 before 6, so both hero stacks
    // strike before the orcs act. The last argument is the stack's action points.
    Slot("Knights", heroSide, {1, 1}, 8, 2);
    Slot("Archers", heroSide, {2, 0}, 7, 1);
    Slot("Orcs", enemySide, {2, 1}, 6, 2);
    // Both hero stacks draw from this one queue: the first blow goes to the knights, the second to
    // the archers, and the exit to the knights again in round 2.
    human =
        std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Action, {2, 1}}, {A::Action, {2, 1}}, {A::Exit}});
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Defend}});
    Begin();
    CreatureStack* orcs = StackNamed("Orcs");
    for (Blow* b : blows) b->kills = false;
    scriptedbattle::Raise(orcs, CreatureAttributes::AlwaysRetaliate);
    Quiet();
    RunToEnd();
    EXPECT_EQ(log, (Log{
                       "R1 Knights strikes (2, 1)",
                       "Knights hits Orcs",
                       "Orcs strikes back at Knights",
                       "R1 Archers strikes (2, 1)",
                       "Archers hits Orcs",
                       "Orcs strikes back at Archers",
                       "R1 Orcs defends",
                       "R2 Knights decides 1",
                       "end: left",
                   }));
}

// The move an action forces is queued while the action plays, before the retaliation step: the stack has
// fled from the tile that was struck, so it does not strike back.
TEST_F(DecisionsTest, AFleeingStackMovesAfterTheBlowAsTheCurrentStackWithoutSpendingItsPoints) {
    Slot("Knights", heroSide, {1, 1}, 8, 2);
    Slot("Orcs", enemySide, {2, 1}, 6, 2);
    // Starts as null, so the comparison at the end also fails if the walk never takes place.
    CreatureStack* currentWhenFleeing = nullptr;
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Action, {2, 1}}, {A::Exit}});
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Defend}});
    Begin();
    CreatureStack* orcs = StackNamed("Orcs");
    blows[0]->kills = false;
    blows[1]->kills = false;
    blows[0]->fleeTo = IntVector2{3, 2};
    Quiet();
    // Samples the current stack during the forced walk. The knights' turn is still in progress
    // then, yet the orcs must be current while they move.
    walk.onWalk = [&] { currentWhenFleeing = scene->roster().currentStack.get(); };
    RunToEnd();
    // The orcs still defend in round 1 after the walk, so fleeing has not cost them their own
    // turn.
    EXPECT_EQ(log, (Log{
                       "R1 Knights strikes (2, 1)",
                       "Knights hits Orcs",
                       "Orcs walks to (3, 2) for free",
                       "R1 Orcs defends",
                       "R2 Knights decides 1",
                       "end: left",
                   }));
    EXPECT_EQ(currentWhenFleeing, orcs);
    EXPECT_EQ(orcs->tile(), field->GetTileAtIndex(3, 2));
}

TEST_F(DecisionsTest, ATurnEndingActionLeavesTheLineBeforeItPlaysAndASelectionKeepsTheTurn) {
    Slot("Knights", heroSide, {1, 1}, 8, 2);
    Slot("Orcs", enemySide, {2, 1}, 6, 2);
    // Starts as true, so the check at the end fails if the blow is never played, not only if the
    // knights are still in line.
    bool inLineWhilePlaying = true;
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::SelectDefaultAction}, {A::Action, {2, 1}}});
    // Empty because the computer is never asked: the blow keeps its default of killing, and the
    // orcs die before their turn comes.
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{});
    Begin();
    CreatureStack* knights = StackNamed("Knights");
    // Runs while the blow plays, which is the only moment that shows whether the turn was closed
    // before the action or after it.
    blows[0]->onUse = [&] { inLineWhilePlaying = scene->roster().initiativeLine.Contains(knights); };
    Quiet();
    RunToEnd();
    EXPECT_EQ(log, (Log{
                       "R1 Knights decides 7",
                       "R1 Knights strikes (2, 1)",
                       "Knights hits Orcs",
                       "end: hero wins",
                   }));
    EXPECT_FALSE(inLineWhilePlaying);
    // Asked twice in one turn, told of the new actor once.
    EXPECT_EQ(human->newCreatures, 1);
}

TEST_F(DecisionsTest, AMoveThatLeavesPointsKeepsTheTurnWithAFreshMap) {
    Slot("Knights", heroSide, {0, 1}, 8, 3);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    // The knights start on (0, 1) with three points. Two steps bring them next to the orcs with
    // one point left, enough to strike (3, 1) in the same turn.
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{
                                                     {A::Move, {1, 1}},  // one of three points
                                                     {A::Move, {2, 1}},  // the map is made again from (1, 1)
                                                     {A::Action, {3, 1}},
                                                 });
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{});
    int walksFromOwnTile = 0;
    // A value no real count can have, so a blow that never runs is not mistaken for one that spent
    // nothing.
    std::int32_t spentAtBlow = -1;
    Begin();
    CreatureStack* knights = StackNamed("Knights");
    blows[0]->onUse = [&] { spentAtBlow = knights->actionPointsSpent; };
    Quiet();
    // Each walk starts on the tile the map was made from.
    walk.onWalk = [&] {
        // The tile under the walker is of type Self only if the map was made from it. With the map
        // of (0, 1) still in use, the second walk would start on a tile of another type and the
        // count would stay at 1.
        if (scene->search().map().at(knights->tile()->index()).type == Kestrava::BattleTileType::Self)
            ++walksFromOwnTile;
    };
    RunToEnd();
    EXPECT_EQ(log, (Log{
                       "R1 Knights moves to (1, 1)",
                       "Knights walks to (1, 1)",
                       "R1 Knights moves to (2, 1)",
                       "Knights walks to (2, 1)",
                       "R1 Knights strikes (3, 1)",
                       "Knights hits Orcs",
                       "end: hero wins",
                   }));
    EXPECT_EQ(walk.unreachable, 0);
    EXPECT_EQ(walksFromOwnTile, 2);
    // The blow ended the turn: every point is spent before it plays.
    EXPECT_EQ(spentAtBlow, 3);
}

// The defence spell: it runs on the defending stack's own tile with the stack as its owner, its animation
// set aside for a creature that defends without one and put back afterwards.
class DefenceSpell final : public Kestrava::AnimatedActionBase {
public:
    // Records which stack owns the spell, the tile it got and whether an animation was set at that
    // moment. The log must be assigned beforehand, as it is used without a check.
    engine::Routine Logic(Kestrava::FieldTile* tile) override {
        log->push_back(NameOf(owner()) + " takes the stance on " + (tile ? tile->index().ToString() : "no tile") +
                       (actionAnimation ? " with its animation" : " without an animation"));
        // Makes this a coroutine that finishes without ever waiting, so the stance takes no time
        // of its own.
        co_return;
    }
    Log* log = nullptr;
};

TEST_F(DecisionsTest, TheDefenceSpellRunsOnTheStacksTileAndHidesItsAnimationForCreaturesThatHideIt) {
    Slot("Knights", heroSide, {1, 1}, 8, 2);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    engine::Object* spellObject = engine::Object::Create("Defence");
    auto* spell = spellObject->AddComponent<DefenceSpell>();
    spell->log = &log;
    // Serves only as a recognisable animation: the test compares its address and never looks at
    // what it plays.
    auto* mark = engine::Object::Create("Mark")->AddComponent<Kestrava::DelayAnimation>();
    spell->actionAnimation = mark;
    scene->turns().defenseSpell = spell;
    human = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Defend}, {A::Exit}});
    computer = std::make_unique<ScriptedState>(log, std::deque<Decision>{{A::Defend}});
    Begin();
    CreatureStack* orcs = StackNamed("Orcs");
    // Set on the orcs alone, so the knights' stance shows the normal case in the same battle.
    orcs->creature()->hideWaitAndDefend = true;
    Quiet();
    RunToEnd();
    EXPECT_EQ(log, (Log{
                       "R1 Knights defends",
                       "Knights takes the stance on (1, 1) with its animation",
                       "R1 Orcs defends",
                       "Orcs takes the stance on (3, 1) without an animation",
                       "R2 Knights decides 1",
                       "end: left",
                   }));
    // The orcs defended last and without the animation, so finding it here proves it was put back
    // after their stance.
    EXPECT_EQ(spell->actionAnimation.get(), mark);
}

}  // namespace
