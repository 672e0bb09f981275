// The first chapter as the committed script tests/input/chapter1.txt plays it, from an empty data folder with
// seed 1 as the README gives it: a new game and its opening comics; on the map the hero's first
// words, the village's peasants, the first wolves (the first lesson) and the peasant saved from them, the
// hunters' archers, the archers' lesson, the farm's market with its gift, which opens the way to the fort, and
// the items tutorial that puts it on; the archer bought there opens the robbers' bridge, whose battle the
// computer player fights for the hero and whose captive teaches the powerful shot; the special ability's
// lesson, the smith's village, the scouts saved from the robbers, who join, the road post, the altar and its
// fire arrow, the lesson of rage and spells, the goblins' hoard and its treasure, eleven more archers from the
// farm, the forest, the bounty hunter, the blacksmith's tent and Fromm's fort, the boss, whose end opens the
// arena with its message.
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
    return apptest::LinesMarked(log, {"scene loaded: ", "battle: ", "battle log: ", "map: ", "shop: ", "story: ",
                                      "items: ", "achievement unlocked: "});
}

class Chapter1ProgramTest : public apptest::ScratchTest {};

TEST_F(Chapter1ProgramTest, TheCommittedScriptPlaysTheFirstChapterFromANewGameAndTheSaveHoldsWhatItGave) {
    const fs::path data = scratch_ / "data";
    const auto run =
        apptest::RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1",
                             "--input", std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/chapter1.txt"},
                            scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("chapter1.txt line "), std::string::npos) << "the script's quit ends the run";
    EXPECT_EQ(log.find("in vain"), std::string::npos) << "every wait of the script saw what it waited for";
    const std::string story = ChapterStory(log);
    EXPECT_TRUE(apptest::SameStoryAsCommitted(story, "chapter1.log", scratch_));

    // The routines in the story's order, each started by what the map gives it.
    std::size_t at = 0;
    for (const char* step : {"map: start fires Intro",
                             "map: 1_1 fires JoinPeasant",
                             "map: 2 fires Battle",
                             "scene loaded: b1_mission_tutorial1",
                             "battle: tutorial Tutorial1 completed",
                             "map: Battle was won",
                             "map: tutorial1 fires JoinArcher",
                             "map: tutorial2 fires Battle",
                             "battle: tutorial Tutorial2 completed",
                             "map: Battle was won",
                             "map: 2 fires ShopFirst",
                             "map: 2 fires Shop",
                             "shop: the hero buys hat",
                             "items: HelmStrawHat equipped",
                             "shop: the hero buys archers",
                             "map: 6 fires Battle",
                             "story: ChatRobber ends",
                             "scene loaded: b1_mission_robbers",
                             "battle: over in round",
                             "the player won",
                             "story: ChatArcherSpecial ends",
                             "battle: tutorial Tutorial3 completed",
                             "battle: over in round",
                             "the player won",
                             "map: smith fires Smith",
                             "story: ChatS1SmithDeal ends",
                             "map: scouts fires Battle",
                             "scene loaded: b1_mission_scouts",
                             "the player won",
                             "story: JoinScout ends",
                             "story: ChatS1ScoutSpecial ends",
                             "scene loaded: b1_mission_blockpost",
                             "the player won",
                             "story: ChatS1ArcherShop ends",
                             "story: ChatAttackPlus1 ends",
                             "shop: the hero buys fireArrow",
                             "battle: tutorial Tutorial4 completed",
                             "the player won",
                             "story: ChatS1GoblinHideTreasureOutro ends",
                             "scene loaded: b1_mission_goblins",
                             "the player won",
                             "story: ChatS1Treasure ends",
                             "shop: the hero buys archers",
                             "scene loaded: b1_mission_forest",
                             "the player won",
                             "story: ChatBountyhunter ends",
                             "scene loaded: b1_mission_bountyhunter",
                             "the player won",
                             "map: 6_5 fires Notice",
                             "story: ChatShopBlacksmith ends",
                             "map: 7 fires Battle",
                             "story: ChatBossBegin ends",
                             "scene loaded: b1_mission_boss",
                             "the player won",
                             "story: ChatBossEnd begins",
                             "achievement unlocked: KESTRAVA0000000004",
                             "story: the arena is open, and its message shows",
                             "story: ChatBossEnd ends"}) {
        const auto found = story.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " after " << story.substr(0, at);
        at = found;
    }

    std::string text;
    const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    // The army that joined: the village's seven peasants and the one saved from the wolves, the five archers
    // and the twelve bought, the three scouts.
    Json army = Json::object();
    for (const Json& stack : record["player"]["availableArmy"])
        army[stack["creature"].get<std::string>()] = stack["count"];
    EXPECT_EQ(army, (Json{{"Peasant", 8}, {"Archer", 17}, {"Scout", 3}})) << army.dump();
    EXPECT_EQ(record["progress"]["completedTutorials"],
              Json::array({"Tutorial1", "Tutorial2", "shop", "items", "Tutorial3", "Tutorial4"}))
        << "the lessons, the gift and the items tutorial";
    EXPECT_EQ(record["player"]["equippedItems"], (Json{{"helmet", "HelmStrawHat"}}));
    // The two levels offered on the map after the goblins' and Fromm's battles, each taken in its window with a
    // point of its first choice.
    EXPECT_EQ(record["player"]["level"], 3);
    int points = 0;
    for (const Json& level : record["player"]["attributeLevels"]) points += level.get<int>();
    EXPECT_EQ(points, 2) << record["player"]["attributeLevels"].dump();
    const std::size_t second = log.find("level-up: level 2, ");
    EXPECT_NE(second, std::string::npos);
    EXPECT_NE(log.find("level-up: level 3, ", second), std::string::npos);
    EXPECT_EQ(record["variables"]["ArcherSpecialEnabled"], true) << record["variables"].dump();
    const Json& nodes = record["worldMap"]["nodes"];
    for (const char* done :
         {"2/Battle", "tutorial1/JoinArcher", "tutorial2/Battle", "6/Battle", "tutorial3/Battle", "scouts/Battle",
          "blockpost/Battle", "tutorial4/Battle", "goblins/Battle", "forest/Battle", "6_4/Battle", "7/Battle"}) {
        const std::string key(done);
        const std::string node = key.substr(0, key.find('/')), event = key.substr(key.find('/') + 1);
        EXPECT_EQ(nodes[node]["events"][event]["enabled"], false) << done << " " << nodes.dump();
    }
    for (const char* open : {"6_4", "6_5", "7"}) EXPECT_EQ(nodes[open]["enabled"], true) << "the gift opened " << open;
    for (const char* open : {"6", "smith", "scouts", "blockpost", "altar", "goblins", "tree", "forest"})
        EXPECT_EQ(nodes[open]["enabled"], true) << open;

    // The arena is open.
    std::ifstream prefs(data / "prefs.json");
    EXPECT_EQ(Json::parse(prefs, nullptr, false).value("Arena.IsAvailable", 0), 1);

    // The game service holds the achievements: the first follower, Fromm's end, the first item worn, the first
    // skill.
    std::ifstream service(data / "game-service.json");
    const Json achievements = Json::parse(service, nullptr, false)["achievements"];
    ASSERT_TRUE(achievements.is_array());
    for (const char* id : {"KESTRAVA0000000001" /* first_follower */, "KESTRAVA0000000004" /* fromm_dead */,
                           "KESTRAVA0000000011" /* equipped_1 */, "KESTRAVA0000000014" /* skill_1 */})
        EXPECT_NE(std::find(achievements.begin(), achievements.end(), id), achievements.end())
            << id << " " << achievements.dump();
}

}  // namespace
