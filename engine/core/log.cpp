#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool console = true;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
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
        if (s.console) std::fprintf(stderr, "[%s] %.*s\n", name, static_cast<int>(message.size()), message.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", name, static_cast<int>(message.size()), message.data());
            std::fflush(s.file);
        }
        listeners.reserve(s.listeners.size());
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
    return Connection([id] {
        auto& state = State();
        std::lock_guard unsubscribe(state.mutex);
        std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
    });
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file != nullptr;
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
