/*
 * Maps the layout values of the sea and water surfaces to their stored keys, and passes mesh reads
 * and writes on to mesh filters, so OceanMesh keeps no mesh pointer of its own.
 */
#include "ui/water_meshes.h"

#include "engine/core/object.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"

namespace VoTech {

void OceanMesh::Fields(engine::FieldSet& f) {
    f("extraMeshFilter", extraMeshFilter)("minDistance", minDistance)("maxDistance", maxDistance)(
        "segmentCount", segmentCount)("stripCount", stripCount)("offset", offset)("coreScale", coreScale)(
        "coreOffset", coreOffset)("extraRect", extraRect)("extraTiles", extraTiles);
}

// The filter is looked up on each call, so a filter added or replaced later is picked up.
engine::Mesh* OceanMesh::mesh() const {
    const auto* filter = object()->GetComponent<engine::MeshFilter>();
    return filter ? filter->mesh() : nullptr;
}

void OceanMesh::SetMesh(engine::Mesh* value) {
    if (auto* filter = object()->GetComponent<engine::MeshFilter>()) filter->SetMesh(value);
}

engine::Mesh* OceanMesh::extraMesh() const {
    const engine::MeshFilter* filter = extraMeshFilter.get();
    return filter ? filter->mesh() : nullptr;
}

// This filter comes from the stored reference, so it may sit on another object.
void OceanMesh::SetExtraMesh(engine::Mesh* value) {
    if (engine::MeshFilter* filter = extraMeshFilter.get()) filter->SetMesh(value);
}

void WaterMesh::Fields(engine::FieldSet& f) { f("uvFactor", uvFactor)("uvShift", uvShift)("lines", lines); }

}  // namespace VoTech
