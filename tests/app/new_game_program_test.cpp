// A new game played to the end of its first battle and back on the map, then continued in a second run, each
// by a committed script as the README gives them. tests/input/new-game-to-first-battle.txt on an empty data
// folder: the start-up screens, Play and Normal on the empty first slot, the opening comics tapped through,
// the map with the hero's first words, the village where the peasants join in their dialogue, the farm beyond
// where the first wolves' battle is the first lesson, with its bubbles and the steps they ask for, the battle
// won, the end-of-battle window's OK back to the map, where the result is settled: the farm's battle is closed
// and the hunters' camp is open with its road. tests/input/continue-on-map.txt then continues the slot: the map
// comes back with the hero on the farm and
// the map as it was left. Both runs end by their scripts' last line with status 0, and their stories are the
// committed ones. Headless, and in a window under the virtual display by the window test of the second test's
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class NewGameProgramTest : public apptest::ScratchTest {
protected:
    static std::string Script(const char* name) { return std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/" + name; }

    apptest::RunResult Play(const fs::path& data, const char* script, const std::vector<std::string>& extra,
                            const char* run) {
        std::vector<std::string> args{"--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1",
                                      "--size",   "1366x768",          "--input",    Script(script)};
        args.insert(args.end(), extra.begin(), extra.end());
        return apptest::RunProgram(args, scratch_ / run);
    }

    static Json Stored(const fs::path& data) {
        std::string text;
        Json record = apptest::DecryptSave(data / "0-Save.dat", text);
        EXPECT_TRUE(record.is_object()) << text;
        return record;
    }

    void PlayToTheFirstBattleAndContinue(const std::vector<std::string>& extra) {
        const fs::path data = scratch_ / "data";
        const auto first = Play(data, "new-game-to-first-battle.txt", extra, "first");
        ASSERT_EQ(first.status, 0) << first.err;
        log_ = first.out + first.err;
        EXPECT_EQ(log_.find("[error]"), std::string::npos) << log_;
        EXPECT_NE(log_.find("new-game-to-first-battle.txt line "), std::string::npos)
            << "the script's quit ends the run";
        EXPECT_TRUE(
            apptest::SameStoryAsCommitted(apptest::CampaignStory(log_), "new_game_to_first_battle.log", scratch_));

        const std::string story = apptest::CampaignStory(log_);
        const auto comics = story.find("scene loaded: b1_comics_start");
        const auto map = story.find("scene loaded: b1_worldmap");
        const auto joined = story.find("map: 1_1 fires JoinPeasant");
        const auto wolves = story.find("map: 2 fires Battle");
        const auto lesson = story.find("scene loaded: b1_mission_tutorial1");
        const auto done = story.find("battle: tutorial Tutorial1 completed");
        const auto back = story.rfind("scene loaded: b1_worldmap");
        const auto settled = story.find("map: Battle was won");
        for (const auto at : {comics, map, joined, wolves, lesson, done, back, settled})
            ASSERT_NE(at, std::string::npos) << story;
        EXPECT_LT(comics, map);
        EXPECT_LT(map, joined);
        EXPECT_LT(joined, wolves);
        EXPECT_LT(wolves, lesson);
        EXPECT_LT(lesson, done);
        EXPECT_LT(done, back);
        EXPECT_LT(back, settled);
        EXPECT_NE(story.find("battle: returning to b1_worldmap"), std::string::npos) << story;

        // The save: the lesson done, its result settled (gone from the event), the farm's battle closed, the
        // hunters' camp open, the hero on the farm with the peasants and the battle's pay.
        const Json record = Stored(data);
        EXPECT_EQ(record["progress"]["difficulty"], 1);
        const Json completed = record["progress"]["completedTutorials"];
        ASSERT_TRUE(completed.is_array()) << record["progress"].dump();
        EXPECT_EQ(completed, Json::array({"Tutorial1"})) << "the other lessons wait for their camps";
        const Json map1 = record["worldMap"];
        const Json nodes = map1["nodes"];
        EXPECT_FALSE(nodes["2"]["events"]["Battle"].contains("notifications")) << nodes.dump();
        EXPECT_EQ(nodes["2"]["events"]["Battle"]["enabled"], false) << nodes.dump();
        EXPECT_EQ(nodes["tutorial1"]["enabled"], true) << nodes.dump();
        EXPECT_EQ(nodes["1_1"]["events"]["JoinPeasant"]["enabled"], false) << nodes.dump();
        EXPECT_EQ(map1["heroNode"], "2") << map1.dump();
        const Json army = record["player"]["availableArmy"];
        ASSERT_EQ(army.size(), 1u) << army.dump();
        EXPECT_EQ(army[0]["creature"], "Peasant");
        EXPECT_GT(record["player"]["xp"].get<int>(), 0);
        EXPECT_GT(record["player"]["gold"].get<int>(), 0);

        // Quit, start again and continue the slot: the hero stands on the farm, and the map is as it was.
        const auto second = Play(data, "continue-on-map.txt", extra, "second");
        ASSERT_EQ(second.status, 0) << second.err;
        const std::string again = second.out + second.err;
        EXPECT_EQ(again.find("[error]"), std::string::npos) << again;
        EXPECT_TRUE(apptest::SameStoryAsCommitted(apptest::CampaignStory(again), "continue_on_map.log", scratch_));
        EXPECT_NE(again.find("map: the hero stands at 2"), std::string::npos) << again;
        const Json restored = Stored(data);
        EXPECT_EQ(restored["worldMap"], map1) << "the map is restored as it was left";
        EXPECT_EQ(restored["player"]["availableArmy"], army);
    }
    std::string log_;
};

TEST_F(NewGameProgramTest, ANewGameIsPlayedToTheFirstBattleAndBackOnTheMapAndContinuedThere) {
    PlayToTheFirstBattleAndContinue({"--headless"});
}

TEST_F(NewGameProgramTest, ANewGameIsPlayedToTheFirstBattleAndBackOnTheMapAndContinuedThereInAWindow) {
    PlayToTheFirstBattleAndContinue({});
    EXPECT_NE(log_.find("backend: sdl"), std::string::npos) << log_;
}

// The same new game ended by its frame count while the peasant saved from the wolves is still speaking, in
// the won battle's hook on the map: what the battle left is kept (the lesson learnt, the experience and the
// pay, its result still waiting on the farm's battle), and the next run delivers that result again.
TEST_F(NewGameProgramTest, ARunEndedDuringTheWonBattlesHookKeepsTheBattleForTheNextRunToDeliver) {
    const fs::path data = scratch_ / "data";
    // Frame 5760: after the first of the peasant's lines, before the reward window.
    const auto first = Play(data, "new-game-to-first-battle.txt", {"--headless", "--frames", "5760"}, "first");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string log = first.out + first.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    ASSERT_NE(log.find("map: Battle was won"), std::string::npos) << log;
    EXPECT_EQ(log.find("quit in frame"), std::string::npos) << "the frame count ends the run, not the script";
    const Json record = Stored(data);
    EXPECT_EQ(record["progress"]["completedTutorials"], Json::array({"Tutorial1"})) << record["progress"].dump();
    EXPECT_GT(record["player"]["xp"].get<int>(), 0);
    EXPECT_GT(record["player"]["gold"].get<int>(), 0);
    EXPECT_EQ(record["worldMap"]["nodes"]["2"]["events"]["Battle"]["notifications"], Json::array({{{"win", true}}}))
        << record["worldMap"].dump();

    const auto second = Play(data, "continue-on-map.txt", {"--headless"}, "second");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE((second.out + second.err).find("map: Battle was won"), std::string::npos) << second.err;
}

}  // namespace
