// The first campaign's main story, played unattended from a new game to the closing comics: Play and Normal
// on an empty slot by tests/input/campaign-new-game.txt, then --autoplay with seed 1 takes the player's part
// (the map's walk to each node the story opens, the windows, the shops, the army, the level-ups, and the
// computer player in every battle; the side battles and the dens are left alone). Every battle of the three
// chapters is won, the final battle's victory leads to the closing comics and back to the main menu, and the
// game service, the preferences and the save hold what the ending gives: the bosses' achievements and the one
// of the difficulty played, the book completed, the chapters to open, and the arena open. The run's figures
// (battles, frames, dialogue lines, the hero's moves) are printed: the README's length of the campaign comes
// from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::size_t Count(const std::string& log, const std::string& mark) {
    std::size_t n = 0;
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + mark.size())) ++n;
    return n;
}

// The missions loaded, in order.
std::vector<std::string> Missions(const std::string& log) {
    std::vector<std::string> missions;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("scene loaded: b1_mission");
        if (at != std::string::npos) missions.push_back(line.substr(at + 14));
    }
    return missions;
}

class CampaignPlaythrough : public apptest::ScratchTest {};

TEST_F(CampaignPlaythrough, ANewGamePlayedUnattendedWinsEveryBattleToTheClosingComicsAndTheEndingIsKept) {
    const fs::path data = scratch_ / "data";
    const auto started = std::chrono::steady_clock::now();
    // The frame count only guards against a campaign that never ends.
    const auto run = apptest::RunProgram(
        {"--headless", "--autoplay", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1",
         "--frames", "2000000", "--input", std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/campaign-new-game.txt"},
        scratch_);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string log = run.out + run.err;
    std::ofstream(scratch_ / "campaign.log") << log;
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    EXPECT_NE(log.find("autoplay: the campaign is over; the run ends"), std::string::npos)
        << "the campaign did not end; the run's log is " << (scratch_ / "campaign.log");
    EXPECT_EQ(log.find("nowhere to go"), std::string::npos);
    EXPECT_EQ(log.find("[error]"), std::string::npos)
        << log.substr(log.find("[error]") == std::string::npos ? 0 : log.find("[error]"), 400);

    // Every battle won: the three chapters' main roads to the final battle, then the closing comics.
    const std::vector<std::string> missions = Missions(log);
    const std::size_t won = Count(log, ", the player won"), lost = Count(log, " was lost");
    EXPECT_EQ(lost, 0u) << "battles lost; the run's log is " << (scratch_ / "campaign.log");
    EXPECT_EQ(won, missions.size());
    EXPECT_EQ(Count(log, " was won"), missions.size() - 1) << "every victory but the last settled on the map";
    ASSERT_FALSE(missions.empty());
    EXPECT_EQ(missions.back(), "b1_mission3_9") << "the final battle comes last";
    for (const char* boss : {"b1_mission_boss", "b1_mission2_7", "b1_mission3_9"})
        EXPECT_NE(std::find(missions.begin(), missions.end(), boss), missions.end()) << boss;
    const auto ending = log.find("scene loaded: b1_mission3_9");
    EXPECT_NE(log.find("scene loaded: b1_comics_end", ending == std::string::npos ? 0 : ending), std::string::npos);
    EXPECT_NE(log.find("scene loaded: b1_mainmenu", log.find("scene loaded: b1_comics_end")), std::string::npos)
        << "and back to the menu";
    for (const char* way : {"map: 7 fires Crossroads", "map: 10 fires SecondChapter", "map: 2_library fires FirstMagic",
                            "map: 3_camp fires ArbalesterJoin", "map: 30_10_3 fires Pass"})
        EXPECT_NE(log.find(way), std::string::npos) << way;

    // The game service holds the bosses' achievements and the one of the normal difficulty, not the hardest's.
    std::ifstream service(data / "game-service.json");
    const Json achievements = Json::parse(service, nullptr, false)["achievements"];
    ASSERT_TRUE(achievements.is_array());
    const std::set<std::string> got(achievements.begin(), achievements.end());
    for (const char* id : {"KESTRAVA0000000001" /* first_follower */, "KESTRAVA0000000004" /* fromm_dead */,
                           "KESTRAVA0000000005" /* arakin_dead */, "KESTRAVA0000000006" /* sigurd_dead */,
                           "KESTRAVA0000000007" /* champion */})
        EXPECT_TRUE(got.count(id)) << id << " in " << achievements.dump();
    EXPECT_FALSE(got.count("KESTRAVA0000000008" /* legend */)) << "played on the normal difficulty";

    // The book completed, the chapters to open and the arena open, in the preferences.
    const Json prefs = Json::parse(apptest::ReadAll(data / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("HasCompletedGame", 0), 1) << prefs.dump();
    EXPECT_EQ(prefs.value("shouldOpenChapters", 0), 1) << prefs.dump();
    EXPECT_EQ(prefs.value("Arena.IsAvailable", 0), 1) << prefs.dump();

    std::string text;
    const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    EXPECT_EQ(record["worldMap"]["nodes"]["7"]["events"]["Battle"]["enabled"], false)
        << "the fort is taken, so the arena opens";

    // The figures the README's length of the campaign comes from.
    const auto summary = log.find("autoplay: the campaign is over");
    std::printf("campaign: %zu battles won, %zu lost; %zu moves of the hero's stacks; %s; played in %.0f s\n", won,
                lost, Count(log, "(hero) "),
                summary == std::string::npos ? "" : log.substr(summary, log.find('\n', summary) - summary).c_str(),
                seconds);
}

}  // namespace
