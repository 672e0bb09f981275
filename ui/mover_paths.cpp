/*
 * Turns a parameter into a position and a heading by closed formulas, with no state kept between
 * calls. The headings come from the curves' derivatives. Callers run the refusal checks first,
 * because WaveAt divides by its wavelength without a test.
 */
#include "ui/mover_paths.h"

#include <cmath>

namespace VoTech {

MoverPose EllipsePose(float a, float b, float phaseDegrees, engine::Vec2 center, float t, bool forwards) {
    const float theta = (phaseDegrees + t) * kDegToRad;
    const float c = std::cos(theta), s = std::sin(theta);
    MoverPose pose;
    pose.position = center + engine::Vec2{a * c, b * s};
    // The atan2 arguments are the tangent reversed and scaled by a*b, hence the 180 added when
    // forwards. With a = b = 1 at 0 degrees: -90 + 180 = 90, straight up.
    pose.heading = (forwards ? 180.0f : 0.0f) + std::atan2(-b * b * a * c, a * a * b * s) * kRadToDeg;
    return pose;
}

HypotrochoidShape HypotrochoidShape::Of(float r1, int r2Scale) {
    HypotrochoidShape shape;
    if (r2Scale == 0) return shape;
    shape.r2 = r1 / static_cast<float>(r2Scale);
    shape.r1r2 = r1 - shape.r2;
    // This ratio equals r2Scale - 1: r1 = 100 with scale 4 gives r2 = 25, r1r2 = 75 and 3.
    shape.r1r2r2 = shape.r2 != 0 ? shape.r1r2 / shape.r2 : 0.0f;
    return shape;
}

MoverPose HypotrochoidPose(const HypotrochoidShape& shape, float d, float eccentricity, float phase,
                           engine::Vec2 center, float t) {
    const float phi = phase + t;
    const float k = shape.r1r2r2;
    const float e = eccentricity;
    MoverPose pose;
    pose.position = {center.x + e * (shape.r1r2 * std::cos(phi) + d * std::cos(k * phi)),
                     center.y + shape.r1r2 * std::sin(phi) - d * std::sin(k * phi)};
    pose.heading = std::atan2(shape.r1r2 * std::cos(phi) - d * k * std::cos(k * phi),
                              e * (-shape.r1r2 * std::sin(phi) - d * k * std::sin(k * phi))) *
                   kRadToDeg;
    return pose;
}

WaveOffset WaveAt(float amplitude, float wavelength, float phase, float s) {
    const float u = (s + phase) / wavelength;
    // The sine's slope, reduced to 0.7, is used directly as an angle in radians. A full cycle
    // takes 2π times the wavelength.
    return {amplitude * std::sin(u), (amplitude * 0.7f / wavelength) * std::cos(u) * kRadToDeg};
}

std::optional<std::string> WaveRefusal(float wavelength) {
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(std::fabs(wavelength) > 0) || !std::isfinite(wavelength)) return "its wave length is 0";
    return std::nullopt;
}

std::optional<std::string> HypotrochoidRefusal(float r1, int r2Scale) {
    if (r2Scale == 0) return "its inner circle's scale (R2Scale) is 0";
    if (!(std::fabs(r1) > 0) || !std::isfinite(r1)) return "its outer radius (R1) is 0";
    return std::nullopt;
}

}  // namespace VoTech
