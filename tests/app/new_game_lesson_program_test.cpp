// A new game played into the first lesson: the committed script tests/input/new-game.txt makes a new game
// (the start-up screens, Play and Normal on the empty first slot, the opening comics tapped through, the
// map's stand-in, where the campaign's first peasants join the hero and the save is stored, and back out
// through the main menu); then, continued on the map, tests/input/lesson1-from-map.txt presses the map's
// battle button for the first lesson, taps its bubbles away and takes the steps they ask for, plays the
// battle to its end, and the end-of-battle window's OK returns to the map. The story of both runs is the
// committed one, and the slot's save holds the lesson as done in the progress and its victory under the
// lesson's node for the map. Headless, and with the lesson in a window under the virtual display by the
// window test of the second test's name.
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

class NewGameLessonProgramTest : public apptest::ScratchTest {
protected:
    static std::string Script(const char* name) { return std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/" + name; }

    // `lessonExtra` goes to the lesson's run.
    void PlayTheFirstLessonFromANewGame(const std::vector<std::string>& lessonExtra) {
        const fs::path data = scratch_ / "data";
        const auto newGame = apptest::RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(),
                                                  "--seed", "1", "--input", Script("new-game.txt")},
                                                 scratch_ / "new-game");
        ASSERT_EQ(newGame.status, 0) << newGame.err;
        std::vector<std::string> args{"--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1",
                                      "--scene", "b1_worldmap", "--frames", "2800", "--size", "1366x768",
                                      "--input", Script("lesson1-from-map.txt")};
        args.insert(args.end(), lessonExtra.begin(), lessonExtra.end());
        const auto lesson = apptest::RunProgram(args, scratch_ / "lesson");
        ASSERT_EQ(lesson.status, 0) << lesson.err;
        log_ = lesson.out + lesson.err;
        EXPECT_EQ(newGame.err.find("[error]"), std::string::npos) << newGame.err;
        EXPECT_EQ(log_.find("[error]"), std::string::npos) << log_;

        const std::string story = apptest::BattleStory(newGame.out + newGame.err) + apptest::BattleStory(log_);
        EXPECT_TRUE(apptest::SameStoryAsCommitted(story, "new_game_lesson1.log", scratch_));
        // The peasants joined on the new game's map, and not again on the lesson's; the lesson's run went from
        // the map into the lesson and back, each of its eight bubbles coming up in order before the lesson was
        // done and the battle won.
        EXPECT_NE(newGame.err.find("map: 7 Peasant join the hero"), std::string::npos) << newGame.err;
        EXPECT_EQ(log_.find(" join the hero"), std::string::npos) << log_;
        const std::string played = apptest::BattleStory(log_);
        const auto lessonStart = played.find("scene loaded: b1_mission_tutorial1");
        const auto done = played.find("battle: tutorial Tutorial1 completed");
        const auto won = played.find("battle: over in round");
        const auto back = played.rfind("scene loaded: b1_worldmap");
        ASSERT_NE(lessonStart, std::string::npos) << played;
        ASSERT_NE(done, std::string::npos) << played;
        ASSERT_NE(won, std::string::npos) << played;
        EXPECT_LT(played.find("scene loaded: b1_worldmap"), lessonStart);
        EXPECT_LT(done, won);
        EXPECT_LT(won, back);
        EXPECT_NE(played.find("the player won"), std::string::npos) << played;
        EXPECT_NE(played.find("battle: returning to b1_worldmap"), std::string::npos) << played;
        std::size_t at = lessonStart;
        for (int bubble = 1; bubble <= 8; ++bubble) {
            at = played.find("battle: tutorial bubble Tutorial.Mission1Alt." + std::to_string(bubble), at);
            ASSERT_NE(at, std::string::npos) << "bubble " << bubble << "\n" << played;
        }
        EXPECT_LT(at, done);

        // The save: the new hero at the chosen difficulty with the peasants, the lesson done, its victory left
        // for the map under the lesson's node and event, the join's event switched off, the experience paid.
        std::string text;
        const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
        ASSERT_TRUE(record.is_object()) << text;
        EXPECT_EQ(record["progress"]["difficulty"], 1);
        const Json completed = record["progress"]["completedTutorials"];
        ASSERT_TRUE(completed.is_array()) << record["progress"].dump();
        EXPECT_NE(std::find(completed.begin(), completed.end(), Json("Tutorial1")), completed.end()) << completed.dump();
        const Json nodes = record["worldMap"]["nodes"];
        EXPECT_EQ(nodes["tutorial1"]["events"]["Battle"]["notifications"], Json::parse(R"([{"win": true}])")) << nodes.dump();
        EXPECT_EQ(nodes["1_1"]["events"]["JoinPeasant"]["enabled"], false) << nodes.dump();
        const Json army = record["player"]["availableArmy"];
        ASSERT_EQ(army.size(), 1u) << army.dump();
        EXPECT_EQ(army[0]["creature"], "Peasant");
        EXPECT_GT(army[0]["count"].get<int>(), 0);
        EXPECT_GT(record["player"]["xp"].get<int>(), 0);
    }
    std::string log_;
};

TEST_F(NewGameLessonProgramTest, FromANewGameTheFirstLessonIsPlayedByTapsAndItsResultIsStored) {
    PlayTheFirstLessonFromANewGame({"--headless"});
}

TEST_F(NewGameLessonProgramTest, FromANewGameTheFirstLessonIsPlayedByTapsInAWindow) {
    PlayTheFirstLessonFromANewGame({});
    EXPECT_NE(log_.find("backend: sdl"), std::string::npos) << log_;
}

}  // namespace
