/*
 * Stores mesh data as separate arrays and tracks when it changes. Each setter takes over its array
 * and raises the version, while new vertices also mark the bounds stale, to be worked out on the
 * next read. Vertices must be set before triangles, because SetTriangles checks indices against
 * the current vertex list.
 */
#include "engine/graphics/mesh.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void Bounds::Encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
}

// Boxes that merely touch count as intersecting: 0..1 and 1..2 on x pass that axis. All three axes
// must overlap.
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

Mesh* Mesh::Create(std::string name) {
    Mesh* m = CreateAsset<Mesh>();
    m->SetName(std::move(name));
    return m;
}

// The version keeps rising instead of restarting, so a reader that remembers an earlier number
// still sees a change.
void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    submeshes_.assign(1, {});
    bounds_ = {};
    boundsStale_ = false;
    ++version_;
}

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    boundsStale_ = true;
    ++version_;
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color32> c) {
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    ++version_;
}

// Every check comes before the write, so a refused list leaves the old triangles and the version
// as they were. An empty list passes and empties the submesh.
bool Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("mesh " + name() + ": no submesh " + std::to_string(submesh));
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("mesh " + name() + ": triangle list of " + std::to_string(indices.size()) + " indices");
        return false;
    }
    // With 4 vertices, index 3 is accepted and 4 refused. Negatives are tested first, since the
    // cast would turn them into huge values.
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) {
            Log::Error("mesh " + name() + ": triangle index " + std::to_string(i) + " past " +
                       std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    ++version_;
    return true;
}

// A submesh out of range gives a shared empty list, so the returned reference stays valid.
const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

const Bounds& Mesh::bounds() const {
    if (boundsStale_) const_cast<Mesh*>(this)->RecalculateBounds();
    return bounds_;
}

// Starts from the first vertex, not from zero: points at x 3 and 5 give 3..5, without drawing in
// the origin. The version stays put because the geometry has not changed.
void Mesh::RecalculateBounds() {
    boundsStale_ = false;
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
