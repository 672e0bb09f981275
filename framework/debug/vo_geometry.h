// VoGeometry: 2-D intersection of rays with rays and with rectangles (y up), e.g. where a projectile's flight
// leaves the visible screen.
#pragma once

#include "engine/core/math.h"

namespace VoTech {

// The edge of a rectangle a ray crosses.
enum class VoRectSide { Right = 0, Top = 1, Left = 2, Bottom = 3 };

class VoGeometry {
public:
    // p1 + t1 * d1 == p2 + t2 * d2. False with both parameters 0 when the rays are parallel (or a direction
    // is zero).
    static bool IntersectRays2D(engine::Vec2 p1, engine::Vec2 d1, engine::Vec2 p2, engine::Vec2 d2, float& t1,
                                float& t2);

    // Where the ray leaves the rectangle: the farthest edge hit at t >= 0. The edges are tried bottom, right,
    // top, left; on equal t the earlier one stays. False (t 0, side Right) when no edge is hit.
    static bool IntersectRayRect2D(engine::Vec2 p1, engine::Vec2 d1, const engine::Rect& rect, float& t);
    static bool IntersectRayRect2D(engine::Vec2 p1, engine::Vec2 d1, const engine::Rect& rect, float& t,
                                   VoRectSide& side);
    // Where the ray enters it (or, from inside, leaves it): the nearest edge hit at t >= 0.
    static bool IntersectRayRectNearest2D(engine::Vec2 p1, engine::Vec2 d1, const engine::Rect& rect, float& t);
    static bool IntersectRayRectNearest2D(engine::Vec2 p1, engine::Vec2 d1, const engine::Rect& rect, float& t,
                                          VoRectSide& side);
};

}  // namespace VoTech
