// The shared part of the backgrounds.
#include "render/quads/background_base.h"

#include "engine/core/object.h"
#include "render/core/graphics_core.h"
#include "render/materials/texture_bundle.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Runs the life of a background quad: choosing a material, building the mesh and fading it. Init
// does the set-up and is called from both OnEnable and Start, so it reuses a material or quad that
// is already there. OnDisable gives both up, and the next OnEnable builds them again. Opacity and
// size changes made before the start are only stored; started_ decides whether they reach the quad
// at once.
void VoBackgroundBase::Fields(engine::FieldSet& f) {
    f("texture", texture)("textureBundle", textureBundle)("material", material_.value)("size", size)(
        "startOpacity", startOpacity)("opacityController", opacityController);
}

void VoBackgroundBase::SetOwnOpacity(float value) {
    if (opacity_.Set(value) && started_) RecalculateOpacity();
}

void VoBackgroundBase::ControllerOpacityChanged(float value) {
    opacity_.parentOpacity = value;
    if (started_) RecalculateOpacity();
}

void VoBackgroundBase::SetBackgroundSize(engine::Vec2 value) {
    const engine::Vec2 d = value - size;
    // The limit is on the squared length, so it ignores moves shorter than 0.00001: a change of
    // 0.000005 in x gives 2.5e-11 and is dropped.
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    size = value;
    if (started_) RecomputeQuad();
}

void VoBackgroundBase::TextureUpdated(const VoTextureHandle& /*handle*/, engine::Texture* /*texture*/) {
    if (currentMaterial_ && mesh_) RecomputeQuad();
}

void VoBackgroundBase::OnEnable() {
    VoQuadMeshFactory::Release(mesh_);
    Init();
    // A background enabled again shows its faded state at once, not a fresh opaque quad.
    if (started_) RecalculateOpacity();
}

void VoBackgroundBase::Start() {
    if (started_) return;
    opacity_.TakeStartValue(startOpacity);
    VoOpacityController* controller = opacityController.get();
    // An opacity pushed while connecting here is only stored, because started_ is still false. On
    // the other path, after started_ is set, the same push recalculates at once.
    if (controller && registersBeforeStart()) opacityConnection_ = controller->Connect(this);
    started_ = true;
    if (controller && !registersBeforeStart()) opacityConnection_ = controller->Connect(this);
    RecalculateOpacity();
    Init();
}

void VoBackgroundBase::OnDisable() {
    // The renderer lets go first, so that it does not hold a material that DropMaterial may
    // destroy. The filter likewise loses its mesh before the quad is released.
    if (engine::MeshRenderer* r = renderer_.get()) r->SetSharedMaterial(nullptr);
    DropMaterial();
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(nullptr);
    VoQuadMeshFactory::Release(mesh_);
}

void VoBackgroundBase::OnDestroy() {
    // Disabling came first; this covers a component destroyed without having been disabled.
    DropMaterial();
    VoQuadMeshFactory::Release(mesh_);
    material_.Destroy();
}

void VoBackgroundBase::DropMaterial() {
    if (ppmaterial_) {
        // Forgotten as well as released, so that the next set-up acquires afresh instead of releasing twice.
        ppmaterial_->Release();
        ppmaterial_.reset();
    } else if (ownMaterial_) {
        // Only a material made from the texture is destroyed; an authored one is merely forgotten
        // here.
        engine::DestroyAsset(currentMaterial_.get());
    }
    ownMaterial_ = false;
    currentMaterial_.reset();
}

bool VoBackgroundBase::TakeAuthoredMaterial() {
    engine::Material* authored = material_.Get(object()->name());
    if (!authored) return false;
    currentMaterial_ = authored;
    ownMaterial_ = false;
    return true;
}

bool VoBackgroundBase::TakeBundleMaterial(bool requireUnload) {
    if (textureBundle.empty()) return false;
    if (ppmaterial_) ppmaterial_->Release();
    ppmaterial_.reset();
    if (auto bundle = VoTextureBundleBase::Load(textureBundle)) ppmaterial_ = bundle->AcquireMaterial();
    if (ppmaterial_) {
        if (requireUnload) ppmaterial_->RequireUnload();
        currentMaterial_ = ppmaterial_->material();
    }
    ownMaterial_ = false;
    // Naming a bundle settles the choice even when it yields no material: the caller then does not
    // fall back to the texture, and currentMaterial_ stays empty, so a later Init tries the bundle
    // again.
    return true;
}

bool VoBackgroundBase::TakeTextureMaterial() {
    if (texture.empty()) return false;
    currentMaterial_ = MakeTextureMaterial(texture, object()->name());
    ownMaterial_ = currentMaterial_.get() != nullptr;
    return true;
}

engine::Rect VoBackgroundBase::SnappedRectangle() const {
    engine::Rect area = LocalRectangle();
    // Without a graphics core the rectangle is used unsnapped.
    if (VoGraphicsCore* core = VoGraphicsCore::current()) area = core->CorrectSpriteArea(area);
    return area;
}

void VoBackgroundBase::Init() {
    ChooseMaterial();
    engine::Material* material = currentMaterial_.get();
    if (material) {
        // The second Init, after enabling and starting, adjusts the existing quad instead of
        // acquiring another. Without a material no quad is made, and the filter below is given
        // null if there was none.
        if (mesh_) mesh_->Adjust(SnappedRectangle(), {1, 1}, {0, 0}, TextureArea());
        else mesh_ = VoQuadMeshFactory::Acquire(SnappedRectangle(), {1, 1}, {0, 0}, TextureArea(), object());
    }
    engine::MeshFilter* filter = FindOrAddMeshFilter(*object());
    filter_ = filter;
    filter->SetMesh(mesh_ ? mesh_->mesh() : nullptr);
    engine::MeshRenderer* renderer = FindOrAddMeshRenderer(*object());
    renderer_ = renderer;
    if (material) renderer->SetSharedMaterial(material);
}

void VoBackgroundBase::RecomputeQuad() {
    // Without a quad nothing is lost: the next Init reads the new size through LocalRectangle.
    if (mesh_) mesh_->Adjust(SnappedRectangle(), {1, 1}, {0, 0}, TextureArea());
}

void VoBackgroundBase::RecalculateOpacity() { ApplyQuadOpacity(opacity_.Recompute(), mesh_.get(), renderer_.get()); }

}  // namespace VoTech
