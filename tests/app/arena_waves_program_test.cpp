// An arena run played unattended as a program: from the lobby, the computer player fights every wave and a
// simple buyer spends the gold in the lobby (--autoplay), headless and with a seed, through all ten waves to the
// finish screen of a won run. Two runs of one seed in fresh data folders, played side by side, win the same
// waves, reach the finish screen with the same record and fight the same battles, decision for decision.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;

// A seed whose run the autoplay's buyer and computer player carry through all ten waves.
constexpr std::uint32_t TenWaveSeed = 11;

class ArenaWavesProgramTest : public apptest::ScratchTest {
protected:
    struct Played {
        apptest::RunResult run;
        std::string log;
        std::vector<std::string> battles;
        nlohmann::json prefs;
    };
    // One unattended run of the arena from its lobby in a fresh data folder.
    static Played Play(const fs::path& scratch, std::uint32_t seed) {
        const fs::path data = scratch / "data";
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"Arena.IsAvailable": 1})";
        Played played;
        // The frame count only guards against a run that never ends.
        played.run = apptest::RunProgram(
            {"--headless", "--autoplay", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed",
             std::to_string(seed), "--scene", "arena", "--frames", "300000"},
            scratch);
        played.log = played.run.out + played.run.err;
        played.battles = apptest::BattleLogOf(played.log);
        played.prefs = nlohmann::json::parse(apptest::ReadAll(data / "prefs.json"), nullptr, false);
        return played;
    }
    static int Count(const std::string& log, const std::string& part) {
        int n = 0;
        for (auto at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    }
    static std::string Tail(const std::string& log) { return log.substr(log.size() > 4000 ? log.size() - 4000 : 0); }
};

TEST_F(ArenaWavesProgramTest, AnAutoplayedRunWinsAllTenWavesAndReachesTheFinishScreenTheSameWayEachTime) {
    // Side by side: each run is a process of its own with a data folder of its own.
    auto second = std::async(std::launch::async, [this] { return Play(scratch_ / "second", TenWaveSeed); });
    const Played first = Play(scratch_ / "first", TenWaveSeed);
    const Played again = second.get();
    for (const Played* played : {&first, &again}) {
        const std::string& log = played->log;
        EXPECT_EQ(played->run.status, 0) << played->run.err;
        EXPECT_EQ(log.find("[error]"), std::string::npos)
            << log.substr(log.find("[error]") == std::string::npos ? 0 : log.find("[error]"), 400);
        for (int wave = 1; wave <= 10; ++wave) {
            const std::string w = std::to_string(wave);
            EXPECT_EQ(Count(log, "autoplay: the arena's wave " + w + " starts"), 1) << w << "\n" << Tail(log);
            EXPECT_EQ(Count(log, "arena: wave " + w + " won, "), 1) << w << "\n" << Tail(log);
        }
        EXPECT_EQ(Count(log, " lost, score "), 0) << "no wave is lost";
        EXPECT_NE(log.find("next arena_finish"), std::string::npos) << "the tenth wave leads to the finish screen";
        EXPECT_NE(log.find("scene loaded: arena_finish"), std::string::npos);
        EXPECT_NE(log.find("arena: the run ends won at rank 10 with the score "), std::string::npos) << Tail(log);
        EXPECT_NE(log.find("autoplay: the arena run is over; the run ends"), std::string::npos) << Tail(log);
    }
    ASSERT_FALSE(first.battles.empty());
    EXPECT_EQ(Count(first.log, "battle: over in round"), 10) << "ten battles";
    EXPECT_EQ(first.battles, again.battles) << "the same seed fights the same battles";
    ASSERT_TRUE(first.prefs.is_object());
    ASSERT_TRUE(again.prefs.is_object());
    const int record = first.prefs.value("Arena.Record", 0);
    EXPECT_GT(record, 0) << "the run's score is the record";
    EXPECT_NE(first.log.find("the run ends won at rank 10 with the score " + std::to_string(record)),
              std::string::npos);
    EXPECT_EQ(again.prefs.value("Arena.Record", -1), record);
    EXPECT_EQ(first.prefs.value("Arena.GoldBonus", -1), 10 * 50) << "a won run leaves the next one the full bonus";
    EXPECT_EQ(again.prefs.value("Arena.GoldBonus", -1), 10 * 50);
}

}  // namespace
