// Dynamic meshes: 3-D positions, texture coordinates, 8-bit colours, normals and one triangle list per
// submesh (a renderer draws submesh i with its material i).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/asset.h"

namespace engine {

// An axis-aligned box by its centre and half sizes.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2; }
    bool operator==(const Bounds&) const = default;
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // Grows to hold the point.
    void Encapsulate(Vec3 p);
    bool Intersects(const Bounds& o) const;
};

class Mesh final : public Asset {
public:
    static Mesh* Create(std::string name = {});

    // Forgets every vertex and triangle (the submesh count stays 1).
    void Clear();
    std::size_t vertexCount() const { return vertices_.size(); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    void SetVertices(std::vector<Vec3> v);
    void SetUVs(std::vector<Vec2> uv);
    void SetColors(std::vector<Color32> c);
    void SetNormals(std::vector<Vec3> n);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // At least 1; new submeshes start empty, dropped ones are gone.
    void SetSubMeshCount(int count);
    // Indices of whole triangles; indices past the vertex list are refused (logged).
    bool SetTriangles(std::vector<int> indices, int submesh = 0);
    const std::vector<int>& GetTriangles(int submesh = 0) const;

    // Kept up to date: vertex changes mark it stale and it is recomputed when read.
    const Bounds& bounds() const;
    void RecalculateBounds();
    // Every change bumps it.
    std::uint64_t version() const { return version_; }

    Mesh() : submeshes_(1) {}

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Color32> colors_;
    std::vector<Vec3> normals_;
    std::vector<std::vector<int>> submeshes_;
    mutable Bounds bounds_;
    mutable bool boundsStale_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace engine
