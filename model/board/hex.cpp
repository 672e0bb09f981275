// Hex maths of the battle board.
//
// Distances and lines go through cube coordinates (a, b, c) = (x, -y, y - x), which sum to 0; one step in
// any of the six directions changes two of them by one.
#include "model/board/hex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kestrava::Hex {

int DirectionTo(IntVector2 from, IntVector2 to) {
    const IntVector2 step = to - from;
    for (int d = 0; d < DirectionCount; ++d)
        if (Directions[d] == step) return d;
    return -1;
}

int Distance(IntVector2 a, IntVector2 b) {
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const std::int64_t d = std::max({std::llabs(dx), std::llabs(dy), std::llabs(dx - dy)});
    return static_cast<int>(std::min<std::int64_t>(d, INT32_MAX));
}

std::vector<IntVector2> Ring(IntVector2 centre, int radius) {
    std::vector<IntVector2> out;
    if (radius < 0) return out;
    if (radius == 0) {
        out.push_back(centre);
        return out;
    }
    out.reserve(static_cast<std::size_t>(radius) * DirectionCount);
    IntVector2 tile = centre + radius * Directions[4];
    for (int d = 0; d < DirectionCount; ++d)
        for (int step = 0; step < radius; ++step) {
            out.push_back(tile);
            tile = tile + Directions[d];
        }
    return out;
}

std::vector<IntVector2> Disc(IntVector2 centre, int radius) {
    std::vector<IntVector2> out;
    for (int r = 0; r <= radius; ++r) {
        auto ring = Ring(centre, r);
        out.insert(out.end(), ring.begin(), ring.end());
    }
    return out;
}

namespace {

// The tile of the cube point nearest to (a, b, c): each coordinate rounded, then the one that moved most
// recomputed from the other two so that they still sum to 0.
IntVector2 RoundCube(double a, double b, double c) {
    double ra = std::round(a), rb = std::round(b), rc = std::round(c);
    const double da = std::abs(ra - a), db = std::abs(rb - b), dc = std::abs(rc - c);
    if (da > db && da > dc) ra = -rb - rc;
    else if (db > dc) rb = -ra - rc;
    return {static_cast<std::int32_t>(ra), static_cast<std::int32_t>(-rb)};
}

}  // namespace

std::vector<IntVector2> Line(IntVector2 from, IntVector2 to) {
    const int n = Distance(from, to);
    std::vector<IntVector2> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    // A tiny shift off the start keeps points that fall exactly on an edge on one side of it.
    const double fx = from.x, fy = from.y, tx = to.x, ty = to.y;
    const double a0 = fx + 1e-6, b0 = -fy + 2e-6, c0 = fy - fx - 3e-6;
    const double a1 = tx, b1 = -ty, c1 = ty - tx;
    for (int i = 0; i <= n; ++i) {
        const double t = n == 0 ? 0.0 : double(i) / n;
        out.push_back(RoundCube(a0 + (a1 - a0) * t, b0 + (b1 - b0) * t, c0 + (c1 - c0) * t));
    }
    return out;
}

}  // namespace Kestrava::Hex
