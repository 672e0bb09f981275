/*
 * Turns a road's shape into points that can be measured and dotted. MakeRoadPath bakes the
 * polyline, PathLength sums it, RoadDotDistances spreads dots over that length and PointAtDistance
 * maps a distance back onto the polyline, so the length and the distances must belong to the same
 * path. No state is kept between calls.
 */
#include "campaign/map/road_path.h"

#include <algorithm>
#include <cmath>

namespace Kestrava {
namespace {

float SquaredDistance(engine::Vec2 p, engine::Vec2 q) {
    const engine::Vec2 d = q - p;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

engine::Vec2 RoadCurve::At(float t) const {
    const float u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

// Points are appended in rising t and the one at `from` is left out, so pieces joined end to end
// do not repeat their shared point.
void RoadCurve::Split(float from, float to, std::vector<engine::Vec2>& out) const {
    constexpr float limit = MinSplitSegment * MinSplitSegment;
    const float mid = (from + to) / 2;
    const engine::Vec2 p0 = At(from), pm = At(mid), p1 = At(to);
    // Halves narrower than a float can split are taken as they are, so a curve with a cusp still ends.
    const bool atPrecision = !(from < mid && mid < to);
    if (atPrecision || SquaredDistance(p0, pm) <= limit) out.push_back(pm);
    else Split(from, mid, out);
    if (atPrecision || SquaredDistance(pm, p1) <= limit) out.push_back(p1);
    else Split(mid, to, out);
}

std::vector<engine::Vec2> MakeRoadPath(const RoadShape& shape, engine::Vec2 delta) {
    std::vector<engine::Vec2> path{{0, 0}};
    if (!shape.isBezier) {
        path.push_back(delta);
        return path;
    }
    const std::size_t n = shape.midpoints.size();
    // n midpoints give n + 1 pieces: one midpoint gives origin to midpoint, then midpoint to
    // delta, and none gives a single cubic.
    for (std::size_t i = 0; i <= n; ++i) {
        RoadCurve piece;
        piece.a = i == 0 ? engine::Vec2{0, 0} : shape.midpoints[i - 1].offset;
        piece.b = i == 0 ? shape.a : shape.midpoints[i - 1].offset - shape.midpoints[i - 1].tangent;
        piece.d = i < n ? shape.midpoints[i].offset : delta;
        piece.c = i < n ? shape.midpoints[i].offset + shape.midpoints[i].tangent : delta + shape.b;
        piece.Split(0, 1, path);
    }
    // The last point is the far node itself, whatever the rounding of the cubic at t = 1.
    path.back() = delta;
    return path;
}

float PathLength(const std::vector<engine::Vec2>& path) {
    float length = 0;
    for (std::size_t k = 1; k < path.size(); ++k) length += (path[k] - path[k - 1]).Length();
    return length;
}

std::vector<float> RoadDotDistances(float length, float spacing, float padding) {
    std::vector<float> out;
    const float usable = length - 2 * padding;
    // Written as negated tests so that NaN is turned away too.
    if (!(usable >= 0) || !(spacing > 0)) return out;
    const int n = static_cast<int>(std::floor(usable / spacing));
    // For length 100, spacing 16 and padding 8, usable is 84, n is 5 and first is 10, so six dots
    // run from 10 to 90.
    const float first = (length - static_cast<float>(n) * spacing) / 2;
    for (int i = 0; i <= n; ++i) out.push_back(first + static_cast<float>(i) * spacing);
    return out;
}

engine::Vec2 PointAtDistance(const std::vector<engine::Vec2>& path, float t) {
    if (path.empty()) return {};
    float accumulated = 0;
    for (std::size_t k = 1; k < path.size(); ++k) {
        const float l = (path[k] - path[k - 1]).Length();
        accumulated += l;
        if (t > accumulated || !(l > 0)) continue;
        // Measured back from the segment's end: on (0, 0), (10, 0), (10, 10) with t = 12,
        // accumulated is 20, the factor 0.8 and the point (10, 2).
        return path[k] + (path[k - 1] - path[k]) * std::clamp((accumulated - t) / l, 0.0f, 1.0f);
    }
    return path.back();
}

}  // namespace Kestrava
