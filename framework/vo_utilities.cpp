// VoUtilities: the parts that are not templates.
#include "framework/vo_utilities.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace VoTech {

float VoUtilities::Mul01(float a, float b) {
    if (a >= 1 && b >= 1) return 1;
    if (a > 0 && b > 0) return a * b;
    return 0;
}

std::int32_t VoUtilities::LerpInt(std::int32_t from, std::int32_t to, float t) {
    // In 64 bits: the distance of a range as wide as the integers does not fit in 32.
    const std::int64_t distance = std::llabs(static_cast<std::int64_t>(to) - from);
    const float steps = std::floor(static_cast<float>(distance + 1) * t);
    // Clamping the step count keeps the result within the range; NaN makes no steps.
    std::int64_t n = 0;
    if (steps > 0) n = steps >= static_cast<float>(distance) ? distance : static_cast<std::int64_t>(steps);
    return static_cast<std::int32_t>(to >= from ? from + n : from - n);
}

std::int32_t VoUtilities::LerpIntStrict(std::int32_t from, std::int32_t to, float t) {
    if (t == 0) return from;
    if (t == 1) return to;
    const std::int32_t value = LerpInt(from, to, t);
    const std::int32_t low = std::min(from, to), high = std::max(from, to);
    if (static_cast<std::int64_t>(high) - low < 2) return value;
    return std::clamp(value, low + 1, high - 1);
}

bool VoUtilities::IntersectRect(const engine::Rect& a, const engine::Rect& b, engine::Rect& c) {
    c.x = std::max(a.x, b.x);
    c.y = std::max(a.y, b.y);
    c.width = std::min(a.x + a.width, b.x + b.width) - c.x;
    c.height = std::min(a.y + a.height, b.y + b.height) - c.y;
    if (c.width > 0 && c.height > 0) return true;
    c = {0, 0, 0, 0};
    return false;
}

bool VoUtilities::WaitFps(std::int32_t& counter) {
    if (counter > 4) return false;
    engine::Engine* engine = engine::Engine::instance();
    if (!engine || engine->time().deltaTime <= 0.04f) return false;
    ++counter;
    return true;
}

}  // namespace VoTech
