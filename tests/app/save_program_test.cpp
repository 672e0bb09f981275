// The program keeps a campaign save across runs: a run that creates slot 1 and stores it leaves "1-Save.dat"
// in the data folder, encrypted with the default save key, holding a byte-order mark and the campaign record;
// a second run reads it back and stores it again unchanged but for the time it was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using apptest::DecryptSave;
using Json = nlohmann::ordered_json;

TEST(SaveProgramTest, ASlotStoredInOneRunIsReadBackEqualInTheNext) {
    const fs::path scratch = fs::path(KESTRAVA_TEST_SCRATCH) / "SaveProgramTest";
    fs::remove_all(scratch);
    const fs::path data = scratch / "data";
    const std::vector<std::string> args{"--headless",
                                        "--assets",
                                        KESTRAVA_TEST_CONTENT,
                                        "--data-dir",
                                        data.string(),
                                        "--scene",
                                        "save_slot",
                                        "--frames",
                                        "3",
                                        "--seed",
                                        "5"};

    const auto first = apptest::RunProgram(args, scratch, KESTRAVA_EXAMPLES_PROGRAM);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("save slot 1: new game stored"), std::string::npos) << first.err;
    const fs::path file = data / "1-Save.dat";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(data / "0-Save.dat"));
    std::string text;
    Json record = DecryptSave(file, text);
    ASSERT_TRUE(record.is_object()) << text;
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"player", "progress", "variables", "worldMap"}));
    EXPECT_EQ(record["player"]["level"], 1);
    EXPECT_EQ(record["progress"]["difficulty"], 2);

    const auto second = apptest::RunProgram(args, scratch, KESTRAVA_EXAMPLES_PROGRAM);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("save slot 1: read and stored again (level 1)"), std::string::npos) << second.err;
    std::string againText;
    Json again = DecryptSave(file, againText);
    ASSERT_TRUE(again.is_object()) << againText;
    EXPECT_TRUE(again["player"].contains("dateSaved"));
    record["player"].erase("dateSaved");
    again["player"].erase("dateSaved");
    EXPECT_EQ(again, record);
}

}  // namespace
