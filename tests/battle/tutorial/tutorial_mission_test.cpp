// A mission's tutorial: the set-up runs the tutorial on the mission's root unless tutorials are switched off
// or this one was completed before, and the end of the battle reaches the tutorial before the end window
// opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/tutorial/battle_tutorial.h"
#include "engine/core/component_registry.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleTutorial;
using Kestrava::BattleTutorialPhase;

// Notes every phase it hears; holds BattleEnd for `holdEnd` frames.
class Recorder final : public Kestrava::BattleTutorialState {
public:
    bool ProcessPhase(Kestrava::BattleScene&, BattleTutorialPhase phase, bool&) override {
        phases.push_back(phase);
        if (phase == BattleTutorialPhase::BattleEnd && holdEnd > 0) {
            --holdEnd;
            return true;
        }
        return false;
    }
    std::vector<BattleTutorialPhase> phases;
    int holdEnd = 0;
};

// A tutorial a mission file can name; it keeps the recorder current for the whole battle.
class RecordingTutorial final : public Kestrava::BattleTutorialLogic {
public:
    engine::Routine Logic() override { co_yield Kestrava::BattleTutorialStatePtr(recorder); }
    static inline std::shared_ptr<Recorder> recorder;
};

class TutorialMissionTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::ComponentRegistry::Register<RecordingTutorial>("RecordingTutorial");
        RecordingTutorial::recorder = std::make_shared<Recorder>();
    }
    void TearDown() override {
        RecordingTutorial::recorder.reset();
        BattleTest::TearDown();
    }
    // The forest mission with the recording tutorial under `name` on its root.
    Kestrava::BattleScene* LoadTutorialMission(const std::string& name) {
        nlohmann::json mission = ForestMission();
        MissionRoot(mission)["components"].push_back({{"type", "RecordingTutorial"}, {"className", name}});
        engine::Resources::Override("scenes/b1_mission_lesson", mission.dump());
        return LoadMission("b1_mission_lesson");
    }
    static Kestrava::GameData::Progress& Progress() { return Kestrava::GameData::Save::Current()->Progress(); }
};

TEST_F(TutorialMissionTest, TheSetUpRunsTheMissionsTutorialUnlessItWasCompletedOrTutorialsAreOff) {
    struct Case {
        const char* name;
        bool completed, disabled, runs;
    };
    const Case cases[] = {
        {"Lesson1", false, false, true},
        {"Lesson1", true, false, false},
        {"Lesson1", false, true, false},
        {"", false, false, true},  // a tutorial without a name runs every time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.completed ? " completed" : "") + (c.disabled ? " disabled" : ""));
        Progress().completedTutorials.Clear();
        if (c.completed) Progress().completedTutorials.Add(c.name);
        Progress().disableTutorial = c.disabled;
        Kestrava::BattleScene* battle = LoadTutorialMission(c.name);
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->tutorials().tutorial != nullptr, c.runs);
        auto* logic = eng().FindComponent<RecordingTutorial>();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->scene.get(), c.runs ? battle : nullptr);
        LoadPlainScene();
        Frames(2);
    }
}

TEST_F(TutorialMissionTest, TheEndOfTheBattleReachesTheTutorialBeforeTheEndWindowOpens) {
    RecordingTutorial::recorder->holdEnd = 20;
    Kestrava::BattleScene* battle = LoadTutorialMission("Lesson1");
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->tutorials().tutorial, nullptr);
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
    const auto& phases = RecordingTutorial::recorder->phases;
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), BattleTutorialPhase::BattleStart);

    battle->turns().EndBattle(battle->userPlayer(), false);
    ASSERT_GE(FramesUntil([&] { return !phases.empty() && phases.back() == BattleTutorialPhase::BattleEnd; }), 0);
    Frames(5);
    EXPECT_EQ(battle->outcome().winPopup.get(), nullptr) << "the window waits while the tutorial holds the end";
    ASSERT_GE(FramesUntil([&] { return battle->outcome().winPopup.get() != nullptr; }), 0);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), BattleTutorialPhase::BattleEnd), 21);
}

}  // namespace
