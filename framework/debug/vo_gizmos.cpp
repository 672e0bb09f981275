// Outline shapes as outline lines.
#include "framework/debug/vo_gizmos.h"

#include <cmath>
#include <limits>

#include "engine/graphics/debug_draw.h"

namespace VoTech {
namespace {

using engine::Vec3;

// Turns simple shapes into white lines of the outline kind, computing corner or curve points in
// world space and joining them in order. Nothing is stored between calls. The flat shapes take
// their depth from the centre they are given, while polygons and arrows work with full 3-D points.
void Outline(Vec3 from, Vec3 to) {
    engine::DebugDraw::Line(from, to, engine::Color::White(), engine::DebugLineKind::Outline);
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalized(Vec3 v) {
    const float length = v.Length();
    // A zero vector stays zero instead of dividing by zero; DrawArrow relies on this to detect a
    // useless up hint.
    return length > 0 ? v * (1 / length) : Vec3{};
}

}  // namespace

void VoGizmos::DrawBox(Vec3 center, float width, float height) {
    const float l = center.x - width / 2, r = center.x + width / 2;
    const float b = center.y - height / 2, t = center.y + height / 2;
    const float z = center.z;
    Outline({l, b, z}, {r, b, z});
    Outline({r, b, z}, {r, t, z});
    Outline({r, t, z}, {l, t, z});
    Outline({l, t, z}, {l, b, z});
}

void VoGizmos::DrawRect(const engine::Rect& rect, Vec3 center, engine::Vec2 scale) {
    // The centre is the origin of the rectangle's coordinates, not its middle: with x 1, width 2,
    // scale 2 and a centre at 10, the sides lie at 12 and 16.
    const float l = center.x + rect.x * scale.x, r = center.x + rect.xMax() * scale.x;
    const float b = center.y + rect.y * scale.y, t = center.y + rect.yMax() * scale.y;
    const float z = center.z;
    Outline({l, b, z}, {r, b, z});
    Outline({r, b, z}, {r, t, z});
    Outline({r, t, z}, {l, t, z});
    Outline({l, t, z}, {l, b, z});
}

void VoGizmos::DrawCircle(float radius, Vec3 center, engine::Vec2 scale, int segments) {
    // Keeps the division below from meeting zero.
    if (segments < 1) return;
    const float step = 6.2831855f / static_cast<float>(segments);
    auto point = [&](int i) {
        const float a = step * static_cast<float>(i);
        return Vec3{center.x + scale.x * radius * std::cos(a), center.y + scale.y * radius * std::sin(a), center.z};
    };
    Vec3 previous = point(0);
    for (int i = 1; i <= segments; ++i) {
        // The last segment ends on the very first point, since rounding in the angle could
        // otherwise leave a small gap.
        const Vec3 next = i == segments ? point(0) : point(i);
        Outline(previous, next);
        previous = next;
    }
}

void VoGizmos::DrawCross(Vec3 center, float width, float height) {
    Outline({center.x + width / 2, center.y, center.z}, {center.x - width / 2, center.y, center.z});
    Outline({center.x, center.y + height / 2, center.z}, {center.x, center.y - height / 2, center.z});
}

void VoGizmos::DrawPolygon(std::span<const Vec3> points) {
    // The modulo joins the last point to the first; an empty span draws nothing.
    for (std::size_t i = 0; i < points.size(); ++i) Outline(points[i], points[(i + 1) % points.size()]);
}

void VoGizmos::DrawArrow(Vec3 from, Vec3 to, float arrowHeadLength, float arrowHeadAngle) {
    const Vec3 shaft = to - from;
    engine::DebugDraw::Ray(from, shaft, engine::Color::White(), engine::DebugLineKind::Outline);
    const float squared = Dot(shaft, shaft);
    // The relative part is always smaller than the value itself, so only a shaft of practically no
    // length stops here, having no direction for its heads.
    if (std::fabs(squared) < std::max(1e-6f * std::fabs(squared), 8 * std::numeric_limits<float>::denorm_min())) return;
    // A frame that looks along the shaft with the depth axis as its up hint; the heads turn about its up.
    const Vec3 forward = Normalized(shaft);
    // Removing the part along the shaft leaves an up at right angles to it. For a shaft along the
    // depth axis nothing remains, so the y axis takes over.
    Vec3 up = Normalized(Vec3{0, 0, 1} - forward * Dot(Vec3{0, 0, 1}, forward));
    if (up.Length() == 0) up = Normalized(Vec3{0, 1, 0} - forward * Dot(Vec3{0, 1, 0}, forward));
    const Vec3 right = Cross(up, forward);
    const float a = arrowHeadAngle * 3.14159265f / 180;
    for (float sign : {1.0f, -1.0f}) {
        // The forward axis turned by 180 ± the angle.
        const Vec3 head = forward * -std::cos(a) + right * (-sign * std::sin(a));
        // For a shaft along +x and an angle of 20, right is +y and the heads run from the tip
        // along about (-0.94, -0.34) and (-0.94, 0.34), back beside the shaft.
        engine::DebugDraw::Ray(to, head * arrowHeadLength, engine::Color::White(), engine::DebugLineKind::Outline);
    }
}

}  // namespace VoTech
