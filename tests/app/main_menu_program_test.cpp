// The main menu as a player uses it over several runs of the program on one data folder, every tap from an
// --input script: a new game on the first slot, continuing it, deleting it after the question, a volume
// change in the settings, and the language switch, which the next run keeps. The Russian menu's picture is compared
// with the committed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/graphics/image.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadAll;
using apptest::RunProgram;

class MainMenuProgramTest : public apptest::ScratchTest {
protected:
    // One headless run of the game from its first scene with the script of that name; what it logged.
    std::string Run(const std::string& script, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"--headless",
                                      "--assets",
                                      KESTRAVA_ASSETS_DIR,
                                      "--data-dir",
                                      Data(),
                                      "--seed",
                                      "1",
                                      "--frames",
                                      "760",
                                      "--input",
                                      (fs::path(KESTRAVA_TEST_CONTENT) / "main_menu" / (script + ".txt")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const apptest::RunResult run = RunProgram(args, scratch_);
        EXPECT_EQ(run.status, 0) << script << ": " << run.err;
        return run.out + run.err;
    }
    std::string Data() const { return (scratch_ / "data").string(); }
    bool SlotStored() const { return fs::exists(fs::path(Data()) / "0-Save.dat"); }
    nlohmann::json Prefs() const {
        return nlohmann::json::parse(ReadAll(fs::path(Data()) / "prefs.json"), nullptr, false);
    }
};

TEST_F(MainMenuProgramTest, AGameStartedOnASlotIsContinuedAndThenDeletedAfterTheQuestion) {
    EXPECT_NE(Run("new_game").find("scene loaded: b1_comics_start"), std::string::npos);
    EXPECT_TRUE(SlotStored());
    // The next run's Play shows the slots, and the first one continues on the world map.
    EXPECT_NE(Run("continue").find("scene loaded: b1_worldmap"), std::string::npos);
    EXPECT_TRUE(SlotStored());
    const std::string deleting = Run("delete");
    EXPECT_EQ(deleting.find("scene loaded: b1_worldmap"), std::string::npos);
    EXPECT_FALSE(SlotStored());
}

TEST_F(MainMenuProgramTest, AVolumeChangedThroughTheMenusSettingsIsKeptForTheNextRun) {
    Run("volume");
    const nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.contains("MusicVolume")) << prefs.dump();
    EXPECT_NEAR(prefs["MusicVolume"].get<double>(), 0.7, 1e-6);
    EXPECT_FALSE(prefs.contains("SoundVolume") && prefs["SoundVolume"].get<double>() < 1);
}

TEST_F(MainMenuProgramTest, TheLanguageChosenInTheMenuRelabelsItAndIsKeptForTheNextRun) {
    const std::string switching = Run("russian");
    const auto first = switching.find("scene loaded: b1_mainmenu");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(switching.find("scene loaded: b1_mainmenu", first + 1), std::string::npos);  // reloaded in Russian
    EXPECT_EQ(Prefs().value("Language", ""), "ru");

    // A run without taps opens the menu in Russian; its picture is the committed one.
    const fs::path picture = scratch_ / "menu_ru.png";
    std::vector<std::string> args{"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir",    Data(), "--seed", "1",
                                  "--frames",   "700",      "--screenshot",      picture.string()};
    ASSERT_EQ(RunProgram(args, scratch_).status, 0);
    EXPECT_TRUE(apptest::SamePictureAsCommitted(picture, "menu_ru.png"));
}

}  // namespace
