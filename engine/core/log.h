// The engine's log: information, warnings, errors and exceptions, to standard error, a file and listeners.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/connection.h"

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view message)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view message);

    // Listeners are called on the thread that logs, after the message is written, until their connection ends.
    [[nodiscard]] static Connection Subscribe(Listener listener);

    // Also write every message to this file, appending, each line with its local time. The file is kept
    // bounded: once it holds maxBytes it becomes `<path>.1` (replacing an older one) and a new file starts.
    // An empty path stops the file.
    static bool OpenFile(const std::string& path, std::uintmax_t maxBytes = kDefaultFileLimit);
    static constexpr std::uintmax_t kDefaultFileLimit = 2u << 20;
    static void CloseFile();
    // Standard error output can be silenced (tests that expect errors keep the output readable).
    static void SetConsole(bool enabled);
    static bool console();
};

}  // namespace engine
