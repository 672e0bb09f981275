// VoSpriteMesh: the dynamic mesh one sprite draws. A frame is a plain quad, a set of quads (a split frame) or
// a nine-slice grid of 4 × 4 vertices whose borders keep their size while the centre stretches. The mesh is
// updated in place and rebuilt only when a frame needs a different number of vertices; every vertex carries
// the same colour, whose alpha is the sprite's effective opacity.
//
// Geometry is in the sprite's local units: S is the sprite's scale and O its offset. A rectangle's corners go
// (x, y), (x, y + h), (x + w, y + h), (x + w, y), each scaled by S and moved by O; its two triangles are
// (0, 1, 2) and (0, 2, 3).
#pragma once

#include <array>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/mesh.h"
#include "render/sprites/sprite_atlas.h"

namespace VoTech {

class VoSpriteMesh {
public:
    VoSpriteMesh(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Vec2 scale, engine::Vec2 shift,
                 engine::Color color);
    VoSpriteMesh(const VoSpriteMesh&) = delete;
    VoSpriteMesh& operator=(const VoSpriteMesh&) = delete;
    ~VoSpriteMesh() { Dispose(); }

    // Shows a frame: positions and texture coordinates, and when rebuilt, triangles, normals and colours.
    // `color` is (r, g, b of the sprite's colour, its effective opacity).
    void AdjustSprite(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Vec2 scale, engine::Vec2 shift,
                      engine::Color color);
    // Recomputes the positions only.
    void AdjustSize(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Vec2 scale, engine::Vec2 shift);
    // Rewrites the colours only.
    void AdjustColor(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Color color);
    // The area a frame covers at this scale and offset.
    static engine::Rect CalculateSpriteArea(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Vec2 scale,
                                            engine::Vec2 shift);
    // Destroys the engine mesh at once; a second call does nothing.
    void Dispose();

    engine::Mesh* mesh() const { return mesh_.get(); }
    // Live engine meshes made by sprite meshes.
    static int loadedMeshes();

    // The vertex count a frame needs: 16 for nine-slice, else 4 per split rectangle (at least one).
    static int VertexCount(const VoSpriteInfo& sprite);
    // Each channel clamped to 0..1, times 255, rounded to the nearest with halves to even.
    static engine::Color32 ConvertColor(engine::Color color);

private:
    std::vector<engine::Vec3> Positions(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Vec2 scale,
                                        engine::Vec2 shift) const;

    engine::Ref<engine::Mesh> mesh_;
    // A plain quad's arrays, kept from frame to frame while the vertex count stays.
    bool keptQuad_ = false;
    std::array<engine::Vec3, 4> smallVertices_{};
    std::array<engine::Vec2, 4> smallUVs_{};
    std::array<engine::Color32, 4> smallColors_{};
};

}  // namespace VoTech
