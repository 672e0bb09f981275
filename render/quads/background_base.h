// What the two background components share: a quad with a material, its mesh filter and renderer, the
// opacity rules of quads, the background size, and the release of materials when disabled. Each background
// says where its rectangle lies, which part of the texture it shows and where its material comes from.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "render/materials/vo_material.h"
#include "render/opacity/opacity_controllable.h"
#include "render/quads/background_material.h"
#include "render/quads/quad_mesh.h"
#include "render/quads/quad_opacity.h"
#include "render/render_types.h"
#include "render/textures/texture_types.h"

namespace VoTech {

class VoBackgroundBase : public engine::Component, public IVoOpacityControllable, public IVoTextureEventListener {
public:
    // "texture" (a resource path), "textureBundle" (a bundle's resource path), "material" (a material path or
    // description), "size", "startOpacity", "opacityController".
    void Fields(engine::FieldSet& f) override;
    // Any quad is disposed and the set-up runs; once started, the effective opacity is applied again.
    void OnEnable() override;
    // Once: the start opacity (unless set), registration with the controller, the opacity applied, set-up.
    void Start() override;
    // The renderer loses its material, the material is released (or destroyed when made here) and
    // forgotten, the quad is disposed.
    void OnDisable() override;
    void OnDestroy() override;

    void ControllerOpacityChanged(float value) override;
    // With a material and a quad, the quad is recomputed as after a size change.
    void TextureUpdated(const VoTextureHandle& handle, engine::Texture* texture) override;

    // The own opacity: the set value, else startOpacity as authored. The setter clamps to 0..1 and ignores
    // the current value.
    float GetOpacity() const { return opacity_.Get(startOpacity); }
    void SetOwnOpacity(float value);
    float effectiveOpacity() const { return opacity_.effectiveOpacity; }

    engine::Vec2 backgroundSize() const { return size; }
    // Ignores a change whose squared length is below 1e-10; recomputes the quad once started.
    void SetBackgroundSize(engine::Vec2 value);

    // Code's engine material in place of the authored one (before the component is enabled); not owned.
    void SetAuthoredMaterial(engine::Material* value) { material_.Set(value); }

    VoQuadMesh* quad() const { return mesh_.get(); }
    engine::Material* currentMaterial() const { return currentMaterial_.get(); }
    // The reference-counted material in use (a bundle's shared one, or one given by code), if any.
    VoMaterial* sharedMaterial() const { return ppmaterial_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }
    bool isStarted() const { return started_; }

    std::string texture;
    std::string textureBundle;
    engine::Vec2 size{0, 0};
    float startOpacity = 1;
    engine::Ref<VoOpacityController> opacityController;

protected:
    // The rectangle in local units, before it is snapped to the pixel grid.
    virtual engine::Rect LocalRectangle() const = 0;
    virtual engine::Rect TextureArea() const = 0;
    // Fills currentMaterial_ (and ppmaterial_ / ownMaterial_) when it can.
    virtual void ChooseMaterial() = 0;
    // Whether the start registers with the controller before marking the component started.
    virtual bool registersBeforeStart() const { return false; }

    // The shared parts of choosing: the authored material, else a bundle's shared material, else the
    // texture. A previous bundle material is released before another is acquired.
    bool TakeAuthoredMaterial();
    bool TakeBundleMaterial(bool requireUnload);
    bool TakeTextureMaterial();

    void Init();
    void RecomputeQuad();
    void RecalculateOpacity();
    // Releases (or destroys) the material in use and forgets it.
    void DropMaterial();
    engine::Rect SnappedRectangle() const;

    VoQuadOpacity opacity_;
    VoAuthoredMaterial material_;
    bool started_ = false;
    engine::Ref<engine::Material> currentMaterial_;
    VoMaterialPtr ppmaterial_;
    bool ownMaterial_ = false;  // currentMaterial_ was made here
    VoQuadMeshPtr mesh_;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;

private:
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
