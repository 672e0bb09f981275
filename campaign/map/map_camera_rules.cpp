/*
 * Stateless arithmetic around one limits value: Compute builds the range for the camera's centre,
 * WidenRight later moves its right edge alone, and Apply rounds a wanted centre and holds it
 * inside. WidenRight reads the min.x and halfWidth that Compute stored, so Compute has to run
 * first.
 */
#include "campaign/map/map_camera_rules.h"

#include <algorithm>
#include <cmath>

namespace Kestrava {

float RoundHalfToEven(float value) { return std::nearbyint(value); }

MapCameraLimits MapCameraLimits::Compute(engine::Vec2 corner, engine::Vec2 size, float h, float aspect,
                                         bool limitVisibleArea, float visibleRadius) {
    MapCameraLimits l;
    l.halfWidth = h * aspect;
    const float w2 = l.halfWidth;
    const float width = limitVisibleArea ? std::min(size.x, visibleRadius) : size.x;
    l.min.x = corner.x + w2;
    // The added term is the centre's travel: width 30 with w2 10 leaves 10, while width 15 leaves
    // 0 and pins the centre at min.x.
    l.max.x = corner.x + w2 + std::max(width, 2 * w2) - 2 * w2;
    l.max.y = corner.y - h;
    l.min.y = corner.y - size.y + h;
    return l;
}

bool MapCameraLimits::WidenRight(float maxX, engine::Vec2 size, float visibleRadius) {
    const float w2 = halfWidth;
    const float width = std::min(size.x, visibleRadius + maxX);
    const float candidate = min.x + std::max(2 * w2, width) - 2 * w2;
    if (!(candidate > max.x)) return false;
    max.x = candidate;
    return true;
}

engine::Vec2 MapCameraLimits::Apply(engine::Vec2 wanted) const {
    auto hold = [](float v, float lo, float hi) {
        if (v < lo) return lo;
        if (v > hi) return hi;
        return v;
    };
    // The limits are not rounded themselves, so a held coordinate can be fractional: 12.6 against
    // a maximum of 12.25 rounds to 13 and comes back as 12.25.
    return {hold(RoundHalfToEven(wanted.x), min.x, max.x), hold(RoundHalfToEven(wanted.y), min.y, max.y)};
}

float MapDepthForY(float y, float height) {
    const float share = height > 0 ? std::clamp(-y / height, 0.0f, 1.0f) : 0.0f;
    return 50 - 10 * share;
}

float MapCameraSize(float coreSize, float current, engine::Vec2 mapSize, float aspect) {
    constexpr float kEpsilon = 1e-5f;
    float s = coreSize;
    if (std::fabs(mapSize.y) > kEpsilon) s = std::min(s, mapSize.y / 2);
    if (std::fabs(mapSize.x) > kEpsilon && aspect > 0) s = std::min(s, mapSize.x / 2 / aspect);
    return s <= current ? s : current;
}

}  // namespace Kestrava
