// The frame-rate histogram.
#include "framework/telemetry/fps_counter.h"

#include <cmath>

namespace VoTech::Telemetry {

// Sums the rate of each frame twice: once for the sample in progress, which is averaged and
// credited to its band in the timeline when five seconds have gathered, and once for the running
// total that FPSAverage divides by its own frame count.
void FpsCounter::Update(float delta) {
    if (!(delta > 0)) return;  // a frame of no time has no rate
    timePeriod_ += delta;
    fpsAverage_ += 1 / delta;
    totalFpsAverage_ += 1 / delta;
    ++countFrame_;
    ++totalCountFrame_;
    if (timePeriod_ < TotalTimePeriod) return;
    const float average = fpsAverage_ / static_cast<float>(countFrame_);
    for (int i = 0; i < BoundersLength; ++i) {
        const auto [lower, upper] = Bounders[static_cast<std::size_t>(i)];
        if (static_cast<float>(lower) < average && average <= static_cast<float>(upper)) {
            timeline_[static_cast<std::size_t>(i)] += TotalTimePeriod;
            break;
        }
    }
    fpsAverage_ = 0;
    countFrame_ = 0;
    // The overshoot is carried on: a sample closed at 5.25 seconds leaves 0.25 for the next.
    timePeriod_ -= TotalTimePeriod;
}

void FpsCounter::Clear() {
    totalFpsAverage_ = 0;
    totalCountFrame_ = 0;
    timeline_.fill(0);
}

std::int32_t FpsCounter::FPSAverage() const {
    if (totalCountFrame_ == 0) return 0;
    return static_cast<std::int32_t>(std::nearbyint(totalFpsAverage_ / static_cast<float>(totalCountFrame_)));
}

}  // namespace VoTech::Telemetry
