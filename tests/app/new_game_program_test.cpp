// A new game from a fresh data folder, played by the committed script tests/input/new-game.txt as the README
// gives it: the start-up screens, the main menu's Play and Normal on the empty first slot, the opening comics
// tapped through, the world map's stand-in, back to the main menu, and Exit. The run ends by itself with
// status 0 and leaves the first slot's save, which reads back as a new hero at the chosen difficulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;

TEST(NewGameProgramTest, TheScriptedNewGameRunsFromTheMenuThroughTheComicsToTheMapAndLeavesAReadableSave) {
    const fs::path scratch = fs::path(KESTRAVA_TEST_SCRATCH) / "NewGameProgramTest";
    fs::remove_all(scratch);
    const fs::path data = scratch / "data";
    const apptest::RunResult run =
        apptest::RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--input",
                             (fs::path(KESTRAVA_SOURCE_DIR) / "tests/input/new-game.txt").string()},
                            scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> scenes;
    for (std::size_t at = run.err.find("scene loaded: "); at != std::string::npos; at = run.err.find("scene loaded: ", at + 1))
        scenes.push_back(run.err.substr(at + 14, run.err.find('\n', at) - at - 14));
    EXPECT_EQ(scenes, (std::vector<std::string>{"startup", "init_graphics", "splash", "autosave", "book", "loader",
                                                "b1_mainmenu", "b1_comics_start", "b1_worldmap", "b1_mainmenu"}));
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;

    std::string text;
    const nlohmann::ordered_json record = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(record.is_object()) << text;
    EXPECT_EQ(record["player"]["level"], 1);
    EXPECT_EQ(record["player"]["gold"], 0);
    EXPECT_EQ(record["progress"]["difficulty"], 1);
    EXPECT_FALSE(fs::exists(data / "1-Save.dat"));
    EXPECT_FALSE(fs::exists(data / "2-Save.dat"));
}

}  // namespace
