// Sprites: the material from the atlas, the mesh filter and renderer, and what enabling, disabling and
// destroying a sprite do to them.
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"

namespace VoTech {

// ---- lifecycle

void VoSprite::FindVisualComponents() {
    engine::Object* o = object();
    if (!meshFilter_) {
        engine::MeshFilter* filter = o->GetComponent<engine::MeshFilter>();
        meshFilter_ = filter ? filter : o->AddComponent<engine::MeshFilter>();
    }
    if (!meshRenderer_) {
        engine::MeshRenderer* renderer = o->GetComponent<engine::MeshRenderer>();
        // Only a renderer added here gets its shadows switched off and its materials emptied; one
        // already on the object keeps its settings.
        if (!renderer) {
            renderer = o->AddComponent<engine::MeshRenderer>();
            renderer->castShadows = false;
            renderer->receiveShadows = false;
            renderer->SetSharedMaterials({});
        }
        meshRenderer_ = renderer;
    }
}

void VoSprite::OnEnable() {
    FindVisualComponents();
    // After a disable both mesh_ and material_ are empty, so the filter gets no mesh here and the
    // block below does the restoring.
    if (engine::MeshFilter* filter = meshFilter_.get()) filter->SetMesh(mesh_ ? mesh_->mesh() : nullptr);
    if (engine::MeshRenderer* renderer = meshRenderer_.get(); renderer && material_)
        renderer->SetSharedMaterial(material_->material());
    // Shown again: the frame the sprite stands on comes back with a material, as it was when disabled.
    if (started_ && !mesh_ && state_.IsReady && state_.Animation && atlas_) {
        // Disabling also dropped the instance material, so false still leads to a fresh acquire
        // here.
        UpdateMaterial(false);
        // CurrentFrame counts from the animation's start: with startIndex 12 and frame 3, atlas
        // frame 15 is shown.
        ShowFrame(state_.Animation->startIndex + state_.CurrentFrame);
        RecalculateColor();
    }
}

// Filter and renderer let go before the material is released and the mesh disposed, so neither
// still refers to them. The play state is untouched, which lets OnEnable restore the frame.
void VoSprite::ClearVisual() {
    if (engine::MeshFilter* filter = meshFilter_.get()) filter->SetMesh(nullptr);
    if (engine::MeshRenderer* renderer = meshRenderer_.get()) renderer->SetSharedMaterials({});
    ReleaseMaterial();
    if (mesh_) {
        mesh_->Dispose();
        mesh_.reset();
    }
}

void VoSprite::OnDisable() { ClearVisual(); }

void VoSprite::OnDestroy() {
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
    materialStack_.reset();
    onAnimationChanged.RemoveAllListeners();
    ClearVisual();
    // Whoever still waits on a cookie of this sprite hears that its play is over.
    newState_.Cleanup();
    state_.Cleanup();
    baseMaterial_.reset();
    authoredBaseMaterial_.Reset();
}

// ---- materials

engine::Material* VoSprite::baseMaterial() {
    // A flag decides, not a null test, because ChangeMaterial may set null on purpose and that
    // must not bring the authored material back.
    if (baseMaterialChanged_) return baseMaterial_.get();
    return authoredBaseMaterial_.Get(baseMaterialData, object()->name() + " base material");
}

void VoSprite::ReleaseMaterial() {
    // The fields are emptied before Release runs. In the instance case both fields hold the same
    // material, so it is released once.
    VoMaterialPtr held = std::move(material_);
    material_.reset();
    instanceMaterial_.reset();
    if (held) held->Release();
}

void VoSprite::UpdateMaterial(bool rebuild) {
    const std::shared_ptr<VoSpriteAtlas> atlas = atlas_;
    if (!atlas) return;
    // An existing instance is adjusted in place unless a rebuild is asked for, which keeps the
    // renderer's material.
    if (!rebuild && instanceMaterial_) {
        atlas->ReconfigureInstanceMaterial(*instanceMaterial_);
        return;
    }
    engine::Material* base;
    bool shared;
    // The top of the stack overrides the base material and brings its own sharing choice.
    if (materialStack_ && !materialStack_->empty()) {
        base = materialStack_->back().material.get();
        shared = materialStack_->back().shared;
    } else {
        base = baseMaterial();
        shared = !baseMaterialInstance;
    }
    engine::MeshRenderer* renderer = meshRenderer_.get();
    // A null base takes the shared path whatever the sharing flag says.
    if (!base || shared) {
        VoMaterialPtr acquired = atlas->AcquireMaterial(base);
        // The new material is acquired before the old one is released. If it is the same one, the
        // extra hold is given back and the renderer is left alone.
        if (acquired && acquired == material_) {
            acquired->Release();
            return;
        }
        ReleaseMaterial();
        material_ = std::move(acquired);
        if (renderer) renderer->SetSharedMaterial(material_ ? material_->material() : nullptr);
        return;
    }
    ReleaseMaterial();
    instanceMaterial_ = atlas->AcquireInstanceMaterial(base);
    material_ = instanceMaterial_;
    if (renderer) renderer->SetSharedMaterial(material_->material());
}

void VoSprite::ChangeMaterial(engine::Material* newMaterial, bool shared) {
    engine::Material* current = baseMaterial();
    // The two flags have opposite senses, so equal values mean the sharing differs: with
    // baseMaterialInstance false, asking for shared false switches the same material to an
    // instance. For null there is nothing to switch.
    const bool otherSharing = newMaterial && newMaterial == current && baseMaterialInstance == shared;
    if (newMaterial == current && !otherSharing) return;
    baseMaterial_ = newMaterial;
    baseMaterialChanged_ = true;
    baseMaterialInstance = !shared;
    // While the stack holds an entry, that entry still decides what is drawn; the new base is only
    // remembered.
    UpdateMaterial(true);
}

void VoSprite::PushMaterial(engine::Material* pushed, bool shared) {
    // The stack is created on the first push, so a sprite that never pushes carries just a null
    // pointer.
    if (!materialStack_) {
        materialStack_ = std::make_unique<std::vector<MaterialPair>>();
        materialStack_->reserve(1);
    }
    materialStack_->push_back({pushed, shared});
    UpdateMaterial(true);
}

void VoSprite::PopMaterial() {
    if (materialStack_ && !materialStack_->empty()) materialStack_->pop_back();
}

}  // namespace VoTech
