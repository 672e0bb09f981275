// The first chapter, as far as the committed script tests/input/chapter1.txt plays it, from an empty data
// folder with seed 1 as the README gives it: a new game and its opening comics; on the map the hero's first
// words, the village's peasants, the first wolves (the first lesson) and the peasant saved from them, the
// hunters' archers, the archers' lesson, and the farm's market with its gift, which opens the way to the fort.
// The run ends by the script's last line with status 0 and no error, its story (scenes, the map's events,
// battles, the shop and the achievements) is the committed one, and the slot's save, the game service's
// achievements and the map hold what the chapter gave. Headless here; tests/app/chapter1_window_test.cpp plays
// its start in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The chapter's story in the log.
std::string ChapterStory(const std::string& log) {
    return apptest::LinesMarked(log, {"scene loaded: ", "battle: ", "battle log: ", "map: ", "shop: ", "achievement unlocked: "});
}

class Chapter1ProgramTest : public apptest::ScratchTest {};

TEST_F(Chapter1ProgramTest, TheCommittedScriptPlaysTheFirstChapterFromANewGameAndTheSaveHoldsWhatItGave) {
    const fs::path data = scratch_ / "data";
    const auto run = apptest::RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1",
                                          "--input", std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/chapter1.txt"},
                                         scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("chapter1.txt line "), std::string::npos) << "the script's quit ends the run";
    const std::string story = ChapterStory(log);
    EXPECT_TRUE(apptest::SameStoryAsCommitted(story, "chapter1.log", scratch_));

    // The routines in the story's order, each started by what the map gives it.
    std::size_t at = 0;
    for (const char* step : {"map: start fires Intro", "map: 1_1 fires JoinPeasant", "map: 2 fires Battle",
                             "scene loaded: b1_mission_tutorial1", "battle: tutorial Tutorial1 completed", "map: Battle was won",
                             "map: tutorial1 fires JoinArcher", "map: tutorial2 fires Battle", "battle: tutorial Tutorial2 completed",
                             "map: Battle was won", "map: 2 fires ShopFirst", "map: 2 fires Shop", "shop: the hero buys hat"}) {
        const auto found = story.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " after " << story.substr(0, at);
        at = found;
    }

    std::string text;
    const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    // The army that joined: the village's seven peasants and the one saved from the wolves, the five archers.
    Json army = Json::object();
    for (const Json& stack : record["player"]["availableArmy"]) army[stack["creature"].get<std::string>()] = stack["count"];
    EXPECT_EQ(army, (Json{{"Peasant", 8}, {"Archer", 5}})) << army.dump();
    EXPECT_EQ(record["progress"]["completedTutorials"], Json::array({"Tutorial1", "Tutorial2", "shop"})) << "the lessons and the gift";
    const Json& nodes = record["worldMap"]["nodes"];
    for (const char* done : {"2/Battle", "tutorial1/JoinArcher", "tutorial2/Battle"}) {
        const std::string key(done);
        const std::string node = key.substr(0, key.find('/')), event = key.substr(key.find('/') + 1);
        EXPECT_EQ(nodes[node]["events"][event]["enabled"], false) << done << " " << nodes.dump();
    }
    for (const char* open : {"6_4", "6_5", "7"}) EXPECT_EQ(nodes[open]["enabled"], true) << "the gift opened " << open;
    const auto bridge = nodes.find("6");
    EXPECT_TRUE(bridge == nodes.end() || !bridge->value("enabled", false)) << "the archers were not bought";

    // The game service holds the first follower's achievement.
    std::ifstream service(data / "game-service.json");
    const Json achievements = Json::parse(service, nullptr, false)["achievements"];
    ASSERT_TRUE(achievements.is_array());
    EXPECT_NE(std::find(achievements.begin(), achievements.end(), "KESTRAVA0000000001" /* first_follower */), achievements.end())
        << achievements.dump();
}

}  // namespace
