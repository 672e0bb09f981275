/*
 * Rewrites a batch's triangles so that their texture coordinates fit in 0..1. CutIntoCopies
 * filters out unusable triangles and hands the others to CutTriangle, which clips each into
 * columns along u and then each column into cells along v. Every piece then has its coordinates
 * shifted or clamped and is appended as a triangle fan. BatchFitsOneCopy is the test for whether a
 * batch can skip all this.
 */
#include "engine/graphics/texture_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A triangle clipped by the four sides of a cell has at most seven corners.
struct Polygon {
    // Clipping a convex polygon by one line adds at most one corner, so three corners and four
    // cuts give seven, and one place is spare.
    ScreenVertex v[8];
    int n = 0;
};

float& Coord(ScreenVertex& p, bool onV) { return onV ? p.v : p.u; }
float Coord(const ScreenVertex& p, bool onV) { return onV ? p.v : p.u; }

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0l, 255l));
}

// Where the edge p-q crosses the line coord = k. The two ends are taken in one order whichever way the edge
// runs, so the two pieces on either side of a cut get the very same point and meet without a gap.
ScreenVertex Crossing(const ScreenVertex& p, const ScreenVertex& q, bool onV, float k) {
    const bool swap = Coord(q, onV) < Coord(p, onV);
    const ScreenVertex& a = swap ? q : p;
    const ScreenVertex& b = swap ? p : q;
    // Clip calls this only for ends on different sides of k, so the divisor is not zero. From u =
    // 0.5 to 2.5 with k = 1, t is 0.25.
    const float t = (k - Coord(a, onV)) / (Coord(b, onV) - Coord(a, onV));
    ScreenVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    // Interpolation may miss k by a rounding error; the exact value keeps the new corner on the
    // cell's border.
    Coord(out, onV) = k;
    out.color = {Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t), Mix(a.color.b, b.color.b, t),
                 Mix(a.color.a, b.color.a, t)};
    return out;
}

// The part of the polygon on one side of coord = k: at or above it (above) or at or below it.
Polygon Clip(const Polygon& in, bool onV, float k, bool above) {
    // Walks the edges in order, keeping inside corners and adding a point wherever an edge changes
    // sides, so the winding is preserved. A corner exactly on the line counts as inside for both
    // directions, so the pieces on either side both keep it. A polygon wholly outside comes back
    // with n = 0.
    Polygon out;
    auto inside = [&](const ScreenVertex& p) { return above ? Coord(p, onV) >= k : Coord(p, onV) <= k; };
    for (int i = 0; i < in.n; ++i) {
        const ScreenVertex& p = in.v[i];
        const ScreenVertex& q = in.v[(i + 1) % in.n];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out.v[out.n++] = p;
        if (pin != qin) out.v[out.n++] = Crossing(p, q, onV, k);
    }
    return out;
}

bool Finite(const ScreenVertex& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.u) && std::isfinite(p.v);
}

// Not-a-number fails both comparisons, so BatchFitsOneCopy needs no separate finite test for u and
// v.
bool InUnit(float c) { return c >= 0.0f && c <= 1.0f; }

void Emit(const Polygon& piece, std::vector<ScreenVertex>& vertices, std::vector<int>& indices) {
    if (piece.n < 3) return;
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), piece.v, piece.v + piece.n);
    // A fan from the first corner, which works because the pieces are convex: five corners give
    // (0,1,2), (0,2,3) and (0,3,4), each offset by base.
    for (int i = 1; i + 1 < piece.n; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

// Coordinates of a piece that lies in the copy (cu, cv), moved into the first copy or held at its edges.
void IntoFirstCopy(Polygon& piece, WrapMode wrap, float cu, float cv) {
    for (int i = 0; i < piece.n; ++i) {
        ScreenVertex& p = piece.v[i];
        // In copy 2, u = 2.25 becomes 0.25 and the far edge u = 3 becomes 1, not 0, so the piece
        // does not run backwards through the texture.
        if (wrap == WrapMode::Repeat) {
            p.u -= cu;
            p.v -= cv;
        }
        p.u = std::clamp(p.u, 0.0f, 1.0f);
        p.v = std::clamp(p.v, 0.0f, 1.0f);
    }
}

void CutTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, WrapMode wrap,
                 std::vector<ScreenVertex>& vertices, std::vector<int>& indices) {
    Polygon tri;
    tri.v[0] = a;
    tri.v[1] = b;
    tri.v[2] = c;
    tri.n = 3;
    // First and last copy touched. A range of 0.5 to 2 gives copies 0 and 1, since ending exactly
    // on a border does not open the next copy. When all corners sit on one whole number, the last
    // would fall below the first, and the outer max raises it back.
    const float u0 = std::floor(std::min({a.u, b.u, c.u})), u1 = std::max(std::ceil(std::max({a.u, b.u, c.u})) - 1, u0);
    const float v0 = std::floor(std::min({a.v, b.v, c.v})), v1 = std::max(std::ceil(std::max({a.v, b.v, c.v})) - 1, v0);
    // 100 by 50 copies make 5000, over the limit, so the triangle stays whole and is clamped even
    // when the texture repeats.
    if ((u1 - u0 + 1) * (v1 - v0 + 1) > static_cast<float>(kMaxCells)) {
        IntoFirstCopy(tri, WrapMode::Clamp, 0, 0);
        Emit(tri, vertices, indices);
        return;
    }
    for (float cu = u0; cu <= u1; ++cu) {
        Polygon column = tri;
        // The outermost copies need no cut on their outer side, as the triangle does not reach
        // past it. The column is cut once and reused for every cell along v.
        if (cu > u0) column = Clip(column, false, cu, true);
        if (cu < u1) column = Clip(column, false, cu + 1, false);
        if (column.n < 3) continue;
        for (float cv = v0; cv <= v1; ++cv) {
            Polygon piece = column;
            if (cv > v0) piece = Clip(piece, true, cv, true);
            if (cv < v1) piece = Clip(piece, true, cv + 1, false);
            if (piece.n < 3) continue;
            IntoFirstCopy(piece, wrap, cu, cv);
            Emit(piece, vertices, indices);
        }
    }
}

}  // namespace

bool BatchFitsOneCopy(const DrawBatch& batch, bool textured) {
    const auto& v = batch.vertices;
    if (batch.indices.size() % 3 != 0) return false;
    for (int i : batch.indices)
        if (i < 0 || static_cast<std::size_t>(i) >= v.size()) return false;
    for (const ScreenVertex& p : v) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (textured && !(InUnit(p.u) && InUnit(p.v))) return false;
    }
    return true;
}

void CutIntoCopies(const DrawBatch& batch, std::optional<WrapMode> wrap, std::vector<ScreenVertex>& vertices,
                   std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    const auto& v = batch.vertices;
    const auto& idx = batch.indices;
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const auto a = static_cast<std::size_t>(idx[i]), b = static_cast<std::size_t>(idx[i + 1]),
                   c = static_cast<std::size_t>(idx[i + 2]);
        // Must come before the finite test, which already reads the vertices through these
        // indices.
        if (idx[i] < 0 || idx[i + 1] < 0 || idx[i + 2] < 0 || a >= v.size() || b >= v.size() || c >= v.size()) continue;
        if (!Finite(v[a]) || !Finite(v[b]) || !Finite(v[c])) continue;
        if (wrap) {
            CutTriangle(v[a], v[b], v[c], *wrap, vertices, indices);
        } else {
            Polygon tri;
            tri.v[0] = v[a];
            tri.v[1] = v[b];
            tri.v[2] = v[c];
            tri.n = 3;
            Emit(tri, vertices, indices);
        }
    }
}

}  // namespace engine
