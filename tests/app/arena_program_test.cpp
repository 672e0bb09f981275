// The main menu's Arena button as a player uses it, every tap from an --input script: while the arena is
// closed it only says so; once the first chapter's boss has opened it (the preference the story writes), it
// leads into the lobby, where a purchase and Leave at the first wave keep the run stored, and the next run of
// the program finds the same wave's shop again with the stored gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadAll;
using apptest::RunProgram;

class ArenaProgramTest : public apptest::ScratchTest {
protected:
    // One headless run of the game from its first scene with the arena's script of that name; what it logged.
    std::string Run(const std::string& script, int frames) {
        const std::vector<std::string> args{"--headless",
                                            "--assets",
                                            KESTRAVA_ASSETS_DIR,
                                            "--data-dir",
                                            Data(),
                                            "--seed",
                                            "1",
                                            "--frames",
                                            std::to_string(frames),
                                            "--input",
                                            (fs::path(KESTRAVA_TEST_CONTENT) / "arena" / (script + ".txt")).string()};
        const apptest::RunResult run = RunProgram(args, scratch_);
        EXPECT_EQ(run.status, 0) << script << ": " << run.err;
        return run.out + run.err;
    }
    std::string Data() const { return (scratch_ / "data").string(); }
    void OpenArena() const {
        fs::create_directories(Data());
        std::ofstream(fs::path(Data()) / "prefs.json") << R"({"Arena.IsAvailable": 1})";
    }
    bool RunStored() const { return fs::exists(fs::path(Data()) / "Arena.dat"); }
    // The line the lobby logs with the wave's offers and enemies.
    static std::string WaveLine(const std::string& log) {
        const auto at = log.find("arena: wave 1 offers");
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    }
};

TEST_F(ArenaProgramTest, TheArenaButtonOfAClosedArenaLeadsNowhere) {
    const std::string log = Run("closed", 760);
    EXPECT_NE(log.find("scene loaded: b1_mainmenu"), std::string::npos);
    EXPECT_EQ(log.find("scene loaded: arena"), std::string::npos);
    EXPECT_FALSE(RunStored());
}

TEST_F(ArenaProgramTest, AnOpenArenasButtonLeadsIntoTheLobbyWhoseFirstWaveIsKeptForTheNextRun) {
    OpenArena();
    const std::string first = Run("first_wave", 1200);
    const auto lobby = first.find("scene loaded: arena");
    ASSERT_NE(lobby, std::string::npos) << first;
    const std::string wave = WaveLine(first);
    ASSERT_FALSE(wave.empty()) << first;
    EXPECT_NE(first.find("arena shop: ", lobby), std::string::npos) << "the first card was bought";
    EXPECT_NE(first.find("scene loaded: b1_mainmenu", lobby), std::string::npos)
        << "Leave at the first wave goes to the menu";
    EXPECT_EQ(first.find("scene loaded: arena_finish"), std::string::npos);
    EXPECT_TRUE(RunStored());

    const std::string again = Run("again", 900);
    ASSERT_NE(again.find("scene loaded: arena"), std::string::npos) << again;
    EXPECT_EQ(WaveLine(again), wave) << "the same shop and enemies, the stock full again";
}

}  // namespace
