// The frame clock.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // this frame, scaled and capped at maximumDeltaTime
    float unscaledDeltaTime = 0;  // this frame, as it came
    float previousDeltaTime = 0;  // the frame before, unscaled
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // unscaled seconds since start
    double realTime = 0;          // the backend's real clock (headless: the sum of frame times)
    std::int64_t frameCount = 0;  // 1 in the first frame
    float targetFrameRate = 60;   // always positive
    int vSyncCount = 1;           // display refreshes per frame; 0 lets frames run at targetFrameRate
};

}  // namespace engine
