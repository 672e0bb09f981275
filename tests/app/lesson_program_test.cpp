// The first campaign's lessons, each played to its end by scripted taps through the program, headless: from
// the lesson's mission, with a hero whose army (and spell) fits the lesson, through its bubbles and the rest
// of its battle to the end-of-battle window and its OK. The run ends cleanly, the slot's save records the lesson as
// done, and the battle's story is the committed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Lesson {
    const char* mission;
    const char* script;     // under tests/input/
    const char* className;  // the name the lesson is recorded under
    const char* expectedLog;
    const char* kind;  // the hero's stacks: `stacks` of `count` creatures
    int count;
    bool abilityTaught;  // the story has unlocked the archers' fire arrow
    int stacks = 1;
    const char* spell = nullptr;  // the hero knows it, in her first spell slot
    int frames = 2600;
};

const Lesson kLessons[] = {
    {"b1_mission_tutorial1", "tutorial1.txt", "Tutorial1", "tutorial1.log", "Peasant", 30, false},
    {"b1_mission_tutorial2", "tutorial2.txt", "Tutorial2", "tutorial2.log", "Archer", 12, false},
    {"b1_mission_tutorial3", "tutorial3.txt", "Tutorial3", "tutorial3.log", "Archer", 12, true},
    // Without Spirit the hero starts without rage: the archers defend until the enemy's blows have raised it.
    {"b1_mission_tutorial4", "tutorial4.txt", "Tutorial4", "tutorial4.log", "Archer", 20, false, 2, "FireArrow", 3300},
};

void PrintTo(const Lesson& lesson, std::ostream* out) { *out << lesson.mission; }

class LessonProgramTest : public apptest::ScratchTest, public ::testing::WithParamInterface<Lesson> {};

TEST_P(LessonProgramTest, ScriptedTapsPlayTheLessonAndItsBattleToTheEndAndTheSaveRecordsIt) {
    const Lesson& lesson = GetParam();
    const fs::path data = scratch_ / "data";
    apptest::MakeSave(scratch_, data, [&](Json& record) {
        Json army = Json::array(), selected = Json::array({-1, -1, -1, -1, -1});
        for (int i = 0; i < lesson.stacks; ++i) {
            army.push_back({{"creature", lesson.kind}, {"count", lesson.count}});
            selected[static_cast<std::size_t>(i)] = i;
        }
        record["player"]["availableArmy"] = army;
        record["player"]["selectedArmy"] = selected;
        if (lesson.spell) record["player"]["spells"] = Json::array({lesson.spell, nullptr, nullptr, nullptr, nullptr});
        record["progress"]["difficulty"] = 1;
        // The lessons' enemies were met before: their battles open without their cards.
        record["progress"]["encounteredCreatures"] = Json::array({"Wolf", "Bandit", "Peon", "ArcherBandit"});
        if (lesson.abilityTaught) record["variables"]["ArcherSpecialEnabled"] = true;
    });
    const auto run =
        apptest::RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1",
                             "--scene", lesson.mission, "--frames", std::to_string(lesson.frames), "--input",
                             std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/" + lesson.script},
                            scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    const std::string story = apptest::BattleStory(log);
    EXPECT_TRUE(apptest::SameStoryAsCommitted(story, lesson.expectedLog, scratch_));
    // The lesson, then the battle's end, then the way back through the end-of-battle window's OK.
    const auto done = story.find(std::string("battle: tutorial ") + lesson.className + " completed");
    const auto won = story.find("battle: over in round");
    const auto back = story.find("battle: returning to");
    ASSERT_NE(done, std::string::npos) << story;
    ASSERT_NE(won, std::string::npos) << story;
    ASSERT_NE(back, std::string::npos) << story;
    EXPECT_LT(done, won);
    // A taught spell is cast once the lesson has ended.
    if (lesson.spell) {
        const auto cast = story.find(std::string("(hero) acts ") + lesson.spell + " at");
        ASSERT_NE(cast, std::string::npos) << story;
        EXPECT_LT(done, cast);
    }
    EXPECT_LT(won, back);
    EXPECT_NE(story.find("the player won"), std::string::npos) << story;

    std::string text;
    const Json after = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(after.is_object()) << text;
    const Json& completed = after["progress"]["completedTutorials"];
    ASSERT_TRUE(completed.is_array()) << after["progress"].dump();
    EXPECT_EQ(completed, Json::array({lesson.className})) << "only this lesson is recorded";
}

INSTANTIATE_TEST_SUITE_P(FirstCampaign, LessonProgramTest, ::testing::ValuesIn(kLessons),
                         [](const ::testing::TestParamInfo<Lesson>& lesson) {
                             return std::string(lesson.param.className);
                         });

}  // namespace
