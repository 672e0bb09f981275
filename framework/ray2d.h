// Ray2D: a 2-D ray, an origin and a direction.
#pragma once

#include "engine/core/math.h"

namespace VoTech {

struct Ray2D {
    engine::Vec2 origin;
    engine::Vec2 direction;
    constexpr bool operator==(const Ray2D&) const = default;
};

}  // namespace VoTech
