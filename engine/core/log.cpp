/*
 * Turns each message into one line for standard error and the open file, then hands the raw text
 * to the listeners. The level helpers all end in Write, which does its output under the one mutex
 * of a shared state and calls listeners only after releasing it. The file's size is counted in
 * memory as lines are written, so the limit is checked without asking the file system for each
 * message.
 */
#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    std::uintmax_t limit = Log::kDefaultFileLimit;
    std::uintmax_t written = 0;  // bytes in the file
    bool console = true;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

// "2026-12-27 01:02:03.456", local time.
std::string TimeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    // strftime returns 19 here, without the terminator, so the milliseconds start on top of it:
    // "2026-12-27 01:02:03" and then ".456".
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(millis));
    return text;
}

// Opens the state's path for appending; a file already at its limit is first kept as `<path>.1`.
void OpenCurrent(LogState& s) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error_code a missing file is reported in ec instead of thrown; it counts as 0 bytes
    // and fopen creates it.
    std::uintmax_t size = fs::file_size(s.path, ec);
    if (!ec && size >= s.limit) {
        fs::rename(s.path, s.path + ".1", ec);
        size = ec ? size : 0;
    }
    s.written = ec ? 0 : size;
    s.file = std::fopen(s.path.c_str(), "a");
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const char* name = LogLevelName(level);
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        if (s.console) std::fprintf(stderr, "[%s] %.*s\n", name, static_cast<int>(message.size()), message.data());
        // Checked before writing, so a line is never split: with a limit of 100 and 90 bytes
        // written, a 30-byte line brings the file to 120, and the next message closes it and
        // reopens through OpenCurrent.
        if (s.file && s.written >= s.limit) {
            std::fclose(s.file);
            OpenCurrent(s);
        }
        if (s.file) {
            int n = std::fprintf(s.file, "%s [%s] %.*s\n", TimeStamp().c_str(), name, static_cast<int>(message.size()),
                                 message.data());
            if (n > 0) s.written += static_cast<std::uintmax_t>(n);
            // Flushed per line, so the last messages before a crash are not left in the stdio
            // buffer.
            std::fflush(s.file);
        }
        listeners.reserve(s.listeners.size());
        // These are copies, so a listener removed while the loop below runs still gets this
        // message.
        for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
    }
    // Outside the lock: a listener may log or unsubscribe.
    for (auto& listener : listeners) listener(level, message);
}

Connection Log::Subscribe(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::uint64_t id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    // Holds only the id, not a position, because other entries shift when one is erased.
    return Connection([id] {
        auto& state = State();
        std::lock_guard unsubscribe(state.mutex);
        std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
    });
}

bool Log::OpenFile(const std::string& path, std::uintmax_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path = path;
    s.limit = maxBytes > 0 ? maxBytes : kDefaultFileLimit;
    if (path.empty()) return true;
    OpenCurrent(s);
    return s.file != nullptr;
}

void Log::CloseFile() { OpenFile(""); }

void Log::SetConsole(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

bool Log::console() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.console;
}

}  // namespace engine
