// The change test the labels' colour, scale and offset setters share: a change whose squared length is
// below 1e-10 is ignored.
#pragma once

#include "engine/core/math.h"

namespace VoTech::VoLabelValues {

constexpr float kEpsilon = 1e-10f;

inline bool SameColor(engine::Color a, engine::Color b) {
    float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al < kEpsilon;
}

inline bool SameVector(engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < kEpsilon;
}

}  // namespace VoTech::VoLabelValues
