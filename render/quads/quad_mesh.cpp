// Quad meshes.
#include "render/quads/quad_mesh.h"

#include <vector>

#include "engine/core/object.h"

namespace VoTech {
namespace {

// One count for all quads, kept inside a function so that it is initialised on first use, whatever
// the order in which other statics are set up.
int& liveQuads() {
    static int count = 0;
    return count;
}

}  // namespace

int VoQuadMesh::loadedMeshes() { return liveQuads(); }

VoQuadMesh::VoQuadMesh(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 shift, engine::Rect uvArea,
                       engine::Color32 colour, const engine::Object* owner) {
    WritePositions(spriteArea, scale, shift);
    WriteUVs(uvArea);
    colors_.fill(colour);
    // Hidden, not saved and dynamic are the engine's defaults for meshes made in code.
    mesh_ = engine::Mesh::Create(owner ? owner->name() + " quad" : std::string("quad"));
    mesh_->SetVertices({vertices_.begin(), vertices_.end()});
    mesh_->SetUVs({uvs_.begin(), uvs_.end()});
    mesh_->SetColors({colors_.begin(), colors_.end()});
    mesh_->SetNormals(std::vector<engine::Vec3>(4, engine::Vec3{0, 0, 1}));
    // Vertices run top left, bottom left, bottom right, top right. The two triangles share the
    // diagonal from 0 to 2, and both are clockwise with y upwards.
    mesh_->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh_->RecalculateBounds();
    // Records that this quad is in the count, so Dispose takes it out only once.
    counted_ = true;
    ++liveQuads();
}

VoQuadMesh::~VoQuadMesh() { Dispose(); }

void VoQuadMesh::WritePositions(engine::Rect r, engine::Vec2 s, engine::Vec2 t) {
    // Scale applies before the shift, about the sprite's origin and not its centre: x = 10, width
    // 20, scale 2 and shift 5 give 25 and 65. A negative scale mirrors the quad.
    const float left = r.x * s.x + t.x, right = (r.x + r.width) * s.x + t.x;
    const float bottom = r.y * s.y + t.y, top = (r.y + r.height) * s.y + t.y;
    vertices_ = {engine::Vec3{left, top, 0}, engine::Vec3{left, bottom, 0}, engine::Vec3{right, bottom, 0},
                 engine::Vec3{right, top, 0}};
}

void VoQuadMesh::WriteUVs(engine::Rect uv) {
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // The corners must come in the same order as in WritePositions, or the picture would be turned
    // or twisted on the quad.
    uvs_ = {engine::Vec2{u0, v1}, engine::Vec2{u0, v0}, engine::Vec2{u1, v0}, engine::Vec2{u1, v1}};
}

// Colours and triangles are left alone, so an alpha set earlier survives a new size or crop. The
// bounds are recalculated because the corners may have moved.
void VoQuadMesh::Adjust(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 shift, engine::Rect uvArea) {
    WritePositions(spriteArea, scale, shift);
    WriteUVs(uvArea);
    if (engine::Mesh* m = mesh_.get()) {
        m->SetVertices({vertices_.begin(), vertices_.end()});
        m->SetUVs({uvs_.begin(), uvs_.end()});
        m->RecalculateBounds();
    }
}

void VoQuadMesh::SetUVArea(engine::Rect uvArea) {
    WriteUVs(uvArea);
    // No new bounds are needed, as the positions stay the same.
    if (engine::Mesh* m = mesh_.get()) m->SetUVs({uvs_.begin(), uvs_.end()});
}

void VoQuadMesh::SetAlpha(std::uint8_t alpha) {
    // Only alpha changes; the tint given at construction stays in the other channels.
    for (auto it = colors_.rbegin(); it != colors_.rend(); ++it) it->a = alpha;
    if (engine::Mesh* m = mesh_.get()) m->SetColors({colors_.begin(), colors_.end()});
}

// May run more than once: Release calls it and the destructor calls it again. After the first run
// counted_ is false and the reference empty, so nothing is subtracted or destroyed twice.
void VoQuadMesh::Dispose() {
    if (engine::Mesh* m = mesh_.get()) {
        if (counted_) --liveQuads();
        engine::DestroyAsset(m);
    } else if (counted_) {
        // The mesh went with the asset store (the engine ended first); it is no longer loaded either.
        --liveQuads();
    }
    counted_ = false;
    mesh_.reset();
}

VoQuadMeshPtr VoQuadMeshFactory::Acquire(engine::Rect spriteArea, engine::Vec2 scale, engine::Vec2 offset,
                                         engine::Rect uvArea, const engine::Object* owner) {
    return std::make_unique<VoQuadMesh>(spriteArea, scale, offset, uvArea, engine::Color32{255, 255, 255, 255}, owner);
}

// Takes the caller's pointer by reference and leaves it null, so later checks such as "if (mesh_)"
// see that the quad is gone. A pointer that is already null is accepted.
void VoQuadMeshFactory::Release(VoQuadMeshPtr& mesh) {
    if (mesh) mesh->Dispose();
    mesh.reset();
}

}  // namespace VoTech
