// The first campaign's lessons in missions: a lesson whose stack is missing (or whose special ability is
// still locked) ends at once and counts as done, and the first lesson plays the wolf's first turn itself
// and then shows the peasants their first bubble.
#include <gtest/gtest.h>

#include <string>

#include "battle/tutorial/battle_tutorial.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "content/tome1/battle/battle_tutorials.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature_action.h"
#include "tests/battle/battle_fixture.h"

namespace {

using nlohmann::json;

// Each test sets the hero's army with Equip, puts a lesson into the forest mission with Serve,
// then loads that mission and runs frames until the lesson has either recorded itself as completed
// or put up a bubble. Serve has to come before LoadMission, which finds the altered scene by the
// name it was served under.
class BattleTutorialsTest : public battletest::BattleTest {
protected:
    // The forest mission with the lesson on its root.
    void Serve(const json& lesson, const std::string& name = "b1_mission_lesson") {
        json mission = ForestMission();
        json& root = MissionRoot(mission);
        // The root is a reference into the mission, so the lesson added here is part of what is
        // dumped below; a copy would leave it out.
        root["components"].push_back(lesson);
        engine::Resources::Override("scenes/" + name, mission.dump());
    }
    static json Lesson1() {
        return {{"type", "Kestrava.Tome1.BattleTutorial1"},
                {"className", "Mission1"},
                {"peasantType", "Peasant"},
                {"wolf", "Wolf"},
                {"wolfTarget", {9, 4}},
                {"peasantTarget", {3, 3}}};
    }
    static bool Completed(const std::string& name) {
        return Kestrava::GameData::Save::Current()->Progress().completedTutorials.Contains(name);
    }
    // Counts by base id, so a bubble of another step does not pass for the expected one, and a
    // wait for exactly 1 is not met by two copies.
    int BubblesShown(const std::string& id) {
        int n = 0;
        for (auto* bubble : eng().FindComponents<Kestrava::BattleTutorialMessage>())
            if (bubble->data().baseId == id) ++n;
        return n;
    }
};

// The only stack equipped is of archers, so the lesson's "Peasant" type matches nothing in the
// hero's army.
TEST_F(BattleTutorialsTest, TheFirstLessonWithoutPeasantsShowsNothingAndCountsAsDone) {
    Equip(0, "Archer", 10);
    Serve(Lesson1());
    Kestrava::BattleScene* battle = LoadMission("b1_mission_lesson");
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->tutorials().tutorial, nullptr);
    ASSERT_GE(FramesUntil([&] { return Completed("Mission1"); }), 0);
    EXPECT_EQ(eng().FindComponent<Kestrava::BattleTutorialMessage>(), nullptr);
}

TEST_F(BattleTutorialsTest, TheFirstLessonWalksTheWolfAndThenTalksToThePeasants) {
    Equip(0, "Peasant", 10);
    Serve(Lesson1());
    Kestrava::BattleScene* battle = LoadMission("b1_mission_lesson");
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->tutorials().tutorial, nullptr);
    const int frames = FramesUntil([&] { return BubblesShown("Tutorial.Mission1Alt.1") == 1; }, 1200);
    ASSERT_GE(frames, 0);
    Kestrava::CreatureStack* wolf = nullptr;
    // The wolf is looked up by object name and stays null if none matches, hence the assertion
    // before its tile is read.
    for (Kestrava::CreatureStack* stack : battle->cpuPlayer()->totalArmy())
        if (stack->object()->name() == "Wolf") wolf = stack;
    ASSERT_NE(wolf, nullptr);
    // Column 9, row 4 repeats the wolfTarget given in Lesson1; change both together.
    EXPECT_EQ(wolf->tile(), battle->field()->GetTileAtIndex(9, 4)) << "the lesson walked the wolf";
    EXPECT_FALSE(Completed("Mission1"));
    // The turn has passed from the wolf to the hero's first stack, the peasants, while the lesson
    // is still open.
    EXPECT_EQ(battle->roster().currentStack.get(), battle->userPlayer()->totalArmy().front());
}

TEST_F(BattleTutorialsTest, TheSpecialAbilityLessonWithTheAbilityLockedCountsAsDone) {
    Equip(0, "Archer", 10);
    Serve({{"type", "Kestrava.Tome1.BattleTutorial3"},
           {"className", "Mission3"},
           {"archerType", "Archer"},
           {"peon", "Wolf"}});
    Kestrava::BattleScene* battle = LoadMission("b1_mission_lesson");
    ASSERT_NE(battle, nullptr);
    Kestrava::CreatureStack* archers = battle->userPlayer()->totalArmy().front();
    ASSERT_FALSE(archers->creature()->specialActions.empty());
    // The lock is set after loading, as the creature exists only then, and before the frames in
    // which the lesson is awaited.
    archers->creature()->specialActions.front()->isLocked = true;
    ASSERT_GE(FramesUntil([&] { return Completed("Mission3"); }), 0);
    EXPECT_EQ(eng().FindComponent<Kestrava::BattleTutorialMessage>(), nullptr);
}

}  // namespace
