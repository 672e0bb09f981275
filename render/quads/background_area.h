// VoBackgroundArea: a centred textured quad that shows a chosen area of its texture, with a material that
// code can swap at run time; faded by the opacity tree.
#pragma once

#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "render/materials/vo_material.h"
#include "render/opacity/opacity_controllable.h"
#include "render/quads/background_base.h"

namespace VoTech {

class VoBackgroundArea final : public VoBackgroundBase, public IVoOpaque {
public:
    // The shared fields and "uvArea".
    void Fields(engine::FieldSet& f) override;

    float opacity() const override { return GetOpacity(); }
    void SetOpacity(float value) override { SetOwnOpacity(value); }

    // Nothing when it is the material in use. Otherwise the new one is retained and shown, the previous one
    // released (or destroyed when made here); once started, a quad is made if there was none.
    void SetMaterial(const VoMaterialPtr& material);
    // The material in use, and any bundle material acquired later, unloads its textures when released.
    void RequireUnload();
    // Writes the texture coordinates of uvArea into the quad (nothing without one).
    void UpdateUV();

    engine::Rect uvArea{0, 0, 1, 1};

protected:
    engine::Rect LocalRectangle() const override { return {-size.x / 2, -size.y / 2, size.x, size.y}; }
    engine::Rect TextureArea() const override { return uvArea; }
    // A material given by code first; otherwise, only while none is chosen, the authored material, else the
    // bundle's, else the texture's.
    void ChooseMaterial() override;
    bool registersBeforeStart() const override { return true; }

private:
    bool requireUnload_ = false;
};

}  // namespace VoTech
