// The record files: numbering, appending with the 40-line and open-time limits, reading, deleting and the
// folder's size bound.
#include "framework/telemetry/logs_stream.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "framework/telemetry/cvalue_json.h"

namespace VoTech::Telemetry {
namespace {

// The number of "<n>.log" (n a positive decimal integer); 0 for any other name.
int FileNumber(const std::string& name) {
    // A name that is nothing but the extension has no number, so the size must be strictly greater
    // than that of ".log".
    if (name.size() <= LogsStream::Extension.size() || !name.ends_with(LogsStream::Extension)) return 0;
    std::string_view digits(name.data(), name.size() - LogsStream::Extension.size());
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return 0;
    int value = 0;
    // from_chars stops at the first character that is not a digit, so the end must be checked too:
    // "12a.log" stops at the "a" and gives 0. A number too large for int comes back as an error
    // and also gives 0.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value <= 0) return 0;
    return value;
}

// The error-code overloads turn a folder that cannot be listed into an empty list instead of an
// exception. Directory order is unspecified, hence the sort; it is numeric, so 10 comes after 9.
std::vector<int> LogFileNumbers(const std::filesystem::path& folder) {
    std::vector<int> numbers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (int n = FileNumber(it->path().filename().string()); n > 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A file whose size cannot be read counts as 0 bytes.
std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

}  // namespace

LogsStream::LogsStream(std::filesystem::path directoryPath) : directoryPath_(std::move(directoryPath)) {
    std::error_code ec;
    std::filesystem::create_directories(directoryPath_, ec);
    std::vector<int> numbers = LogFileNumbers(directoryPath_);
    // Files 3, 4 and 7 give 3 to read and 8 to write, so lines are never appended to a file left
    // by an earlier run; such files all count as complete.
    if (!numbers.empty()) {
        currentReadFile_ = numbers.front();
        currentWriteFile_ = std::max(numbers.back(), 1) + 1;
    }
}

std::filesystem::path LogsStream::FilePath(int number) const {
    return directoryPath_ / (std::to_string(number) + std::string(Extension));
}

void LogsStream::SaveLogs(std::vector<std::string>& logs, double now, bool force) {
    std::lock_guard lock(mutex_);
    // Checked before the empty test, so that the open file's time runs out even when there is
    // nothing new to write.
    if (hasFileStartTime_ && now - fileStartTime_ > fileWaitTime_) NextWriteFileLocked();
    if (logs.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(directoryPath_, ec);
    // One pass for each file. With 30 lines in the open file and 100 new ones, the passes write
    // 10, 40, 40 and 10.
    while (!logs.empty()) {
        const std::filesystem::path file = FilePath(currentWriteFile_);
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (!out) throw std::runtime_error("cannot open " + file.string() + " for writing");
        std::size_t written = 0;
        while (countLog_ < kMaxLinesPerFile && written < logs.size()) {
            out << logs[written] << '\n';
            ++written;
            ++countLog_;
        }
        // Closing flushes the buffer, so a full disk may show only here. The lines leave `logs`
        // after this check, which is why a failed pass keeps its lines for the caller.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + file.string());
        logs.erase(logs.begin(), logs.begin() + static_cast<std::ptrdiff_t>(written));
        // A separate flag marks the start because 0 is a possible value of `now`.
        if (!hasFileStartTime_) {
            hasFileStartTime_ = true;
            fileStartTime_ = now;
        }
        // The wait counts from the file's first line: 5 seconds after one write, 15 after three,
        // and 60 from the twelfth on.
        fileWaitTime_ = std::min(fileWaitTime_ + SendDelay, SendMaxDelay);
        if (countLog_ >= kMaxLinesPerFile) NextWriteFileLocked();
    }
    // A file that has just filled up is already closed and its flag cleared, so forcing does not
    // skip a number.
    if (force && hasFileStartTime_) NextWriteFileLocked();
}

void LogsStream::CheckNextWriteFile(double now) {
    std::lock_guard lock(mutex_);
    if (hasFileStartTime_ && now - fileStartTime_ > fileWaitTime_) NextWriteFileLocked();
}

void LogsStream::NextWriteFile() {
    std::lock_guard lock(mutex_);
    NextWriteFileLocked();
}

// The caller holds mutex_, which is not recursive. Raising the number is what completes the
// previous file, as ReadLogs takes only numbers below currentWriteFile_.
void LogsStream::NextWriteFileLocked() {
    ++currentWriteFile_;
    countLog_ = 0;
    hasFileStartTime_ = false;
    fileStartTime_ = 0;
    fileWaitTime_ = 0;
}

int LogsStream::ReadLogs(std::vector<std::string>& list) {
    std::lock_guard lock(mutex_);
    // The read position stays on the file whose lines are returned, so calling again gives the
    // same file until it is deleted or passed over.
    while (currentReadFile_ < currentWriteFile_) {
        const std::filesystem::path file = FilePath(currentReadFile_);
        std::ifstream in(file, std::ios::binary);
        std::size_t before = list.size();
        if (in) {
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty()) list.push_back(std::move(line));
            }
            if (list.size() > before) return currentReadFile_;
            // Nothing to send in it: it goes, so that it cannot hold back the files after it.
            in.close();
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
        NextReadFileLocked();
    }
    return 0;
}

void LogsStream::DeleteLogs() {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // Removing a file that is already gone sets no error, so only a real failure throws, and then
    // the read position stays where it is.
    std::filesystem::remove(FilePath(currentReadFile_), ec);
    if (ec) throw std::runtime_error("cannot delete " + FilePath(currentReadFile_).string() + ": " + ec.message());
    NextReadFileLocked();
}

void LogsStream::DeleteLogs(int file) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::remove(FilePath(file), ec);
    if (ec) throw std::runtime_error("cannot delete " + FilePath(file).string() + ": " + ec.message());
    // Deleting another file than the current one leaves the read position alone.
    if (file == currentReadFile_) NextReadFileLocked();
}

void LogsStream::NextReadFile() {
    std::lock_guard lock(mutex_);
    NextReadFileLocked();
}

// The caller holds mutex_. Gaps in the numbering are skipped: from 3, with 4 to 6 missing and 8
// open, the position becomes 7. Started below the open file, it stops there at the latest.
void LogsStream::NextReadFileLocked() {
    do {
        ++currentReadFile_;
    } while (currentReadFile_ < currentWriteFile_ && !std::filesystem::exists(FilePath(currentReadFile_)));
}

// The open file counts towards the total but is never removed. With a bound of 100, complete files
// 1 and 2 of 60 and 50 bytes and an open one of 30, the total is 140; removing file 1 brings it to
// 80 and ends the loop. Were file 1 `keep`, file 2 would go instead, leaving 90.
std::vector<LogsStream::Removed> LogsStream::TrimTo(std::int64_t maxBytes, int keep) {
    std::vector<Removed> removed;
    if (maxBytes <= 0) return removed;
    std::lock_guard lock(mutex_);
    std::vector<int> numbers = LogFileNumbers(directoryPath_);
    std::uintmax_t total = 0;
    for (int n : numbers) total += SizeOf(FilePath(n));
    for (int n : numbers) {
        if (total <= static_cast<std::uintmax_t>(maxBytes)) break;
        if (n == keep || n >= currentWriteFile_) continue;
        const std::uintmax_t bytes = SizeOf(FilePath(n));
        std::error_code ec;
        // A file that could not be removed is neither subtracted nor reported; the loop tries the
        // next one.
        if (!std::filesystem::remove(FilePath(n), ec) || ec) continue;
        // The size is read a second time and may differ from the one summed, so the subtraction is
        // capped to keep the unsigned total from wrapping round.
        total -= std::min(total, bytes);
        removed.push_back({n, bytes});
    }
    // The file next in line for reading may be among those removed; the position then moves to the
    // next one that exists.
    if (!removed.empty() && !std::filesystem::exists(FilePath(currentReadFile_)) &&
        currentReadFile_ < currentWriteFile_)
        NextReadFileLocked();
    return removed;
}

void LogsStream::SaveLogsTest(const CValue& data) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(directoryPath_, ec);
    // The name does not end in ".log", so FileNumber gives 0 and this file is never sent or
    // trimmed.
    std::ofstream out(directoryPath_ / "test.txt", std::ios::binary | std::ios::app);
    auto text = [&](std::string_view key) { return data.At(key).ToString().value_or(""); };
    out << text("clientId") << '\t' << text("sessionId") << '\t' << text("progressId") << '\t'
        << CValueJson::ToJson(data.At("data")) << '\n';
    if (!out) throw std::runtime_error("cannot write the telemetry test file");
}

int LogsStream::currentWriteFile() const {
    std::lock_guard lock(mutex_);
    return currentWriteFile_;
}

int LogsStream::currentReadFile() const {
    std::lock_guard lock(mutex_);
    return currentReadFile_;
}

int LogsStream::countLog() const {
    std::lock_guard lock(mutex_);
    return countLog_;
}

}  // namespace VoTech::Telemetry
