// The second lesson's mission played by taps: the wolf runs up as the lesson makes it, the archers are told
// about shooting, the bandit and the wolf, a shot at the bandit is refused while the lesson asks for the
// wolf, and the shot at the wolf ends the lesson and records it; the battle then goes on to its end.
#include <gtest/gtest.h>

#include "battle/result/battle_result.h"
#include "tests/battle/tome1/lesson_mission_fixture.h"

namespace {

class Tutorial2MissionTest : public battletest::LessonMissionTest {
protected:
    void SetUp() override {
        LessonMissionTest::SetUp();
        Equip(0, "Archer", 12);
        Start("b1_mission_tutorial2");
    }
};

TEST_F(Tutorial2MissionTest, TapsPlayTheLessonToItsEndAndTheBattleOnToVictory) {
    Kestrava::CreatureStack* archers = battle->userPlayer()->totalArmy().front();
    Kestrava::CreatureStack* wolf = Enemy("Wolf");
    Kestrava::CreatureStack* bandit = Enemy("Bandit");
    ASSERT_TRUE(archers && wolf && bandit);

    TapAway("Tutorial.Mission2Alt.1");
    EXPECT_EQ(wolf->tile(), Tile(4, 3)) << "the lesson ran the wolf up";
    EXPECT_EQ(battle->roster().currentStack.get(), archers);
    {
        Shown("Tutorial.Mission2Alt.2");
        auto* corner = dynamic_cast<Kestrava::BattleTutorialMessageCorner*>(Bubble("Tutorial.Mission2Alt.2"));
        ASSERT_NE(corner, nullptr);
        EXPECT_TRUE(corner->right()) << "the bubble at the bandit on the right opens to the right";
    }
    TapAway("Tutorial.Mission2Alt.2");
    TapAway("Tutorial.Mission2Alt.3");
    TapAway("Tutorial.Mission2Alt.4");
    Shown("Tutorial.Mission2Alt.5");
    Frames(20);

    const int banditHitPoints = bandit->hitPoints, banditCount = bandit->count;
    TapTile(bandit->tile());  // refused: the lesson asks for the wolf
    Frames(60);
    EXPECT_EQ(bandit->hitPoints, banditHitPoints);
    EXPECT_EQ(bandit->count, banditCount);
    EXPECT_NE(Bubble("Tutorial.Mission2Alt.5"), nullptr);
    EXPECT_EQ(battle->roster().currentStack.get(), archers) << "the archers are still to choose";
    EXPECT_FALSE(Completed("Tutorial2"));

    const int wolfHitPoints = wolf->hitPoints, wolfCount = wolf->count;
    TapTile(wolf->tile());
    ASSERT_GE(FramesUntil([&] { return Completed("Tutorial2"); }, 120), 0) << "the lesson ends with the shot chosen";
    ASSERT_GE(
        FramesUntil([&] { return wolf->isDead || wolf->count < wolfCount || wolf->hitPoints < wolfHitPoints; }, 600), 0)
        << "the archers shot the wolf";
    EXPECT_EQ(Bubble("Tutorial.Mission2Alt.5"), nullptr);

    // The rest of the battle: the archers shoot whichever enemy stack still stands.
    for (int i = 0; i < 300 && !battle->outcome().hasEnded(); ++i) {
        for (Kestrava::CreatureStack* enemy : {wolf, bandit})
            if (!enemy->isDead && enemy->tile()) TapTile(enemy->tile());
        Frames(10);
    }
    EXPECT_TRUE(battle->outcome().hasEnded());
    EXPECT_TRUE(Kestrava::BattleResult::current().win);
}

}  // namespace
