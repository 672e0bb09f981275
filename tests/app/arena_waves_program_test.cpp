// An arena run played unattended as a program: from the lobby, the computer player fights every wave and a
// simple buyer spends the gold in the lobby (--autoplay), from the first wave to the finish screen after the
// wave it loses (it does not win all ten yet), headless and with a seed. Two runs of one seed in fresh data
// folders reach the finish screen with the same record and fight the same battles, decision for decision.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;

class ArenaWavesProgramTest : public apptest::ScratchTest {
protected:
    struct Played {
        std::string log;
        std::vector<std::string> battles;
        nlohmann::json prefs;
    };
    // One unattended run of the arena from its lobby in a fresh data folder.
    Played Play(const std::string& name, std::uint32_t seed) {
        const fs::path data = scratch_ / ("data-" + name);
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"Arena.IsAvailable": 1})";
        // The frame count only guards against a run that never ends.
        const auto run = apptest::RunProgram(
            {"--headless", "--autoplay", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed",
             std::to_string(seed), "--scene", "arena", "--frames", "200000"},
            scratch_ / name);
        EXPECT_EQ(run.status, 0) << run.err;
        Played played{run.out + run.err, {}, {}};
        played.battles = apptest::BattleLogOf(played.log);
        played.prefs = nlohmann::json::parse(apptest::ReadAll(data / "prefs.json"), nullptr, false);
        return played;
    }
    static int Count(const std::string& log, const std::string& part) {
        int n = 0;
        for (auto at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(ArenaWavesProgramTest, AnAutoplayedRunReachesTheFinishScreenTheSameWayEachTime) {
    const Played first = Play("first", 11);
    const Played second = Play("second", 11);
    for (const Played* played : {&first, &second}) {
        const std::string& log = played->log;
        EXPECT_NE(log.find("autoplay: the arena run is over; the run ends"), std::string::npos)
            << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
        EXPECT_NE(log.find("scene loaded: arena_finish"), std::string::npos);
        EXPECT_EQ(log.find("[error]"), std::string::npos)
            << log.substr(log.find("[error]") == std::string::npos ? 0 : log.find("[error]"), 400);
        EXPECT_GE(Count(log, "arena: wave "), 1);
        EXPECT_GE(Count(log, "autoplay: the arena's wave "), 2) << "the run fights more than its first wave";
    }
    ASSERT_FALSE(first.battles.empty());
    EXPECT_EQ(first.battles, second.battles) << "the same seed fights the same battles";
    ASSERT_TRUE(first.prefs.is_object());
    EXPECT_GT(first.prefs.value("Arena.Record", 0), 0) << "the run's score is the record";
    EXPECT_EQ(first.prefs.value("Arena.Record", -1), second.prefs.value("Arena.Record", -2));
    EXPECT_EQ(first.prefs.value("Arena.GoldBonus", -1), second.prefs.value("Arena.GoldBonus", -2));
}

}  // namespace
