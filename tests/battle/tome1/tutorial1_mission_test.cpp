// The first lesson's mission played by taps: the wolf comes up as the lesson makes it, the peasants are told
// how to walk and strike, every other choice is refused until they do, the lesson is recorded as done once
// the wolf has fallen, and the battle then goes on to its end.
#include <gtest/gtest.h>

#include <string>

#include "battle/tutorial/battle_tutorial_message.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "tests/battle/battle_fixture.h"

namespace {

class Tutorial1MissionTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Equip(0, "Peasant", 30);
        battle = LoadMission("b1_mission_tutorial1");
        ASSERT_NE(battle, nullptr);
        ASSERT_NE(battle->tutorial, nullptr);
    }
    Kestrava::CreatureStack* Enemy(const std::string& kind) const {
        for (Kestrava::CreatureStack* stack : battle->cpuPlayer()->totalArmy())
            if (stack->object()->name() == kind) return stack;
        return nullptr;
    }
    Kestrava::BattleTutorialMessage* Bubble(const std::string& id) {
        for (auto* bubble : eng().FindComponents<Kestrava::BattleTutorialMessage>())
            if (bubble->data().baseId == id && bubble->state() != Kestrava::BattleTutorialMessage::State::Closing) return bubble;
        return nullptr;
    }
    void TapAt(engine::Vec2 pixel) {
        input->PointerDown(1, pixel);
        Frames(1);
        input->PointerUp(1, pixel);
        Frames(1);
    }
    void TapTile(int x, int y) {
        const engine::Vec3 p = battle->worldCamera()->WorldToScreenPoint(battle->field()->GetTileAtIndex(x, y)->transform().position());
        TapAt({p.x, p.y});
    }
    // Waits for the bubble to be shown, then taps it away.
    void TapAway(const std::string& id) {
        SCOPED_TRACE(id);
        ASSERT_GE(FramesUntil([&] { return Bubble(id) && Bubble(id)->isVisible(); }, 1200), 0);
        TapAt({683, 600});
        ASSERT_GE(FramesUntil([&] { return !Bubble(id); }, 60), 0);
    }
    static bool Completed() { return Kestrava::GameData::Save::Current()->Progress().completedTutorials.Contains("Tutorial1"); }

    Kestrava::BattleScene* battle = nullptr;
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
    for (int i = 0; i < 200 && !battle->hasEnded(); ++i) {
        if (Kestrava::FieldTile* at = bandit->tile()) TapTile(at->index().x, at->index().y);
        Frames(10);
        if (battle->currentStack.get() == peasants && !battle->hasEnded()) {
            const engine::Vec3 p = battle->uiCamera()->WorldToScreenPoint(battle->defenseButton->transform().position());
            TapAt({p.x, p.y});
        }
        Frames(10);
    }
    EXPECT_TRUE(battle->hasEnded());
    EXPECT_TRUE(Kestrava::BattleResult::current().win);
}

}  // namespace
