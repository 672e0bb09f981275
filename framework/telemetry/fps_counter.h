// FpsCounter: a histogram of seconds spent in frame-rate bands, in samples of 5 seconds. Nothing feeds it
// yet; it is part of what a session could report.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace VoTech::Telemetry {

class FpsCounter {
public:
    static constexpr float TotalTimePeriod = 5;
    static constexpr int BoundersLength = 7;
    // (lower, upper]: a sample's average frame rate falls in the first band with lower < average <= upper.
    static constexpr std::array<std::pair<std::int32_t, std::int32_t>, BoundersLength> Bounders{
        {{-1, 5}, {5, 10}, {10, 15}, {15, 29}, {29, 45}, {45, 59}, {59, 2147483647}}};

    void Update(float delta);
    void Clear();
    // The average of every frame's rate, rounded half to even; 0 without frames.
    std::int32_t FPSAverage() const;
    // Seconds spent in each band.
    const std::array<float, BoundersLength>& FPSTimeline() const { return timeline_; }

private:
    float timePeriod_ = 0;
    std::int32_t countFrame_ = 0;
    float fpsAverage_ = 0;
    float totalFpsAverage_ = 0;
    std::int32_t totalCountFrame_ = 0;
    std::array<float, BoundersLength> timeline_{};
};

}  // namespace VoTech::Telemetry
