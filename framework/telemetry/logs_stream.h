// LogsStream: the numbered record files "<n>.log" of the telemetry folder. Records are appended to the
// newest file until it holds 40 lines or its time is up; a closed file is complete and waits, oldest first,
// to be sent and then deleted. Every operation takes the stream's lock, so work items on the thread pool and
// the main thread may call it in any order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/telemetry/cvalue.h"

namespace VoTech::Telemetry {

class LogsStream {
public:
    static constexpr std::string_view Extension = ".log";
    // Seconds a write adds to the time the open file may stay open after its first line, and their cap.
    static constexpr double SendDelay = 5;
    static constexpr double SendMaxDelay = 60;
    static constexpr int kMaxLinesPerFile = 40;

    // A complete file removed to keep the folder within its bound.
    struct Removed {
        int file = 0;
        std::uintmax_t bytes = 0;
    };

    // Reads the folder (created when missing): the lowest file number is the first to read, the highest plus
    // one the first to write; 1 and 1 without files.
    explicit LogsStream(std::filesystem::path directoryPath);

    // Appends the lines (removing from `logs` those written) to the open file and the files after it, at most
    // 40 lines each; `now` is the real time since start-up in seconds. With `force` the open file is closed
    // afterwards. Throws std::runtime_error when a file cannot be written; the lines not written stay.
    void SaveLogs(std::vector<std::string>& logs, double now, bool force);
    // Closes the open file when its time is up.
    void CheckNextWriteFile(double now);
    void NextWriteFile();

    // Appends the lines of the oldest complete file to `list` and gives its number; 0 when no file is
    // complete. A missing complete file is skipped; an empty one is deleted and skipped.
    int ReadLogs(std::vector<std::string>& list);
    // Deletes the oldest complete file (the one ReadLogs gave) and moves on to the next one there is.
    void DeleteLogs();
    // Deletes that complete file (the one a ReadLogs gave); the oldest file not yet sent moves on past it.
    void DeleteLogs(int file);
    void NextReadFile();

    // While the complete files take more than `maxBytes` together with the open one, removes the oldest
    // complete files, except `keep` (the file being sent, or 0). What was removed, oldest first.
    std::vector<Removed> TrimTo(std::int64_t maxBytes, int keep);

    // A line for people reading the folder: the record's "clientId", "sessionId" and "progressId" and its
    // compact "data", separated by tabs, appended to "test.txt".
    void SaveLogsTest(const CValue& data);

    int currentWriteFile() const;
    int currentReadFile() const;
    int countLog() const;
    const std::filesystem::path& directoryPath() const { return directoryPath_; }
    std::filesystem::path FilePath(int number) const;

private:
    void NextWriteFileLocked();
    void NextReadFileLocked();

    mutable std::mutex mutex_;
    const std::filesystem::path directoryPath_;
    int currentWriteFile_ = 1;
    int currentReadFile_ = 1;
    int countLog_ = 0;
    bool hasFileStartTime_ = false;
    double fileStartTime_ = 0;
    double fileWaitTime_ = 0;
};

}  // namespace VoTech::Telemetry
