// The headless backend: no window and no devices; every frame lasts the same fixed time. Its display offers
// the common desktop modes at 60 Hz beside the size it started at; a mode it is asked for becomes its screen
// size, so a run can change its resolution as a window would.
#pragma once

#include <vector>

#include "engine/core/backend.h"
#include "engine/core/connection.h"
#include "engine/graphics/screen.h"

namespace engine {

class HeadlessBackend final : public Backend, public Display {
public:
    explicit HeadlessBackend(ScreenSize size = {}, float frameTime = 1.0f / 60.0f);
    const char* name() const override { return "headless"; }
    bool PollEvents() override { return true; }
    void Present() override { ++frames_; }
    ScreenSize screenSize() const override { return size_; }
    float NextFrameTime() override;
    double Now() const override { return clock_; }
    long frames() const { return frames_; }

    std::vector<Resolution> resolutions() const override;
    Resolution currentResolution() const override { return {size_.width, size_.height, RefreshRate}; }
    bool fullScreen() const override { return fullScreen_; }
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    void SetVSyncCount(int count) override { vSyncCount_ = count; }
    int vSyncCount() const { return vSyncCount_; }

    static constexpr int RefreshRate = 60;

private:
    ScreenSize size_;
    ScreenSize startSize_;
    float frameTime_;
    double clock_ = 0;
    long frames_ = 0;
    bool fullScreen_ = false;
    int vSyncCount_ = 1;
    Connection display_;
};

}  // namespace engine
