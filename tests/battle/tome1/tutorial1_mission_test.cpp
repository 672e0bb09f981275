// The first lesson's mission played by taps: the wolf comes up as the lesson makes it, the peasants are told
// how to walk and strike, every other choice is refused until they do, the lesson is recorded as done once
// the wolf has fallen, and the battle then goes on to its end.
#include <gtest/gtest.h>

#include "battle/result/battle_result.h"
#include "tests/battle/tome1/lesson_mission_fixture.h"

namespace {

class Tutorial1MissionTest : public battletest::LessonMissionTest {
protected:
    void SetUp() override {
        LessonMissionTest::SetUp();
        Equip(0, "Peasant", 30);
        Start("b1_mission_tutorial1");
    }
    static bool Completed() { return LessonMissionTest::Completed("Tutorial1"); }
};

TEST_F(Tutorial1MissionTest, TapsPlayTheLessonToItsEndAndTheBattleOnToVictory) {
    Kestrava::CreatureStack* peasants = battle->userPlayer()->totalArmy().front();
    Kestrava::CreatureStack* wolf = Enemy("Wolf");
    ASSERT_TRUE(peasants && wolf);
    TapAway("Tutorial.Mission1Alt.1");
    EXPECT_EQ(wolf->tile(), battle->field()->GetTileAtIndex(4, 3)) << "the lesson walked the wolf up";
    TapAway("Tutorial.Mission1Alt.2");
    TapAway("Tutorial.Mission1Alt.3");
    ASSERT_GE(FramesUntil([&] { return Bubble("Tutorial.Mission1Alt.4") != nullptr; }, 120), 0);
    Frames(20);
    TapTile(4, 3);  // the wolf: refused, the lesson asks for the walk first
    Frames(20);
    EXPECT_FALSE(wolf->isDead);
    EXPECT_NE(Bubble("Tutorial.Mission1Alt.4"), nullptr);
    TapTile(3, 3);
    ASSERT_GE(FramesUntil([&] { return peasants->tile() == battle->field()->GetTileAtIndex(3, 3); }, 600), 0);
    TapAway("Tutorial.Mission1Alt.5");
    ASSERT_GE(FramesUntil([&] { return Bubble("Tutorial.Mission1Alt.6") != nullptr; }, 120), 0);
    Frames(20);
    TapTile(4, 3);
    ASSERT_GE(FramesUntil([&] { return wolf->isDead; }, 900), 0);
    ASSERT_GE(FramesUntil([&] { return Completed(); }, 1800), 0) << "the lesson ends at the peasants' next choice";
    EXPECT_EQ(Bubble("Tutorial.Mission1Alt.7"), nullptr) << "no word on the wolf's answer once it fell";

    // The rest of the battle: the peasants strike the bandit when they can reach it, and hold their
    // ground (defend) until it comes.
    Kestrava::CreatureStack* bandit = Enemy("Bandit");
    ASSERT_NE(bandit, nullptr);
    for (int i = 0; i < 200 && !battle->outcome().hasEnded(); ++i) {
        if (Kestrava::FieldTile* at = bandit->tile()) TapTile(at->index().x, at->index().y);
        Frames(10);
        if (battle->roster().currentStack.get() == peasants && !battle->outcome().hasEnded()) {
            TapButton(battle->hud().defenseButton.get());
        }
        Frames(10);
    }
    EXPECT_TRUE(battle->outcome().hasEnded());
    EXPECT_TRUE(Kestrava::BattleResult::current().win);
}

}  // namespace
