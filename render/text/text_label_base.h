// VoTextLabelBase: what the bitmap-font label (VoTextLabel) and the engine-font label (VoHostTextLabel)
// share: the start values and their setters, the effective opacity from the opacity tree written into the
// vertex alphas, the mesh filter and renderer they draw with, and filling and clearing the mesh. Each label
// reads its own fields, lays out its own glyphs and decides when it rebuilds.
//
// Before the label starts, setters only store values. From then on a text change rebuilds the mesh, an
// opacity change rewrites only the vertex alphas, and colour, scale and offset wait for the next rebuild.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "render/opacity/opacity_controllable.h"
#include "render/render_types.h"

namespace VoTech {

class VoTextLabelBase : public engine::Component, public IVoOpacityControllable, public IVoOpaque {
public:
    // The empty material list a label without glyphs gets.
    static const std::vector<engine::Material*> zeroMaterial;

    // Leaves the controller and destroys the mesh.
    void OnDestroy() override;

    void SetText(std::string value);
    engine::Color color() const { return colorChanged_ ? color_ : startColor; }
    void SetColor(engine::Color value);
    float opacity() const override { return opacityChanged_ ? opacity_ : startOpacity; }
    void SetOpacity(float value) override;
    engine::Vec2 scale() const { return scaleChanged_ ? scale_ : startScale; }
    void SetScale(engine::Vec2 value);
    engine::Vec2 offset() const { return offsetChanged_ ? offset_ : startOffset; }
    void SetOffset(engine::Vec2 value);
    void ControllerOpacityChanged(float value) override;

    float effectiveOpacity() const { return effectiveOpacity_; }
    engine::Mesh* mesh() const { return mesh_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }

    engine::TextAlignment alignment = engine::TextAlignment::Center;
    std::string startText;
    engine::Color startColor = engine::Color::White();
    float startOpacity = 1;
    engine::Vec2 startScale{1, 1};
    engine::Vec2 startOffset{0, 0};
    engine::Ref<VoOpacityController> opacityController;

protected:
    VoTextLabelBase() = default;

    // Lays text_ out again into the mesh, or clears it; a text change calls it once the label has started.
    virtual void Rebuild() = 0;

    // The start: every value not set yet takes its start value (the text takes `text`).
    void TakeStartValues(std::string text);
    // The start: registration with the controller, then the object's mesh filter and renderer (added when
    // missing).
    void Attach();
    // The renderer is off at effective opacity 0; otherwise the mesh's vertex alphas follow it.
    void RecalculateOpacity();
    // No mesh and no materials: the label shows nothing.
    void ClearMesh();
    // The mesh (created under `meshName` when missing) emptied and given the glyph quads' vertices and UVs,
    // the label's colour at the effective opacity and normals facing +z; the caller adds the triangles.
    engine::Mesh* FillMesh(const char* meshName, std::vector<engine::Vec3> vertices, std::vector<engine::Vec2> uvs);
    // The mesh to the filter and the materials to the renderer; a single material becomes its shared material.
    void ShowMesh(const std::vector<engine::Material*>& materials);

    std::string text_;
    engine::Vec2 scale_{1, 1};
    engine::Vec2 offset_{0, 0};
    bool textChanged_ = false;
    bool started_ = false;

private:
    engine::Color color_ = engine::Color::White();
    float opacity_ = 1;
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    bool colorChanged_ = false, opacityChanged_ = false, scaleChanged_ = false, offsetChanged_ = false;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Ref<engine::Mesh> mesh_;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
