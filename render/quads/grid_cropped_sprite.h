// CroppedSprite (scene name "VoTech.CroppedSprite"): one atlas frame drawn whole as a 3 × 3 grid of 20
// vertices. The centre cell, bounded by fractional crop factors, shows at the sprite's opacity and the eight
// border cells at a separate crop opacity, so the cropped-away part can be dimmed instead of hidden.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "framework/padding.h"
#include "render/materials/vo_material.h"
#include "render/opacity/opacity_controllable.h"
#include "render/quads/sprite_frame.h"
#include "render/render_types.h"

namespace VoTech {

class CroppedSprite final : public engine::Component, public IVoOpacityControllable {
public:
    static constexpr int VertexCount = 20;

    // Positions (or texture coordinates) of the 20 vertices for a rectangle and crop factors: 0–3 the centre
    // cell, 4–7 the same points for the border cells, then the outer edge from the lower left corner round
    // to the left side.
    static std::array<engine::Vec2, VertexCount> GridPoints(engine::Rect area, const Padding& cropFactors);
    // The 18 triangles of the nine cells.
    static const std::array<int, 54>& Triangles();

    // "spriteBundle", "startSprite", "startFrame", "startScale", "startOpacity", "startCropOpacity",
    // "opacityController".
    void Fields(engine::FieldSet& f) override;
    // After the start: set-up again, with the mesh and material given to the filter and renderer.
    void OnEnable() override;
    // Once: the start values (unless set), registration, set-up, the filter and renderer.
    void Start() override;
    // The mesh is destroyed and the material released.
    void OnDisable() override;
    void OnDestroy() override;

    void ControllerOpacityChanged(float value) override;

    float opacity() const { return opacityChanged_ ? opacity_ : startOpacity; }
    float cropOpacity() const { return cropOpacityChanged_ ? cropOpacity_ : startCropOpacity; }
    // Both clamp to 0..1, ignore the current value and apply once started.
    void SetOpacity(float value);
    void SetCropOpacity(float value);
    float effectiveOpacity() const { return effectiveOpacity_; }
    float effectiveCropOpacity() const { return effectiveCropOpacity_; }

    // Kept, and the vertices are rewritten, but the grid does not depend on it.
    engine::Vec2 scale() const { return scaleChanged_ ? scale_ : startScale; }
    void SetScale(engine::Vec2 value);

    const Padding& cropFactors() const { return cropFactors_; }
    // Nothing when equal to the current factors; once started with a mesh, positions and texture
    // coordinates are rewritten.
    void SetCropFactors(const Padding& factors);

    // Once started, the frame's rectangle; before, the rectangle of the frame the bundle would give.
    engine::Rect GetSpriteArea();
    void Preload();

    engine::Mesh* mesh() const { return mesh_.get(); }
    VoMaterial* material() const { return material_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }

    std::string spriteBundle;
    std::string startSprite;
    int startFrame = 0;
    engine::Vec2 startScale{1, 1};
    float startOpacity = 1;
    float startCropOpacity = 0;
    engine::Ref<VoOpacityController> opacityController;

private:
    void Configure();
    void CreateMesh();
    void WriteGeometry();
    void WriteColors();
    void RecalculateOpacity();
    void DestroyMesh();
    void ReleaseMaterial();
    void AttachToRenderer();
    void ComputeOpacities();

    Padding cropFactors_;
    bool scaleChanged_ = false;
    engine::Vec2 scale_{0, 0};
    bool opacityChanged_ = false;
    bool cropOpacityChanged_ = false;
    float opacity_ = 1;
    float cropOpacity_ = 1;
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    float effectiveCropOpacity_ = 1;
    bool started_ = false;
    VoMaterialPtr material_;
    std::optional<VoSpriteFrame> frame_;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Ref<engine::Mesh> mesh_;
    engine::Rect spriteArea_;
    engine::Rect uvArea_;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
