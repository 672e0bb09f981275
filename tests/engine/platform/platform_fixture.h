// Shared test helpers: a fresh temporary folder per test and a log listener that keeps what was logged.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/web_address.h"

namespace platformtest {

// A new empty folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

private:
    std::filesystem::path path_;
};

// Records what it was asked to open instead of starting a browser.
class RecordingOpener final : public engine::UrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>* opened) : opened_(opened) {}

protected:
    bool OpenWebAddress(const std::string& address) override {
        opened_->push_back(address);
        return true;
    }

private:
    std::vector<std::string>* opened_;
};

// Keeps the log of one test and keeps it off the console.
class LogCapture {
public:
    LogCapture()
        : subscription_(engine::Log::Subscribe([this](engine::LogLevel level, std::string_view message) {
              std::lock_guard lock(mutex_);
              lines_.push_back(std::string(engine::LogLevelName(level)) + ": " + std::string(message));
          })) {
        engine::Log::SetConsole(false);
    }
    ~LogCapture() { engine::Log::SetConsole(true); }
    // Logging may come from worker threads.
    std::size_t Count(std::string_view part) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Has(std::string_view part) const { return Count(part) > 0; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::Connection subscription_;
};

inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platformtest
