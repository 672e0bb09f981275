// VoGizmos: outline shapes (boxes, rectangles, circles, crosses, polygons, arrows) drawn as outline lines,
// which show only while the development switches for lines and outlines are on.
#pragma once

#include <span>

#include "engine/core/math.h"

namespace VoTech {

class VoGizmos {
public:
    // The rectangle center ± (width / 2, height / 2) at the center's depth: bottom, right, top, left edge.
    static void DrawBox(engine::Vec3 center, float width, float height);
    // From center + rect's lower left corner × scale to center + its upper right corner × scale.
    static void DrawRect(const engine::Rect& rect, engine::Vec3 center, engine::Vec2 scale);
    // A closed polyline of `segments` lines from angle 0; nothing for fewer than 1.
    static void DrawCircle(float radius, engine::Vec3 center, engine::Vec2 scale, int segments);
    static void DrawCross(engine::Vec3 center, float width, float height);
    // Each point to the next, the last back to the first.
    static void DrawPolygon(std::span<const engine::Vec3> points);
    // The shaft, and (unless it has no length) two head rays at `to`, each `arrowHeadAngle` degrees off the
    // way back along the shaft, in the plane that holds the shaft and the depth axis's normal.
    static void DrawArrow(engine::Vec3 from, engine::Vec3 to, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20);
};

}  // namespace VoTech
