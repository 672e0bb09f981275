// The engine's log: information, warnings, errors and exceptions, to standard error, a file and listeners.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view message)>;

    // Removes its listener when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(std::uint64_t id) : id_(id) {}
        Subscription(Subscription&& o) noexcept : id_(o.id_) { o.id_ = 0; }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset();

    private:
        std::uint64_t id_ = 0;
    };

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view message);

    // Listeners are called on the thread that logs, after the message is written.
    [[nodiscard]] static Subscription Subscribe(Listener listener);

    // Also write every message to this file (appending). An empty path stops the file.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Standard error output can be silenced (tests that expect errors keep the output readable).
    static void SetConsole(bool enabled);
    static bool console();
};

}  // namespace engine
