// Two arena waves played by taps, as the README gives them: tests/input/arena-two-waves.txt from the start-up
// screens with seed 1 and the arena open in the data folder's preferences. The menu's Arena button leads into
// the lobby, the cards are bought, two waves are fought and won, and the run ends in the lobby of the third
// wave with status 0 and no error. Its story (scenes, the lobby's waves and purchases, the level-ups, the
// battles decision by decision and how the arena settled them) is the committed one, and the stored run holds
// what the story says: the third wave drawn and in play, the two battles' score, the gold the purchases and
// the battles left and the survivors of both battles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ArenaStory(const std::string& log) {
    return apptest::LinesMarked(
        log, {"scene loaded: ", "battle: ", "battle log: ", "arena: ", "arena shop: ", "level-up: "});
}

// The last number the story gives after `mark`, or -1.
int LastNumberAfter(const std::string& story, const std::string& mark) {
    const auto at = story.rfind(mark);
    if (at == std::string::npos) return -1;
    return std::stoi(story.substr(at + mark.size()));
}

// The stacks the story's settling lines ("arena: <kind> of slot <n>: <count> -> <left>") name, with what was left.
std::vector<std::pair<std::string, int>> SettledStacks(const std::string& story) {
    std::vector<std::pair<std::string, int>> settled;
    std::istringstream lines(story);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("arena: ");
        const auto slot = at == std::string::npos ? at : line.find(" of slot ", at);
        const auto arrow = slot == std::string::npos ? slot : line.find(" -> ", slot);
        if (arrow == std::string::npos) continue;
        settled.emplace_back(line.substr(at + 7, slot - at - 7), std::stoi(line.substr(arrow + 4)));
    }
    return settled;
}

class ArenaTwoWavesProgramTest : public apptest::ScratchTest {
protected:
    // The committed script played in a fresh data folder with the arena open.
    apptest::RunResult PlayTwoWaves() {
        const fs::path data = Data();
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"Arena.IsAvailable": 1})";
        return apptest::RunProgram(
            {"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1", "--input",
             std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/arena-two-waves.txt"},
            scratch_ / "two-waves");
    }
    // Each step found in the story after the one before.
    static ::testing::AssertionResult InOrder(const std::string& story, std::initializer_list<std::string> steps) {
        std::size_t at = 0;
        for (const std::string& step : steps) {
            const auto found = story.find(step, at);
            if (found == std::string::npos)
                return ::testing::AssertionFailure() << step << " after " << story.substr(0, at);
            at = found + 1;
        }
        return ::testing::AssertionSuccess();
    }

    fs::path Data() const { return scratch_ / "data"; }
};

TEST_F(ArenaTwoWavesProgramTest, TheCommittedScriptPlaysTwoWavesFromTheMenuAndStoresTheRunAtTheThirdWave) {
    const fs::path data = Data();
    const auto run = PlayTwoWaves();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("arena-two-waves.txt line "), std::string::npos) << "the script's quit ends the run";
    const std::string story = ArenaStory(log);
    EXPECT_TRUE(apptest::SameStoryAsCommitted(story, "arena-two-waves.log", scratch_));

    // From the menu into the lobby, two waves won, and the third wave's lobby, in that order.
    ASSERT_TRUE(
        InOrder(story, {"scene loaded: b1_mainmenu", "scene loaded: arena", "arena: wave 1 offers",
                        "arena shop: ", "arena: wave 1 is fought on", "arena: wave 1 won", "scene loaded: arena",
                        "level-up: level 2", "arena: wave 2 offers", "arena shop: ", "arena: wave 2 is fought on",
                        "arena: wave 2 won", "scene loaded: arena", "arena: wave 3 offers"}));
    EXPECT_EQ(story.find("arena: wave 3 is fought"), std::string::npos);
    EXPECT_EQ(story.find("scene loaded: arena_finish"), std::string::npos);

    // The stored run: the third wave in play, drawn and stored as the lobby opened it.
    std::string text;
    const Json record = apptest::DecryptSave(data / "Arena.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    const Json& variables = record["variables"];
    EXPECT_EQ(variables.value("wave", -1), 2) << variables.dump();
    EXPECT_TRUE(variables.contains("shop") && variables.contains("enemies")) << "the third wave's offers and enemies";
    // The run's score is the one the second battle's settling gave.
    EXPECT_EQ(variables.value("score", -1), LastNumberAfter(story, "(run ")) << story;
    // The gold: what the last purchase left, and the second battle's pay on top.
    const int spent = LastNumberAfter(story.substr(0, story.find("arena: wave 2 is fought")), "gold, ");
    const int paid = LastNumberAfter(
        story.substr(0, story.find("scene loaded: arena", story.find("arena: wave 2 won"))), "battle: victory, gold +");
    ASSERT_GE(spent, 0);
    ASSERT_GE(paid, 0);
    EXPECT_EQ(record["player"].value("gold", -1), spent + paid) << record["player"].dump();
    // The army holds the second battle's survivors: every stack the arena settled with a count left.
    const Json& army = record["player"]["availableArmy"];
    ASSERT_TRUE(army.is_array() && !army.empty()) << record["player"].dump();
    const auto settled = SettledStacks(story.substr(story.find("arena: wave 2 is fought")));
    EXPECT_FALSE(settled.empty()) << "the second battle's settling names its stacks";
    for (const auto& [kind, left] : settled) {
        int found = 0;
        for (const Json& stack : army)
            if (stack.value("creature", "") == kind) found = stack.value("count", 0);
        EXPECT_EQ(found, left) << kind << " " << army.dump();
    }
}

// The next run of the program, by taps from the menu: Arena continues the stored run in the third wave's
// lobby, Leave gives it up, and the finish screen shows the two waves won with the run's score as the new
// record, stores the record and the next run's bonus, ends the run and leads back to the menu.
TEST_F(ArenaTwoWavesProgramTest, TheNextRunLeavesTheThirdWaveByTapsForTheFinishScreenWithTheRecord) {
    const fs::path data = Data();
    const auto played = PlayTwoWaves();
    ASSERT_EQ(played.status, 0) << played.err;
    const int score = LastNumberAfter(ArenaStory(played.out + played.err), "(run ");
    ASSERT_GT(score, 0);
    const auto run = apptest::RunProgram(
        {"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1", "--frames", "1700",
         "--input", (fs::path(KESTRAVA_TEST_CONTENT) / "arena" / "leave_to_finish.txt").string()},
        scratch_ / "leave");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    const std::string story = ArenaStory(log);
    EXPECT_TRUE(InOrder(story, {"scene loaded: b1_mainmenu", "scene loaded: arena", "arena: wave 3 offers",
                                "arena: the run is left at wave 3 and counts as lost", "scene loaded: arena_finish",
                                "arena: the run ends lost at rank 2 with the score " + std::to_string(score) + "\n",
                                "scene loaded: b1_mainmenu"}));
    EXPECT_EQ(story.find("arena: wave 3 is fought"), std::string::npos);
    const auto prefs = nlohmann::json::parse(apptest::ReadAll(data / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("Arena.Record", -1), score) << "the run's score is the new record";
    EXPECT_EQ(prefs.value("Arena.GoldBonus", -1), 2 * 50) << "two waves won leave the next run 100 gold";
    EXPECT_FALSE(fs::exists(data / "Arena.dat")) << "the finished run is deleted";
}

}  // namespace
