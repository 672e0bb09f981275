// Ten waves from one seed: the same on every run (two processes, and the committed lines) and across a restart
// (each wave's stored run read back in a fresh process opens the same lobby); and a run left in the lobby at the
// fourth wave continues there with the same offers and enemies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "arena_fixture.h"
#include "arena_play.h"

extern char** environ;

namespace {

using namespace arenatest;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the wave program printed, or "exit N" when it failed.
std::string RunWaves(std::vector<std::string> args, const fs::path& out) {
    args.insert(args.begin(), KESTRAVA_ARENA_WAVES);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, KESTRAVA_ARENA_WAVES, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? ReadAll(out) : "exit " + std::to_string(status);
}

TEST(ArenaWaves, TenWavesFromOneSeedAreTheSameOnEveryRunAndAcrossARestart) {
    const fs::path scratch = fs::path(KESTRAVA_TEST_SCRATCH) / "ten-waves";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string played = RunWaves({(scratch / "first").string(), "play", "11", "10"}, scratch / "first.txt");
    const std::string again = RunWaves({(scratch / "second").string(), "play", "11", "10"}, scratch / "second.txt");
    const std::string readBack = RunWaves({(scratch / "first").string(), "read", "10"}, scratch / "read.txt");
    const fs::path committed = fs::path(KESTRAVA_TEST_CONTENT) / "ten-waves-seed-11.txt";
    EXPECT_EQ(played, ReadAll(committed))
        << "the lines differ from " << committed << "; this run's are in " << scratch / "first.txt";
    EXPECT_EQ(std::count(played.begin(), played.end(), '\n'), 10);
    EXPECT_EQ(again, played) << "a second run from the same seed";
    EXPECT_EQ(readBack, played) << "each wave read back in a fresh process";
}

class ArenaLobbyTest : public ArenaTest {};

TEST_F(ArenaLobbyTest, ARunLeftInTheLobbyAtTheFourthWaveContinuesThereWithTheSameOffersAndEnemies) {
    const arenaplay::Lobby lobby = arenaplay::CatalogueLobby();
    engine::TwisterRandom random(5);
    ArenaSession* run = ArenaSession::StartNew();
    arenaplay::Visit visit;
    for (int wave = 0; wave < 3; ++wave) {
        visit = arenaplay::ConfigureWave(*run, lobby, random);
        arenaplay::BuyEverything(*run, visit, lobby);
        ASSERT_FALSE(arenaplay::WinWave(*run));
    }
    visit = arenaplay::ConfigureWave(*run, lobby, random);
    ASSERT_EQ(visit.army, Kestrava::Arena::ArmyOutcome::Drawn);
    ASSERT_TRUE(run->Store());
    arenaplay::BuyEverything(*run, visit, lobby);  // bought, but not stored: the lobby keeps no purchase
    ArenaSession::Stop(false);                     // the main menu
    ASSERT_TRUE(HasRun());

    engine::TwisterRandom other(77);
    ArenaSession* resumed = ArenaSession::Continue();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->Wave(), 3);
    const arenaplay::Visit again = arenaplay::ConfigureWave(*resumed, lobby, other);
    EXPECT_EQ(again.army, Kestrava::Arena::ArmyOutcome::Restored);
    EXPECT_EQ(again.line, visit.line);
    EXPECT_EQ(again.shop, visit.shop) << "the same offers with their full stock";
}

}  // namespace
