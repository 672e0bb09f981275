// A fresh engine for each test, with a log listener that keeps what was logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace enginetest {

// Gives a test its own engine and records what is logged while it runs. SetUp subscribes to the
// log before it makes the engine, and TearDown resets the engine before it disconnects, so
// messages from start-up and shutdown also reach the list that Logged searches. A derived fixture
// with its own SetUp must call this one first, since Frames and eng() dereference the engine
// unchecked.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        subscription_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view message) {
            logged.push_back(std::string(engine::LogLevelName(level)) + ": " + std::string(message));
        });
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        engine::Resources::ClearOverrides();
        subscription_.Disconnect();
        engine::Log::SetConsole(true);
    }
    engine::Engine& eng() { return *engine_; }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }
    bool Logged(const std::string& part) const {
        for (auto& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logged;
    std::unique_ptr<engine::Engine> engine_;

private:
    // The listener captures this, so the connection must not outlive logged; declared last, it is
    // also the first member destroyed.
    engine::Connection subscription_;
};

}  // namespace enginetest
