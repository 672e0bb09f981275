// The record files: numbering from what the folder holds, the 40-line and open-time limits, reading and
// deleting oldest first, and the folder's size bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "framework/telemetry/logs_stream.h"
#include "tests/engine/platform/platform_fixture.h"

using platformtest::FilesIn;
using platformtest::TempFolder;
using VoTech::Telemetry::LogsStream;

namespace {

std::vector<std::string> Lines(int count, int first = 0) {
    std::vector<std::string> lines;
    // All of one length, so that files of 40 lines are of one size.
    for (int i = 0; i < count; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "record %04d", first + i);
        lines.emplace_back(line);
    }
    return lines;
}

void Touch(const std::filesystem::path& file, std::string_view content = "x\n") {
    std::ofstream(file, std::ios::binary) << content;
}

std::size_t LineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace

TEST(LogsStreamTest, NumberingStartsFromTheFilesPresent) {
    TempFolder empty;
    LogsStream fresh(empty.path() / "telemetry");
    EXPECT_EQ(fresh.currentReadFile(), 1);
    EXPECT_EQ(fresh.currentWriteFile(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(empty.path() / "telemetry"));

    TempFolder tmp;
    for (const char* name : {"3.log", "7.log", "0.log", "x.log", "-2.log", "5.txt", "config.json"}) Touch(tmp / name);
    LogsStream stream(tmp.path());
    EXPECT_EQ(stream.currentReadFile(), 3);
    EXPECT_EQ(stream.currentWriteFile(), 8);
}

TEST(LogsStreamTest, AHundredRecordsFillTwoFilesAndStartAThird) {
    TempFolder tmp;
    LogsStream stream(tmp.path());
    auto lines = Lines(100);
    stream.SaveLogs(lines, 0, false);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(LineCount(tmp / "1.log"), 40u);
    EXPECT_EQ(LineCount(tmp / "2.log"), 40u);
    EXPECT_EQ(LineCount(tmp / "3.log"), 20u);
    EXPECT_EQ(stream.currentWriteFile(), 3);
    EXPECT_EQ(stream.countLog(), 20);

    // The two full files are complete at once, oldest first; the open one is not.
    std::vector<std::string> read;
    EXPECT_EQ(stream.ReadLogs(read), 1);
    ASSERT_EQ(read.size(), 40u);
    EXPECT_EQ(read.front(), "record 0000");
    stream.DeleteLogs();
    read.clear();
    EXPECT_EQ(stream.ReadLogs(read), 2);
    EXPECT_EQ(read.front(), "record 0040");
    stream.DeleteLogs(2);
    read.clear();
    EXPECT_EQ(stream.ReadLogs(read), 0);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(FilesIn(tmp.path()), std::vector<std::string>{"3.log"});
}

TEST(LogsStreamTest, TheOpenFileClosesWhenItsTimeIsUp) {
    TempFolder tmp;
    LogsStream stream(tmp.path());
    auto one = Lines(1);
    stream.SaveLogs(one, 100, false);
    // One write gives it 5 seconds after its first line.
    stream.CheckNextWriteFile(105);
    EXPECT_EQ(stream.currentWriteFile(), 1);
    stream.CheckNextWriteFile(105.5);
    EXPECT_EQ(stream.currentWriteFile(), 2);

    // Each further write adds 5 seconds, up to 60.
    for (int i = 0; i < 3; ++i) {
        auto line = Lines(1, i);
        stream.SaveLogs(line, 200 + i, false);
    }
    stream.CheckNextWriteFile(215);
    EXPECT_EQ(stream.currentWriteFile(), 2);
    stream.CheckNextWriteFile(215.5);
    EXPECT_EQ(stream.currentWriteFile(), 3);

    for (int i = 0; i < 20; ++i) {
        auto line = Lines(1, i);
        stream.SaveLogs(line, 300, false);
    }
    stream.CheckNextWriteFile(360);
    EXPECT_EQ(stream.currentWriteFile(), 3);
    // A write that comes after the time is up closes the file before writing: the line starts the next one.
    auto late = Lines(1, 99);
    stream.SaveLogs(late, 360.5, false);
    EXPECT_EQ(stream.currentWriteFile(), 4);
    EXPECT_EQ(LineCount(tmp / "3.log"), 20u);
    EXPECT_EQ(LineCount(tmp / "4.log"), 1u);
}

TEST(LogsStreamTest, ForcingClosesTheFileButNothingToWriteClosesNothing) {
    TempFolder tmp;
    LogsStream stream(tmp.path());
    std::vector<std::string> none;
    stream.SaveLogs(none, 0, true);
    EXPECT_EQ(stream.currentWriteFile(), 1);
    auto lines = Lines(3);
    stream.SaveLogs(lines, 0, true);
    EXPECT_EQ(stream.currentWriteFile(), 2);
    std::vector<std::string> read;
    EXPECT_EQ(stream.ReadLogs(read), 1);
    EXPECT_EQ(read.size(), 3u);
}

TEST(LogsStreamTest, MissingAndEmptyFilesDoNotHoldBackTheRest) {
    TempFolder tmp;
    Touch(tmp / "2.log", "");
    Touch(tmp / "4.log", "{\"n\":4}\n");
    Touch(tmp / "5.log", "{\"n\":5}\n");
    LogsStream stream(tmp.path());
    ASSERT_EQ(stream.currentReadFile(), 2);
    std::vector<std::string> read;
    EXPECT_EQ(stream.ReadLogs(read), 4);
    EXPECT_EQ(read, std::vector<std::string>{"{\"n\":4}"});
    EXPECT_FALSE(std::filesystem::exists(tmp / "2.log"));
    // File 3 never existed: deleting 4 moves straight on to 5.
    stream.DeleteLogs();
    EXPECT_EQ(stream.currentReadFile(), 5);
}

TEST(LogsStreamTest, TheBoundRemovesTheOldestCompleteFilesButNotTheOneBeingSent) {
    TempFolder tmp;
    LogsStream stream(tmp.path());
    for (int file = 0; file < 5; ++file) {
        auto lines = Lines(40, file * 40);
        stream.SaveLogs(lines, 0, false);
    }
    auto open = Lines(5, 1000);
    stream.SaveLogs(open, 0, false);
    const auto fileBytes = std::filesystem::file_size(tmp / "1.log");
    const auto openBytes = std::filesystem::file_size(tmp / "6.log");

    std::vector<std::string> sending;
    ASSERT_EQ(stream.ReadLogs(sending), 1);
    // Room for three full files and the open one: two must go, and file 1 is with the sender.
    auto removed = stream.TrimTo(static_cast<std::int64_t>(3 * fileBytes + openBytes), 1);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].file, 2);
    EXPECT_EQ(removed[1].file, 3);
    EXPECT_EQ(removed[0].bytes, fileBytes);
    EXPECT_EQ(FilesIn(tmp.path()), (std::vector<std::string>{"1.log", "4.log", "5.log", "6.log"}));

    // Within the bound nothing goes; without a bound nothing goes either.
    EXPECT_TRUE(stream.TrimTo(static_cast<std::int64_t>(3 * fileBytes + openBytes), 1).empty());
    EXPECT_TRUE(stream.TrimTo(0, 0).empty());

    // Once file 1 is delivered, reading goes on at 4.
    stream.DeleteLogs(1);
    EXPECT_EQ(stream.currentReadFile(), 4);
    // The open file is never removed, even when it alone is over the bound.
    EXPECT_EQ(stream.TrimTo(1, 0).size(), 2u);
    EXPECT_EQ(FilesIn(tmp.path()), std::vector<std::string>{"6.log"});
    std::vector<std::string> read;
    EXPECT_EQ(stream.ReadLogs(read), 0);
}

TEST(LogsStreamTest, AFolderThatCannotBeWrittenFailsTheWriteAndKeepsTheLines) {
    TempFolder tmp;
    LogsStream stream(tmp / "blocked");
    // A folder where the file should be: it cannot be opened for appending.
    std::filesystem::create_directories(tmp / "blocked" / "1.log");
    auto lines = Lines(3);
    EXPECT_THROW(stream.SaveLogs(lines, 0, false), std::runtime_error);
    EXPECT_EQ(lines.size(), 3u);
}
