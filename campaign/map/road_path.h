// A road's path as plain numbers: the polyline a road is baked into (one straight segment, or cubic Bézier
// pieces through its midpoints, split until every chord is at most 10 units), its length, the centred row
// of dots shown along it and the point at an arc length. Points are relative to the road's first node.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace Kestrava {

// A point the curve passes through and the tangent it has there: the piece arriving uses offset + tangent as
// its last inner control point, the piece leaving uses offset − tangent as its first.
struct RoadMidpoint {
    engine::Vec2 offset;
    engine::Vec2 tangent;
};

// One cubic piece with control points a, b, c, d.
struct RoadCurve {
    static constexpr float MinSplitSegment = 10;

    engine::Vec2 a, b, c, d;

    engine::Vec2 At(float t) const;
    // Appends the curve's points after its start, splitting [from, to] in halves until each chord is at most
    // MinSplitSegment long.
    void Split(float from, float to, std::vector<engine::Vec2>& out) const;
};

struct RoadShape {
    bool isBezier = false;
    std::vector<RoadMidpoint> midpoints;
    engine::Vec2 a;  // the start tangent, relative to the start
    engine::Vec2 b;  // the end tangent, relative to the end
};

// The polyline from (0, 0) to `delta` (the far node's position minus the near one's).
std::vector<engine::Vec2> MakeRoadPath(const RoadShape& shape, engine::Vec2 delta);
float PathLength(const std::vector<engine::Vec2>& path);

// The arc lengths of the dots along a road of this length: spacing apart, centred, none when the length is
// shorter than twice the padding (or the spacing is not positive).
std::vector<float> RoadDotDistances(float length, float spacing, float padding);
// The point at arc length t along the polyline (its first point before the start, its last past the end).
// A segment of length 0 is passed over: it never divides by zero.
engine::Vec2 PointAtDistance(const std::vector<engine::Vec2>& path, float t);

}  // namespace Kestrava
