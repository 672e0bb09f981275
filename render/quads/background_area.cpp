// Centred backgrounds showing an area of their texture.
#include "render/quads/background_area.h"

#include "engine/core/object.h"

namespace VoTech {

// Lets code replace the material and the shown texture area while the quad is alive. A material
// from SetMaterial and one from a bundle share ppmaterial_, so either is released the same way.
// Changing uvArea alone does not touch an existing quad; UpdateUV writes it.
void VoBackgroundArea::Fields(engine::FieldSet& f) {
    VoBackgroundBase::Fields(f);
    f("uvArea", uvArea);
}

void VoBackgroundArea::SetMaterial(const VoMaterialPtr& material) {
    if (material == ppmaterial_) return;
    requireUnload_ = false;
    if (material) material->Retain();
    engine::Material* engineMaterial = material ? material->material() : nullptr;
    if (engine::MeshRenderer* r = renderer_.get()) r->SetSharedMaterial(engineMaterial);
    // The renderer already has the new material, so it does not keep one destroyed here. An
    // authored material is neither released nor destroyed.
    if (ppmaterial_) ppmaterial_->Release();
    else if (ownMaterial_) engine::DestroyAsset(currentMaterial_.get());
    ppmaterial_ = material;
    currentMaterial_ = engineMaterial;
    ownMaterial_ = false;
    // A set-up that found no material made no quad, so the first material given after the start
    // has to make it.
    if (started_ && !mesh_ && engineMaterial) {
        mesh_ = VoQuadMeshFactory::Acquire(SnappedRectangle(), {1, 1}, {0, 0}, uvArea, object());
        if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(mesh_->mesh());
        // The new quad shows the current fade, not full opacity.
        RecalculateOpacity();
    }
}

void VoBackgroundArea::RequireUnload() {
    requireUnload_ = true;
    if (ppmaterial_) ppmaterial_->RequireUnload();
}

void VoBackgroundArea::UpdateUV() {
    if (mesh_) mesh_->SetUVArea(uvArea);
}

void VoBackgroundArea::ChooseMaterial() {
    if (ppmaterial_) {
        currentMaterial_ = ppmaterial_->material();
        ownMaterial_ = false;
        return;
    }
    if (currentMaterial_) return;
    if (!TakeAuthoredMaterial() && !TakeBundleMaterial(requireUnload_)) TakeTextureMaterial();
}

}  // namespace VoTech
