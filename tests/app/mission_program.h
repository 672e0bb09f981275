// What the program tests of battles share: a slot's save made by the program and changed by the test, the
// lines of a run's log that tell the battle's story, the story held against a committed one, and the battle log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/program_runner.h"

namespace apptest {

// The record of a fresh first slot as the program writes it, changed by `change`, written as the save of the
// first slot in `data`; the record as written. The program's own run works in `scratch`/made.
inline nlohmann::ordered_json MakeSave(const std::filesystem::path& scratch, const std::filesystem::path& data,
                                       const std::function<void(nlohmann::ordered_json&)>& change) {
    const std::filesystem::path made = scratch / "made";
    const auto run = RunProgram({"--headless", "--assets", KESTRAVA_TEST_CONTENT, "--data-dir", made.string(),
                                 "--scene", "save_slot", "--frames", "3", "--seed", "5"},
                                scratch, KESTRAVA_EXAMPLES_PROGRAM);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string text;
    nlohmann::ordered_json record = DecryptSave(made / "1-Save.dat", text);
    EXPECT_TRUE(record.is_object()) << text;
    if (!record.is_object()) return record;
    change(record);
    WriteSave(data / "0-Save.dat", record);
    return record;
}

// The lines of the log that begin with one of `marks`, from the mark on (without the times).
inline std::string LinesMarked(const std::string& log, std::initializer_list<const char*> marks) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        for (const char* mark : marks)
            if (const auto at = line.find(mark); at != std::string::npos) {
                out += line.substr(at) + "\n";
                break;
            }
    }
    return out;
}

// The lines of the log that tell the battle's story: the scenes loaded, what the battle reported and every
// decision it carried out, without the times.
inline std::string BattleStory(const std::string& log) {
    return LinesMarked(log, {"scene loaded: ", "battle: ", "battle log: "});
}

// The battle's story with what the map reported between the battles (where the hero stands, the events that
// fire and how the battles' results are settled).
inline std::string CampaignStory(const std::string& log) {
    return LinesMarked(log, {"scene loaded: ", "battle: ", "battle log: ", "map: "});
}

// The battle log of a run: its "battle log: " lines and the line that ends the battle, without what the log
// puts before them.
inline std::vector<std::string> BattleLogOf(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        for (const char* mark : {"battle log: ", "battle: over in round"})
            if (const auto at = line.find(mark); at != std::string::npos) lines.push_back(line.substr(at));
    return lines;
}

// Whether the story equals the committed one of this name in the test content's expected/ folder; on a
// mismatch this run's story is written under that name in `scratch`, and the message names both files.
inline ::testing::AssertionResult SameStoryAsCommitted(const std::string& story, const std::string& name,
                                                       const std::filesystem::path& scratch) {
    const std::filesystem::path expected = std::filesystem::path(KESTRAVA_TEST_CONTENT) / "expected" / name;
    if (story == ReadAll(expected)) return ::testing::AssertionSuccess();
    const std::filesystem::path actual = scratch / name;
    std::ofstream(actual) << story;
    return ::testing::AssertionFailure() << "the battle's story differs from " << expected << "; this run's is "
                                         << actual << "\n"
                                         << story;
}

}  // namespace apptest
