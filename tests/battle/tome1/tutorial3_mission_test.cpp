// The third lesson's mission played by taps: the archers, whose fire arrow the story has unlocked, are
// shown the special ability's button and made to ready it (a shot at the peon is refused until they do),
// then to use it on the peon (another tile is refused), and at their next choice told how long the ability
// rests; the lesson is then recorded and the battle goes on to its end. With the ability still locked the
// mission has no lesson to give and records it at once.
#include <gtest/gtest.h>

#include "battle/result/battle_result.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "tests/battle/tome1/lesson_mission_fixture.h"

namespace {

class Tutorial3MissionTest : public battletest::LessonMissionTest {
protected:
    void StartWithArchers(bool abilityUnlocked) {
        Kestrava::GameData::Save::Current()->Variables().SetFlag("ArcherSpecialEnabled", abilityUnlocked);
        Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add("Peon");
        Equip(0, "Archer", 12);
        Start("b1_mission_tutorial3");
    }
};

TEST_F(Tutorial3MissionTest, TapsPlayTheLessonToItsEndAndTheBattleOnToVictory) {
    StartWithArchers(true);
    Kestrava::CreatureStack* archers = battle->userPlayer()->totalArmy().front();
    Kestrava::CreatureStack* peon = Enemy("Peon");
    ASSERT_TRUE(archers && peon);
    ASSERT_FALSE(archers->creature()->specialActions.empty());
    Kestrava::CreatureAction* fireArrow = archers->creature()->specialActions.front().get();
    ASSERT_FALSE(fireArrow->isLocked);

    {
        Shown("Tutorial.Mission3Alt.1");
        auto* corner = dynamic_cast<Kestrava::BattleTutorialMessageCorner*>(Bubble("Tutorial.Mission3Alt.1"));
        ASSERT_NE(corner, nullptr);
        EXPECT_FALSE(corner->down()) << "the bubble at the special button, low on the screen, opens upwards";
        EXPECT_EQ(corner->transform().parent(), battle->hud().specialButton->object()) << "it follows the button";
    }
    TapAway("Tutorial.Mission3Alt.1");
    Shown("Tutorial.Mission3Alt.2");
    Frames(20);

    const int peonHitPoints = peon->hitPoints, peonCount = peon->count;
    TapTile(peon->tile());  // refused: the lesson asks for the special button first
    Frames(60);
    EXPECT_EQ(peon->hitPoints, peonHitPoints);
    EXPECT_EQ(peon->count, peonCount);
    EXPECT_NE(Bubble("Tutorial.Mission3Alt.2"), nullptr);
    EXPECT_EQ(battle->roster().currentStack.get(), archers);

    TapButton(battle->hud().specialButton.get());
    Shown("Tutorial.Mission3Alt.3");
    EXPECT_EQ(Bubble("Tutorial.Mission3Alt.2"), nullptr);
    Frames(20);
    TapTile(4, 3);  // an empty tile: refused, the lesson asks for the peon
    Frames(60);
    EXPECT_EQ(archers->tile(), Tile(2, 3)) << "the archers did not walk";
    EXPECT_NE(Bubble("Tutorial.Mission3Alt.3"), nullptr);
    EXPECT_EQ(fireArrow->cooldownTurnsLeft(), 0);

    TapTile(peon->tile());
    ASSERT_GE(FramesUntil([&] { return fireArrow->cooldownTurnsLeft() > 0; }, 600), 0) << "the fire arrow was shot";
    ASSERT_GE(
        FramesUntil([&] { return peon->isDead || peon->count < peonCount || peon->hitPoints < peonHitPoints; }, 600),
        0);
    EXPECT_FALSE(Completed("Tutorial3")) << "the last word comes at the archers' next choice";

    TapAway("Tutorial.Mission3Alt.4");
    EXPECT_EQ(battle->roster().currentStack.get(), archers);
    ASSERT_GE(FramesUntil([&] { return Completed("Tutorial3"); }, 60), 0);

    // The rest of the battle: the archers shoot the peon while it stands.
    for (int i = 0; i < 300 && !battle->outcome().hasEnded(); ++i) {
        if (!peon->isDead && peon->tile()) TapTile(peon->tile());
        Frames(10);
    }
    EXPECT_TRUE(battle->outcome().hasEnded());
    EXPECT_TRUE(Kestrava::BattleResult::current().win);
}

TEST_F(Tutorial3MissionTest, WithTheAbilityStillLockedTheLessonShowsNothingAndIsRecorded) {
    StartWithArchers(false);
    ASSERT_GE(FramesUntil([&] { return Completed("Tutorial3"); }, 600), 0);
    Frames(120);
    EXPECT_EQ(eng().FindComponent<Kestrava::BattleTutorialMessage>(), nullptr);
}

}  // namespace
