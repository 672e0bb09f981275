// The frame-rate histogram: 5-second samples land in the band of their average rate.
#include <gtest/gtest.h>

#include "framework/telemetry/fps_counter.h"

using VoTech::Telemetry::FpsCounter;

TEST(FpsCounterTest, SamplesLandInTheBandOfTheirAverage) {
    FpsCounter counter;
    EXPECT_EQ(counter.FPSAverage(), 0);
    // 5 seconds at 60 frames a second, then a little over 5 seconds at 20 (sums of floats are not exact).
    for (int i = 0; i < 300; ++i) counter.Update(1.0f / 60);
    for (int i = 0; i < 110; ++i) counter.Update(1.0f / 20);
    const auto& timeline = counter.FPSTimeline();
    EXPECT_FLOAT_EQ(timeline[6], 5);  // (59, max]
    EXPECT_FLOAT_EQ(timeline[3], 5);  // (15, 29]
    EXPECT_FLOAT_EQ(timeline[0] + timeline[1] + timeline[2] + timeline[4] + timeline[5], 0);
    // The average of all 410 frames' rates: (300 * 60 + 110 * 20) / 410 = 49.3.
    EXPECT_EQ(counter.FPSAverage(), 49);
    // A frame of no time has no rate and changes nothing.
    counter.Update(0);
    EXPECT_EQ(counter.FPSAverage(), 49);
    counter.Clear();
    EXPECT_EQ(counter.FPSAverage(), 0);
    EXPECT_FLOAT_EQ(counter.FPSTimeline()[6], 0);
}
