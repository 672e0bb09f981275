// The headless backend: no window and no devices; every frame lasts the same fixed time.
#pragma once

#include "engine/core/backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(ScreenSize size = {}, float frameTime = 1.0f / 60.0f) : size_(size), frameTime_(frameTime) {}
    const char* name() const override { return "headless"; }
    bool PollEvents() override { return true; }
    void Present() override { ++frames_; }
    ScreenSize screenSize() const override { return size_; }
    float NextFrameTime() override;
    double Now() const override { return clock_; }
    long frames() const { return frames_; }

private:
    ScreenSize size_;
    float frameTime_;
    double clock_ = 0;
    long frames_ = 0;
};

}  // namespace engine
