/*
 * Keeps a window's state in plain members: construction installs the object as the Screen's
 * display through a held connection, each `NextFrameTime` moves the clock by the fixed step, and
 * `SetResolution` replaces the size reported from then on.
 */
#include "engine/backend/headless/headless_backend.h"

#include <algorithm>

namespace engine {

HeadlessBackend::HeadlessBackend(ScreenSize size, float frameTime)
    : size_(size), startSize_(size), frameTime_(frameTime), display_(Screen::InstallDisplay(this)) {}

float HeadlessBackend::NextFrameTime() {
    clock_ += frameTime_;
    return frameTime_;
}

std::vector<Resolution> HeadlessBackend::resolutions() const {
    std::vector<Resolution> modes{{800, 600, RefreshRate},  {1024, 768, RefreshRate}, {1280, 720, RefreshRate},
                                  {1366, 768, RefreshRate}, {1600, 900, RefreshRate}, {1920, 1080, RefreshRate}};
    const Resolution start{startSize_.width, startSize_.height, RefreshRate};
    // A start size already listed, such as 1280 by 720, is not added twice.
    if (std::find(modes.begin(), modes.end(), start) == modes.end()) modes.push_back(start);
    return modes;
}

void HeadlessBackend::SetResolution(int width, int height, bool fullScreen, int /*refreshRate*/) {
    // A refused size leaves the full-screen flag unchanged too.
    if (width <= 0 || height <= 0) return;
    size_ = {width, height};
    fullScreen_ = fullScreen;
}

}  // namespace engine
