// The battle log's line for a decision: the round, the stack and its side, what it did and to whom, and the
// hit points and creatures each stack lost while the battle carried it out; selections get no line.
#include <gtest/gtest.h>

#include <string>

#include "battle/log/battle_log.h"
#include "tests/battle/ai/ai_fixture.h"

namespace {

using namespace aitest;
using Kestrava::BattleLog;

// Both tests stage a decision by hand and compare the text it yields. Each makes a stack act, sets
// a choice (and, where needed, an aim) on the battle's decision, takes a snapshot with Take, and
// passes that snapshot to Line, which reports the battle as it stands against it. The snapshot
// therefore has to come before any loss that the line is meant to report.
class BattleLogTest : public AiTest {};

TEST_F(BattleLogTest, AnActionsLineNamesTheStacksAndWhatEachLost) {
    Begin({{"Footman", 3}});
    CreatureStack* footmen = Stack("Footman");
    CreatureStack* orcs = Stack("Orc");
    Acting(footmen);
    battle->decision().Choose(BattleScenePlayerAction::Action);
    battle->turns().currentAction = footmen->creature()->GetDefaultAction();
    battle->decision().Aim(orcs->tile());
    // Taken after the choice and aim but before the counts and hit points are edited below; a
    // later snapshot would already hold the losses and the line would report none.
    const BattleLog::Before before = BattleLog::Take(*battle);
    // The blow kills one orc and wounds the next; the orcs' answer takes 5 from the footmen.
    const std::int32_t orcHitPoints = orcs->totalHitPoints();
    const std::int32_t maxHitPoints = orcs->GetEffectiveAttributes().maxHitPoints;
    orcs->count -= 1;
    orcs->hitPoints -= 4;
    footmen->hitPoints -= 5;
    const std::string footmanName = BattleLog::NameOf(*battle, footmen);
    const std::string orcName = BattleLog::NameOf(*battle, orcs);
    // rfind with position 0 can match at the start alone, so this is a prefix test. What follows
    // the # is not pinned, and the expected line is built from the names themselves.
    EXPECT_EQ(footmanName.rfind("Footman#", 0), 0u);
    EXPECT_EQ(orcName.rfind("Orc#", 0), 0u);
    const std::int32_t orcLoss = orcHitPoints - orcs->totalHitPoints();
    // One creature fewer takes a full maxHitPoints off the total and the wound takes 4 more. The
    // footmen's 5 are added to this for the line's damage figure, while their count stays, hence
    // their "-0".
    EXPECT_EQ(orcLoss, maxHitPoints + 4);
    EXPECT_EQ(BattleLog::Line(*battle, before),
              "battle log: round 1, " + footmanName + " (hero) acts Strike at " + orcs->tile()->index().ToString() +
                  " " + orcName + ": damage " + std::to_string(orcLoss + 5) + ", deaths 1 (" + footmanName +
                  " -5 hp -0, " + orcName + " -" + std::to_string(orcLoss) + " hp -1)");
}

TEST_F(BattleLogTest, MovesWaitsAndDefencesHaveLinesAndSelectionsNone) {
    Begin({{"Footman", 3}});
    CreatureStack* footmen = Stack("Footman");
    Acting(footmen);
    const std::string name = BattleLog::NameOf(*battle, footmen);
    battle->decision().Choose(BattleScenePlayerAction::Move);
    battle->decision().Aim(Tile({4, 3}));
    // The snapshot is taken in the same expression and nothing changes in between, so damage and
    // deaths are 0 and no list of losses follows.
    EXPECT_EQ(BattleLog::Line(*battle, BattleLog::Take(*battle)),
              "battle log: round 1, " + name + " (hero) moves to (4, 3): damage 0, deaths 0");
    battle->decision().Choose(BattleScenePlayerAction::Wait);
    EXPECT_EQ(BattleLog::Line(*battle, BattleLog::Take(*battle)),
              "battle log: round 1, " + name + " (hero) waits: damage 0, deaths 0");
    battle->decision().Choose(BattleScenePlayerAction::Defend);
    EXPECT_EQ(BattleLog::Line(*battle, BattleLog::Take(*battle)),
              "battle log: round 1, " + name + " (hero) defends: damage 0, deaths 0");
    for (const auto selection :
         {BattleScenePlayerAction::SelectDefaultAction, BattleScenePlayerAction::SelectSpecialAction,
          BattleScenePlayerAction::HintMode, BattleScenePlayerAction::None}) {
        battle->decision().Choose(selection);
        EXPECT_EQ(BattleLog::Line(*battle, BattleLog::Take(*battle)), "");
    }
}

}  // namespace
