// Ray against ray and ray against the four edges of a rectangle.
#include "framework/debug/vo_geometry.h"

#include <cmath>
#include <limits>

namespace VoTech {
namespace {

using engine::Vec2;

// Solves ray crossings with 2-D cross products and applies that to the four edges of a rectangle,
// each treated as a ray whose parameter runs from 0 to 1. The public rectangle methods share one
// search and differ in whether they keep the farthest or the nearest crossing, and in whether they
// report the side.
enum class Pick { Farthest, Nearest };

bool IntersectRayRect(Vec2 p1, Vec2 d1, const engine::Rect& rect, float& t, VoRectSide& side, Pick pick) {
    struct Edge {
        Vec2 from, along;
        VoRectSide side;
    };
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const Edge edges[] = {
        {{x, y}, {w, 0}, VoRectSide::Bottom},
        {{x + w, y}, {0, h}, VoRectSide::Right},
        {{x + w, y + h}, {-w, 0}, VoRectSide::Top},
        {{x, y + h}, {0, -h}, VoRectSide::Left},
    };
    t = 0;
    side = VoRectSide::Right;
    bool hit = false;
    for (const Edge& e : edges) {
        float t1 = 0, s = 0;
        if (!VoGeometry::IntersectRays2D(p1, d1, e.from, e.along, t1, s)) continue;
        // Crossings behind the start or beyond the edge's ends are dropped; corners count. For a
        // rectangle at (0, 0) sized 4 by 2 and a ray from (-2, 1) along (1, 0), Left gives 2 and
        // Right gives 6, so Nearest picks Left and Farthest picks Right.
        if (t1 < 0 || s < 0 || s > 1) continue;
        const bool better = !hit || (pick == Pick::Farthest ? t1 > t : t1 < t);
        if (better) {
            t = t1;
            side = e.side;
            hit = true;
        }
    }
    return hit;
}

}  // namespace

bool VoGeometry::IntersectRays2D(Vec2 p1, Vec2 d1, Vec2 p2, Vec2 d2, float& t1, float& t2) {
    const float den = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(den) <= std::numeric_limits<float>::denorm_min()) {
        t1 = t2 = 0;
        return false;
    }
    const float dy = p1.y - p2.y, dx = p1.x - p2.x;
    // The parameters count in lengths of d1 and d2, so t1 is a distance only if d1 has length 1.
    t1 = (d2.x * dy - d2.y * dx) / den;
    t2 = (d1.x * dy - d1.y * dx) / den;
    return true;
}

bool VoGeometry::IntersectRayRect2D(Vec2 p1, Vec2 d1, const engine::Rect& rect, float& t) {
    VoRectSide side;
    return IntersectRayRect(p1, d1, rect, t, side, Pick::Farthest);
}

bool VoGeometry::IntersectRayRect2D(Vec2 p1, Vec2 d1, const engine::Rect& rect, float& t, VoRectSide& side) {
    return IntersectRayRect(p1, d1, rect, t, side, Pick::Farthest);
}

bool VoGeometry::IntersectRayRectNearest2D(Vec2 p1, Vec2 d1, const engine::Rect& rect, float& t) {
    VoRectSide side;
    return IntersectRayRect(p1, d1, rect, t, side, Pick::Nearest);
}

bool VoGeometry::IntersectRayRectNearest2D(Vec2 p1, Vec2 d1, const engine::Rect& rect, float& t, VoRectSide& side) {
    return IntersectRayRect(p1, d1, rect, t, side, Pick::Nearest);
}

}  // namespace VoTech
