// A telemetry service in a fresh engine: the files folder in a temporary folder, preferences in memory, a
// fixed universal time, and a statistics endpoint on 127.0.0.1 whose answer each test chooses.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "framework/telemetry/sending_manager.h"
#include "framework/telemetry/telemetry_manager.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/platform_fixture.h"

namespace telemetrytest {

using Server = platformtest::LoopbackServer;

// The endpoint's answer, switchable while the service runs (the server answers on its own thread).
class Endpoint {
public:
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    Server::Reply Reply() const {
        std::lock_guard lock(mutex_);
        return {status_, {{"Content-Type", "application/json"}}, body_};
    }

private:
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_;
};

class TelemetryTest : public enginetest::EngineTest {
protected:
    static constexpr const char* kSalt = "test-salt-9f3c";
    static constexpr const char* kProject = "kestrava-tests";

    void SetUp() override {
        EngineTest::SetUp();
        previousFolder_ = engine::Files::folder();
        engine::Files::SetFolder(tmp_.path());
        engine::Prefs::Install(nullptr);
        VoTech::Telemetry::TelemetryManager::SetClock([this] { return now; });
    }
    void TearDown() override {
        EngineTest::TearDown();
        VoTech::Telemetry::TelemetryManager::SetClock({});
        engine::Prefs::Install(nullptr);
        if (!previousFolder_.empty()) engine::Files::SetFolder(previousFolder_);
    }

    // Enabled and signed, posting to `url`, uncompressed unless asked.
    static std::unique_ptr<VoTech::Telemetry::TelemetryConfiguration> Configuration(std::string url,
                                                                                    bool compress = false) {
        auto config = std::make_unique<VoTech::Telemetry::TelemetryConfiguration>();
        config->ApiUrl = std::move(url);
        config->ProjectId = kProject;
        config->SignatureSalt = kSalt;
        config->CompressData = compress;
        config->gameId = 7;
        return config;
    }

    VoTech::Telemetry::TelemetryManager& Start(std::unique_ptr<VoTech::Telemetry::TelemetryConfiguration> config) {
        VoTech::Telemetry::TelemetryManager::Initialize(std::move(config));
        auto* manager = VoTech::Telemetry::TelemetryManager::current();
        EXPECT_TRUE(RunUntil([manager] { return manager->isReady(); }));
        return *manager;
    }
    VoTech::Telemetry::SendingManager& sender() { return *VoTech::Telemetry::SendingManager::current(); }

    // Steps frames of `dt` until the condition holds (true) or `frames` ran (false). Between frames the
    // test waits a little, so that thread-pool and HTTP work can finish in real time.
    bool RunUntil(const std::function<bool()>& condition, int frames = 600, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            eng().Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    std::filesystem::path folder() const { return tmp_ / "telemetry"; }
    std::vector<std::string> LogFiles() const {
        std::vector<std::string> logs;
        for (const auto& name : platformtest::FilesIn(folder()))
            if (name.ends_with(".log")) logs.push_back(name);
        return logs;
    }

    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + std::chrono::hours{23};

private:
    platformtest::TempFolder tmp_;
    std::filesystem::path previousFolder_;
};

// The fields of a form body, decoded, in order.
inline std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body) {
    auto decode = [](std::string_view part) {
        std::string out;
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '+') {
                out += ' ';
            } else if (part[i] == '%' && i + 2 < part.size()) {
                out += static_cast<char>(std::stoi(std::string(part.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += part[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) fields.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

}  // namespace telemetrytest
