// VoQuadMesh: one dynamic four-vertex mesh (positions, texture coordinates, 8-bit colours) that its owner
// rewrites in place; VoQuadMeshFactory makes and disposes them. Backgrounds, cropped sprites, faders and the
// black screen draw with it.
#pragma once

#include <array>
#include <memory>

#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/mesh.h"

namespace engine {}

namespace VoTech {

// Vertex order: 0 top left, 1 bottom left, 2 bottom right, 3 top right; triangles (0, 2, 1) and (0, 3, 2).
// A vertex's position is (x·sx + tx, y·sy + ty, 0) for the rectangle's corner (x, y), the scale (sx, sy) and
// the shift (tx, ty); its texture coordinate is the matching corner of the texture area.
class VoQuadMesh {
public:
    VoQuadMesh(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 shift, engine::Rect uvArea,
               engine::Color32 colour, const engine::Object* owner = nullptr);
    VoQuadMesh(const VoQuadMesh&) = delete;
    VoQuadMesh& operator=(const VoQuadMesh&) = delete;
    // Disposes it.
    ~VoQuadMesh();

    // Rewrites positions and texture coordinates in place, uploads both and recomputes the bounds; the
    // colours stay.
    void Adjust(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 shift, engine::Rect uvArea);
    // Writes the texture coordinates of an area and uploads them.
    void SetUVArea(engine::Rect uvArea);
    // Every vertex's alpha (last to first), then the colours are uploaded.
    void SetAlpha(std::uint8_t alpha);
    // Drops the arrays and, while the engine mesh lives, destroys it at once. Safe to call twice.
    void Dispose();

    const std::array<engine::Vec3, 4>& vertices() const { return vertices_; }
    const std::array<engine::Color32, 4>& colors() const { return colors_; }
    const std::array<engine::Vec2, 4>& uvs() const { return uvs_; }
    // Null once disposed.
    engine::Mesh* mesh() const { return mesh_.get(); }

    // Engine meshes alive that quads made (the resources debugger shows it).
    static int loadedMeshes();

private:
    void WritePositions(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 shift);
    void WriteUVs(engine::Rect uvArea);

    std::array<engine::Vec3, 4> vertices_{};
    std::array<engine::Color32, 4> colors_{};
    std::array<engine::Vec2, 4> uvs_{};
    engine::Ref<engine::Mesh> mesh_;
    bool counted_ = false;
};

using VoQuadMeshPtr = std::unique_ptr<VoQuadMesh>;

class VoQuadMeshFactory {
public:
    // A new quad in opaque white. `owner` only names the mesh.
    static VoQuadMeshPtr Acquire(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 offset, engine::Rect uvArea,
                                 const engine::Object* owner = nullptr);
    // Disposes the quad and empties the pointer (nothing for none).
    static void Release(VoQuadMeshPtr& mesh);
    // Kept for the resources debugger; there is nothing to list.
    static void DumpMeshes() {}
};

}  // namespace VoTech
