// The summons mission run as a program and played by the computer player for both sides: a slot whose hero
// learnt five spells through the save tool opens the mission by name, the battle plays to its end window,
// and the run ends by itself with status 0; the same seed plays the same battle, the gravecallers of both
// sides raised the fallen and the shaman called its wolves. The save tool itself writes only spells of the
// book, and only into a slot that has a hero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class SummonsBattleProgramTest : public apptest::ScratchTest {
protected:
    // A data folder whose first slot holds a hero who has learnt five spells and has met the mission's kinds.
    std::string HeroWithSpells() {
        const fs::path data = scratch_ / "data";
        apptest::MakeSave(scratch_, data, [](Json& record) {
            record["progress"]["difficulty"] = 1;
            record["progress"]["encounteredCreatures"] =
                Json::array({"Denmother", "Gravecaller", "Digger", "Houndmaster", "Warden", "Alchemist", "Drummer",
                             "Shaman", "Wolf", "Bandit"});
        });
        // The hero learns her spells through the save tool, as the README tells a player to.
        EXPECT_EQ(
            HeroSpells({"--data-dir", data.string(), "FireArrow", "FireRain", "Inspiration", "StoneSkin", "Haste"}), 0);
        return data.string();
    }
    // Runs the save tool with these arguments; its exit status.
    int HeroSpells(const std::vector<std::string>& args) {
        std::string command = std::string("'") + KESTRAVA_HERO_SPELLS + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " > '" + (scratch_ / "tool.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SummonsBattleProgramTest, TheSaveToolGivesTheHeroTheSpellsNamedAndRefusesOthers) {
    const fs::path data(HeroWithSpells());
    std::string text;
    const Json record = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    EXPECT_EQ(record["player"]["spells"], Json::array({"FireArrow", "FireRain", "Inspiration", "StoneSkin", "Haste"}));
    EXPECT_EQ(record["progress"]["difficulty"], 1) << "the rest of the save is kept";
    // Fewer names empty the other slots.
    ASSERT_EQ(HeroSpells({"--data-dir", data.string(), "Curse", "Blessing"}), 0);
    EXPECT_EQ(apptest::DecryptSave(data / "0-Save.dat", text)["player"]["spells"],
              Json::array({"Curse", "Blessing", nullptr, nullptr, nullptr}));
    // An unknown spell, a path for a name, a name twice and a sixth spell are refused, and the save stays.
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--data-dir", data.string(), "Meteor"},
             {"--data-dir", data.string(), "../Spells/FireArrow"},
             {"--data-dir", data.string(), "Haste", "Haste"},
             {"--data-dir", data.string(), "FireArrow", "FireRain", "Inspiration", "StoneSkin", "Haste", "Curse"},
             {"FireArrow"}}) {
        SCOPED_TRACE(::testing::PrintToString(wrong));
        EXPECT_EQ(HeroSpells(wrong), 2) << apptest::ReadAll(scratch_ / "tool.txt");
    }
    EXPECT_EQ(apptest::DecryptSave(data / "0-Save.dat", text)["player"]["spells"],
              Json::array({"Curse", "Blessing", nullptr, nullptr, nullptr}));
    // A slot without a save has no hero to teach.
    EXPECT_EQ(HeroSpells({"--data-dir", data.string(), "--slot", "2", "Haste"}), 1);
    EXPECT_FALSE(fs::exists(data / "2-Save.dat"));
}

TEST_F(SummonsBattleProgramTest, TheComputerPlaysBothSidesToTheEndTheSameWayEachTime) {
    const std::string data = HeroWithSpells();
    std::vector<std::vector<std::string>> logs;
    std::string firstLog;
    for (const char* run : {"first", "second"}) {
        const fs::path copy = scratch_ / (std::string("data-") + run);
        fs::copy(data, copy, fs::copy_options::recursive);
        // The frame count only guards against a battle that never ends.
        const auto result =
            apptest::RunProgram({"--headless", "--autoplay", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir",
                                 copy.string(), "--seed", "3", "--scene", "b1_mission_summons", "--frames", "40000"},
                                scratch_ / run);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string log = result.out + result.err;
        EXPECT_NE(log.find("scene loaded: b1_mission_summons"), std::string::npos);
        EXPECT_NE(log.find("battle: armies placed, stacks per side: 7 7"), std::string::npos) << log;
        EXPECT_NE(log.find("autoplay: the battle is over; the run ends"), std::string::npos)
            << "the battle did not end";
        EXPECT_NE(log.find("ends with status 0"), std::string::npos);
        EXPECT_EQ(log.find(" error"), std::string::npos) << log;
        logs.push_back(apptest::BattleLogOf(log));
        if (firstLog.empty()) firstLog = log;
    }
    ASSERT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]) << "the same seed plays the same battle";
    // The computer used the abilities it has a way of weighing: each side's gravecallers raised the fallen,
    // and the shaman called its spirit wolves onto an infernal point.
    std::string all;
    for (const std::string& line : logs[0]) all += line + "\n";
    for (const char* use :
         {"(hero) acts SkeletonHardRaise", "(enemy) acts SkeletonHardRaise", "(enemy) acts OrcShamanSummon"})
        EXPECT_NE(all.find(use), std::string::npos) << use << "\n" << all;
    EXPECT_NE(all.find("battle: over in round"), std::string::npos);
}

}  // namespace
