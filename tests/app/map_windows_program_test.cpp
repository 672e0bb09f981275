// The map's windows opened from the shipped map and used to their ends through the program, by the committed scripts
// tests/input/map-windows-taps.txt (taps) and tests/input/map-windows-pad.txt (the pad alone, whose Special on the map
// opens the hero window). The hero stands on the farm beside its open shop, owed a level, with a dagger and a bow in
// his pack and archers left out of his army: the level is taken in its window; the shop's tutorial hands him the free
// hat, and the archers are bought when the shop opens again; the army window puts the archers into the army; the
// weapons' items window equips the dagger and sells the bow behind its question. Every run's story is the committed
// one, in English and in Russian (--language ru, which leaves the player's language preference alone), headless and in
// a window under the virtual display (the taps in English, the pad in Russian: the tests whose names end "InAWindow",
// each run by the window test kestrava_map_windows_ and its name), and the save holds what the windows did. The reward
// window, which a new game's first chapter opens on the map, is shown and closed by taps in Russian, and by the pad
// alone (tests/input/map-reward-pad.txt) in both languages headless and in Russian in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class MapWindowsProgramTest : public apptest::ScratchTest {
protected:
    // The hero on the farm ("2"), his first words heard, the peasants joined and the first lesson won; the
    // shop open and the roads its hat opens already open (so the map stays where it is); owed one level.
    void MakeHero(const fs::path& data) {
        apptest::MakeSave(scratch_, data, [](Json& record) {
            Json& player = record["player"];
            player["gold"] = 100;
            player["xp"] = 400;
            player["level"] = 1;
            player["availableArmy"] =
                Json::array({{{"creature", "Peasant"}, {"count", 8}}, {{"creature", "Archer"}, {"count", 3}}});
            player["selectedArmy"] = Json::array({0, -1, -1, -1, -1});
            player["items"] = Json::array({{{"name", "WeaponDagger"}}, {{"name", "WeaponBow"}}});
            player["equippedItems"] = Json::object();
            record["progress"]["completedTutorials"] = Json::array({"Tutorial1", "items", "organizeArmy"});
            Json& nodes = record["worldMap"]["nodes"];
            nodes["start"]["events"]["Intro"]["enabled"] = false;
            nodes["1_1"]["events"]["JoinPeasant"]["enabled"] = false;
            nodes["2"]["events"]["Battle"]["enabled"] = false;
            nodes["2"]["events"]["Shop"]["enabled"] = true;
            for (const char* open : {"tutorial1", "6_4", "6_5", "7"}) nodes[open]["enabled"] = true;
            // The record's objects keep their keys in order in a vector: `nodes` is not used after this.
            record["worldMap"]["heroNode"] = "2";
            record["worldMap"]["heroNodePrev"] = "1_1";
        });
    }

    // Plays the script on a fresh hero; the run's story, after checking how the run ended.
    std::string Play(const char* script, const std::vector<std::string>& extra) {
        const fs::path data = scratch_ / "data";
        MakeHero(data);
        std::vector<std::string> args{"--assets",   KESTRAVA_ASSETS_DIR,
                                      "--data-dir", data.string(),
                                      "--seed",     "1",
                                      "--size",     "1366x768",
                                      "--scene",    "b1_worldmap",
                                      "--input",    std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/" + script};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = apptest::RunProgram(args, scratch_);
        EXPECT_EQ(run.status, 0) << run.err;
        log_ = run.out + run.err;
        EXPECT_EQ(log_.find("[error]"), std::string::npos) << log_;
        EXPECT_NE(log_.find(std::string(script) + " line "), std::string::npos) << "the script's quit ends the run";
        EXPECT_EQ(log_.find("scene loaded: b1_mainmenu"), std::string::npos) << "the map stays";
        return apptest::LinesMarked(log_, {"scene loaded: ", "map: ", "shop: ", "army: ", "items: ", "hero: ",
                                           "level-up: ", "achievement unlocked: "});
    }

    // The save holds what the windows did.
    void ExpectTheSaveHoldsIt() {
        std::string text;
        // Not const: a key the save lacks reads as null and fails its check instead of reading past the record.
        Json record = apptest::DecryptSave(scratch_ / "data" / "0-Save.dat", text);
        ASSERT_TRUE(record.is_object()) << text;
        Json& player = record["player"];
        EXPECT_EQ(player["level"], 2);
        EXPECT_EQ(player["attributeLevels"]["attack"], 1) << "the level's first choice";
        EXPECT_EQ(player["gold"], 100 - 14 + 120) << "the archers bought, the bow sold";
        EXPECT_EQ(player["availableArmy"],
                  Json::array({{{"creature", "Peasant"}, {"count", 8}}, {{"creature", "Archer"}, {"count", 4}}}));
        EXPECT_EQ(player["selectedArmy"], Json::array({0, 1, -1, -1, -1})) << "the archers in the army";
        Json owned = Json::array();
        for (const Json& item : player["items"]) owned.push_back(item.value("name", ""));
        EXPECT_EQ(owned, Json::array({"WeaponDagger", "HelmStrawHat"})) << player["items"].dump();
        EXPECT_EQ(player["equippedItems"]["weapon"], "WeaponDagger") << player["equippedItems"].dump();
        const Json& done = record["progress"]["completedTutorials"];
        EXPECT_NE(std::find(done.begin(), done.end(), "shop"), done.end()) << done.dump();
        EXPECT_EQ(record["worldMap"]["nodes"]["2"]["events"]["Shop"]["items"]["hat"]["amount"], 0)
            << record["worldMap"]["nodes"]["2"].dump();
    }

    std::string log_;
};

TEST_F(MapWindowsProgramTest, TapsUseEachWindowOfTheMapToItsEnd) {
    EXPECT_TRUE(
        apptest::SameStoryAsCommitted(Play("map-windows-taps.txt", {"--headless"}), "map_windows.log", scratch_));
    ExpectTheSaveHoldsIt();
}

TEST_F(MapWindowsProgramTest, ThePadUsesEachWindowOfTheMapToItsEnd) {
    EXPECT_TRUE(
        apptest::SameStoryAsCommitted(Play("map-windows-pad.txt", {"--headless"}), "map_windows.log", scratch_));
    ExpectTheSaveHoldsIt();
}

TEST_F(MapWindowsProgramTest, InRussianTheTapsAndThePadPlayTheSameAndThePlayersLanguageStaysAsChosen) {
    for (const char* script : {"map-windows-taps.txt", "map-windows-pad.txt"}) {
        SCOPED_TRACE(script);
        // The player chose English in the settings; this run is asked for Russian.
        fs::remove_all(scratch_ / "data");
        fs::create_directories(scratch_ / "data");
        std::ofstream(scratch_ / "data" / "prefs.json") << R"({"Language": "en"})";
        EXPECT_TRUE(apptest::SameStoryAsCommitted(Play(script, {"--headless", "--language", "ru"}), "map_windows.log",
                                                  scratch_));
        ExpectTheSaveHoldsIt();
        EXPECT_NE(log_.find("language: ru for this run"), std::string::npos) << log_;
        std::ifstream in(scratch_ / "data" / "prefs.json");
        const Json prefs = Json::parse(in, nullptr, false);
        ASSERT_TRUE(prefs.is_object());
        EXPECT_EQ(prefs.value("Language", ""), "en") << prefs.dump();
    }
}

// The map's reward window in Russian: the first chapter's committed script, from a new game, as far as the
// village's peasants' reward window closed by its OK, tells the committed chapter's story line for line.
TEST_F(MapWindowsProgramTest, InRussianANewGamesFirstRewardWindowOpensAndClosesOnTheMap) {
    const fs::path data = scratch_ / "data";
    const auto run = apptest::RunProgram(
        {"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1", "--language", "ru",
         "--frames", "2760", "--input", std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/chapter1.txt"},
        scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("language: ru for this run"), std::string::npos);
    const std::string story = apptest::LinesMarked(log, {"scene loaded: ", "battle: ", "battle log: ", "map: ",
                                                         "shop: ", "story: ", "items: ", "achievement unlocked: "});
    const std::string committed = apptest::ReadAll(fs::path(KESTRAVA_TEST_CONTENT) / "expected" / "chapter1.log");
    ASSERT_NE(story.find("map: 1_1 fires JoinPeasant"), std::string::npos) << story;
    EXPECT_EQ(committed.substr(0, story.size()), story) << "the beginning of the committed chapter's story";
    std::string text;
    const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    EXPECT_EQ(record["player"]["availableArmy"], Json::array({{{"creature", "Peasant"}, {"count", 7}}}))
        << "the reward taken";
}

// The village's reward window closed by the pad in a program run: the hero, his first words heard at the map's
// start, walks to the village by the stick, Act reads the peasants' lines and takes the OK. The log of the run,
// and the save holds the peasants who joined.
std::string ClosesTheRewardByThePad(const fs::path& scratch, const std::string& language, bool headless) {
    const fs::path data = scratch / "data";
    apptest::MakeSave(scratch, data, [](Json& record) {
        record["worldMap"]["nodes"]["start"]["events"]["Intro"]["enabled"] = false;
        record["worldMap"]["heroNode"] = "start";
    });
    std::vector<std::string> args{"--assets",   KESTRAVA_ASSETS_DIR,
                                  "--data-dir", data.string(),
                                  "--seed",     "1",
                                  "--size",     "1366x768",
                                  "--scene",    "b1_worldmap",
                                  "--language", language,
                                  "--input",    std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/map-reward-pad.txt"};
    if (headless) args.insert(args.begin(), "--headless");
    const auto run = apptest::RunProgram(args, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("in vain"), std::string::npos) << log;
    EXPECT_EQ(apptest::LinesMarked(log, {"map: ", "story: ", "achievement unlocked: "}),
              "map: the hero stands at start\n"
              "map: 1_1 fires JoinPeasant\n"
              "story: JoinPeasant begins\n"
              "achievement unlocked: first_follower\n"
              "story: JoinPeasant ends\n");
    std::string text;
    const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
    EXPECT_TRUE(record.is_object()) << text;
    if (!record.is_object()) return log;
    EXPECT_EQ(record["player"]["availableArmy"], Json::array({{{"creature", "Peasant"}, {"count", 7}}}))
        << "the reward taken";
    EXPECT_EQ(record["worldMap"]["heroNode"], "1_1");
    return log;
}

TEST_F(MapWindowsProgramTest, ThePadClosesTheVillagesRewardWindowOnTheMap) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        ClosesTheRewardByThePad(scratch_ / language, language, true);
    }
}

TEST_F(MapWindowsProgramTest, InRussianThePadClosesTheVillagesRewardWindowOnTheMapInAWindow) {
    EXPECT_NE(ClosesTheRewardByThePad(scratch_, "ru", false).find("backend: sdl"), std::string::npos);
}

TEST_F(MapWindowsProgramTest, TapsUseEachWindowOfTheMapToItsEndInAWindow) {
    EXPECT_TRUE(apptest::SameStoryAsCommitted(Play("map-windows-taps.txt", {}), "map_windows.log", scratch_));
    EXPECT_NE(log_.find("backend: sdl"), std::string::npos) << log_;
    ExpectTheSaveHoldsIt();
}

TEST_F(MapWindowsProgramTest, InRussianThePadUsesEachWindowOfTheMapToItsEndInAWindow) {
    EXPECT_TRUE(
        apptest::SameStoryAsCommitted(Play("map-windows-pad.txt", {"--language", "ru"}), "map_windows.log", scratch_));
    EXPECT_NE(log_.find("backend: sdl"), std::string::npos) << log_;
    EXPECT_NE(log_.find("language: ru for this run"), std::string::npos) << log_;
    ExpectTheSaveHoldsIt();
}

}  // namespace
