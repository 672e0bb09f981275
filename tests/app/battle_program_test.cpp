// The first campaign's forest mission run as a program: a slot whose hero leads three stacks opens the
// mission, both armies stand on the board, the curtain lifts and the first round begins with the stacks'
// badges shown; headless, the picture is the committed one, and in a window the same armies stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/graphics/image.h"
#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadAll;
using apptest::RunProgram;
using Json = nlohmann::ordered_json;

class BattleProgramTest : public apptest::ScratchTest {
protected:
    // A data folder whose first slot holds a hero with peasants, archers and footmen in army slots 0, 2 and 4,
    // who has met the forest's enemies before.
    std::string HeroWithArmy() {
        const fs::path made = scratch_ / "made";
        const auto run = RunProgram({"--headless", "--assets", KESTRAVA_TEST_CONTENT, "--data-dir", made.string(),
                                     "--scene", "save_slot", "--frames", "3", "--seed", "5"},
                                    scratch_, KESTRAVA_EXAMPLES_PROGRAM);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string text;
        Json record = apptest::DecryptSave(made / "1-Save.dat", text);
        EXPECT_TRUE(record.is_object()) << text;
        record["player"]["availableArmy"] = Json::array({{{"creature", "Peasant"}, {"count", 12}},
                                                         {{"creature", "Archer"}, {"count", 5}},
                                                         {{"creature", "Footman"}, {"count", 3}}});
        record["player"]["selectedArmy"] = Json::array({0, -1, 1, -1, 2});
        record["progress"]["difficulty"] = 1;
        // The enemy's kinds were met before: the battle opens without their cards.
        record["progress"]["encounteredCreatures"] = Json::array({"Orc", "Wolf", "Bandit", "ArcherBandit"});
        // The story has taught the archers their fire arrow.
        record["variables"]["ArcherSpecialEnabled"] = true;
        const fs::path data = scratch_ / "data";
        apptest::WriteSave(data / "0-Save.dat", record);
        return data.string();
    }
    static void ExpectBothArmies(const std::string& log) {
        EXPECT_NE(log.find("scene loaded: b1_mission_forest"), std::string::npos) << log;
        EXPECT_NE(log.find("battle: armies placed, stacks per side: 3 4"), std::string::npos) << log;
        EXPECT_EQ(log.find("removed from the battle"), std::string::npos) << log;
        EXPECT_NE(log.find("battle: round 1 begins"), std::string::npos) << log;
        EXPECT_EQ(log.find("camera is missing"), std::string::npos) << log;
        EXPECT_NE(log.find("ends with status 0"), std::string::npos) << log;
    }
};

TEST_F(BattleProgramTest, TheForestMissionShowsBothArmiesOnTheBoardHeadless) {
    const std::string data = HeroWithArmy();
    const fs::path picture = scratch_ / "mission_forest.png";
    const auto run = RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data, "--seed", "1",
                                 "--scene", "b1_mission_forest", "--frames", "150", "--screenshot", picture.string()},
                                scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectBothArmies(run.out + run.err);

    EXPECT_TRUE(apptest::SamePictureAsCommitted(picture, "mission_forest.png"));
}

// Run under a virtual display by the window test of the same name.
TEST_F(BattleProgramTest, TheForestMissionShowsBothArmiesOnTheBoardInAWindow) {
    const std::string data = HeroWithArmy();
    const auto run = RunProgram({"--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data, "--seed", "1", "--scene",
                                 "b1_mission_forest", "--frames", "150", "--size", "1366x768"},
                                scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE((run.out + run.err).find("backend: sdl"), std::string::npos) << run.err;
    ExpectBothArmies(run.out + run.err);
}

// The computer player plays both sides of the forest mission, headless, to the end-of-battle window, and the
// run ends by itself; a second run with the same seed plays the same battle, decision for decision, and its
// battle log is the committed one (on a mismatch this run's log is written into the test's scratch folder).
TEST_F(BattleProgramTest, TheForestMissionAutoplayedPlaysToItsEndTheSameWayEachTime) {
    const std::string data = HeroWithArmy();
    std::vector<std::vector<std::string>> logs;
    for (const char* run : {"first", "second"}) {
        const fs::path copy = scratch_ / (std::string("data-") + run);
        fs::copy(data, copy, fs::copy_options::recursive);
        // The frame count only guards against a battle that never ends.
        const auto result =
            RunProgram({"--headless", "--autoplay", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", copy.string(),
                        "--seed", "7", "--scene", "b1_mission_forest", "--frames", "40000"},
                       scratch_ / run);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string log = result.out + result.err;
        EXPECT_NE(log.find("autoplay: the battle is over; the run ends"), std::string::npos)
            << "the battle did not end";
        EXPECT_EQ(log.find("fresh decisions in one call"), std::string::npos);
        logs.push_back(apptest::BattleLogOf(log));
    }
    ASSERT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]) << "the same seed plays the same battle";
    std::string log;
    for (const std::string& line : logs[0]) log += line + "\n";
    EXPECT_TRUE(apptest::SameStoryAsCommitted(log, "forest_autoplay_seed7.log", scratch_));
}

// The mouse plays the mission: it rests over the orcs and clicks on them, and the hero's archers shoot them
// when they choose. Headless here, and in a window under a virtual display by the window test of the
// second one's name.
class MousePlayTest : public BattleProgramTest {
protected:
    void PlayByMouse(const std::vector<std::string>& extra) {
        const std::string data = HeroWithArmy();
        std::vector<std::string> args{"--assets",   KESTRAVA_ASSETS_DIR,
                                      "--data-dir", data,
                                      "--seed",     "1",
                                      "--scene",    "b1_mission_forest",
                                      "--frames",   "1200",
                                      "--size",     "683x384",
                                      "--input",    std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/forest-mouse.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = RunProgram(args, scratch_);
        ASSERT_EQ(run.status, 0) << run.err;
        log_ = run.out + run.err;
        EXPECT_NE(log_.find("(hero) acts Shot at (10, 3) Orc"), std::string::npos) << log_;
        EXPECT_EQ(log_.find("[error]"), std::string::npos) << log_;
    }
    std::string log_;
};

TEST_F(MousePlayTest, TheMouseShootsTheOrcsHeadless) { PlayByMouse({"--headless"}); }

TEST_F(MousePlayTest, TheMouseShootsTheOrcsInAWindow) {
    PlayByMouse({});
    EXPECT_NE(log_.find("backend: sdl"), std::string::npos) << log_;
}

}  // namespace
