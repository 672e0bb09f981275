// The demo's fading picture: a quad showing a texture bundle's shared material, faded by the opacity tree.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "render/materials/vo_material.h"
#include "render/opacity/opacity_controllable.h"
#include "render/opacity/opacity_leaf.h"

namespace Kestrava::Examples {

// A centred quad of `size` world units (its corner snapped to the pixel grid) with the shared material of
// the texture bundle at `bundle`. It follows the opacity tree as quads do: vertex alpha
// min(255, floor(opacity × 256)), and the renderer off at exactly 0.
class DemoFadingPicture final : public engine::Component, public VoTech::IVoOpacityControllable {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override;

    float effectiveOpacity() const { return leaf_.effectiveOpacity(); }
    VoTech::VoMaterial* material() const { return material_.get(); }

    std::string bundle;
    engine::Vec2 size{96, 96};

private:
    void ApplyOpacity();

    VoTech::VoOpacityLeaf leaf_;
    VoTech::VoMaterialPtr material_;
    engine::Ref<engine::Mesh> mesh_;
    engine::Ref<engine::MeshRenderer> renderer_;
};

// Registers the picture and the rendering framework's components for scene files.
void RegisterFadingDemo();

}  // namespace Kestrava::Examples
