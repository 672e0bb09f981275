// The movers' paths as plain functions of their parameter: where a decoration stands and which way it heads
// on an ellipse, a hypotrochoid (a point on a circle rolling inside another) and a wave, and the check that
// refuses authored values that would divide by zero.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace VoTech {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

struct MoverPose {
    engine::Vec2 position;
    float heading = 0;  // degrees about z
};

// The ellipse of semi-axes a and b about `center`, at (phase + t) degrees; the heading keeps the object's x
// axis along its travel (180 more while the parameter grows, that is for a positive speed).
MoverPose EllipsePose(float a, float b, float phaseDegrees, engine::Vec2 center, float t, bool forwards);

// The hypotrochoid's derived lengths: the rolling circle's radius R1 / R2Scale, R1 − r2 and that over r2.
struct HypotrochoidShape {
    float r2 = 0, r1r2 = 0, r1r2r2 = 0;
    static HypotrochoidShape Of(float r1, int r2Scale);
};
MoverPose HypotrochoidPose(const HypotrochoidShape& shape, float d, float eccentricity, float phase,
                           engine::Vec2 center, float t);

// The wave's sideways offset (along its normal) and its heading change in degrees at travelled distance s.
struct WaveOffset {
    float side = 0;
    float heading = 0;
};
WaveOffset WaveAt(float amplitude, float wavelength, float phase, float s);

// Why authored values cannot make a path (a wavelength of 0, a rolling circle of scale 0 or of radius 0):
// the message to log; none when they can.
std::optional<std::string> WaveRefusal(float wavelength);
std::optional<std::string> HypotrochoidRefusal(float r1, int r2Scale);

}  // namespace VoTech
