// The sea and the water surfaces of a scene: OceanMesh and WaterMesh keep the values their meshes were laid
// out with, beside the meshes themselves. Nothing moves or changes them while the game runs; laying the
// meshes out from these values is a step of authoring, and the scene stores its result.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"

namespace VoTech {

class OceanMesh final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    // The mesh of the mesh filter on the same object (null without a filter); setting it gives it to that
    // filter, and does nothing without one.
    engine::Mesh* mesh() const;
    void SetMesh(engine::Mesh* value);
    // The same for the mesh filter of the surrounding tiles.
    engine::Mesh* extraMesh() const;
    void SetExtraMesh(engine::Mesh* value);

    engine::Ref<engine::MeshFilter> extraMeshFilter;
    float minDistance = 0.17f;
    float maxDistance = 0.4f;
    std::int32_t segmentCount = 32;
    std::int32_t stripCount = 5;
    engine::Vec2 offset{0, 0};
    engine::Vec2 coreScale{1, 1};
    engine::Vec2 coreOffset{0, 0};
    engine::Rect extraRect{-1, -1, 2, 2};
    engine::Vec2 extraTiles{1, 1};
};

// One line along which a water surface was laid out.
struct WaterMeshLine {
    engine::Vec2 a;
    engine::Vec2 b;
    float blendFactor = 0;
    float density = 0;

    void Fields(engine::FieldSet& f) { f("a", a)("b", b)("blendFactor", blendFactor)("density", density); }
    engine::Vec2 Center() const { return (a + b) / 2; }
    float Length() const { return (b - a).Length(); }
};

class WaterMesh final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    float uvFactor = 1;
    engine::Vec2 uvShift{0, 0};
    // The surface's mesh, as the scene's set-up hands it over (scene files hold no meshes of their own).
    engine::Ref<engine::Mesh> mesh;
    std::vector<WaterMeshLine> lines;
};

}  // namespace VoTech
