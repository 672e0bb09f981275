// VoTextLabel: one line of text drawn with a bitmap font (VoBitmapFont) as a dynamic mesh: one quad per
// glyph, one submesh per used font page, vertex colours carrying the label's colour and its effective
// opacity from the opacity tree. The battle sets `text` and `opacity` for damage, healing and turn numbers.
//
//   {"type": "VoTextLabel", "font": "Fonts/Bitmap/BattleNumbers", "alignment": 1, "startText": "-25",
//    "startColor": "#ff6040", "startScale": [1, 1], "startOffset": [0, 0], "isLocalized": false,
//    "startOpacity": 1, "opacityController": {"ref": "Badge"}}
//
// Before the label starts, setters only store values. From then on a text change rebuilds the mesh, an
// opacity change rewrites only the vertex alphas, and colour, scale and offset wait for the next rebuild.
// The offset moves the aligned line on both axes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "render/opacity/opacity_controllable.h"
#include "render/text/vo_bitmap_font.h"

namespace VoTech {

class VoOpacityController;

class VoTextLabel final : public engine::Component, public IVoOpacityControllable, public IVoOpaque {
public:
    // The empty material list a label without glyphs gets.
    static const std::vector<engine::Material*> zeroMaterial;

    void Fields(engine::FieldSet& f) override;
    // Once: start values for what was not set, registration with the controller, the mesh filter and renderer
    // (added when missing, shadows off), then the opacity and the mesh.
    void Start() override;
    void OnDestroy() override;

    // The set text; before one was set, startText (localized when isLocalized).
    std::string text() const;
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
    bool isStarted() const { return started_; }
    engine::Mesh* mesh() const { return mesh_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }
    // The font asset, loaded from `font` on first use.
    VoBitmapFont* fontAsset();

    std::string font;  // resource path of the VoBitmapFont asset
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    std::string startText;
    engine::Color startColor = engine::Color::White();
    float startOpacity = 1;
    engine::Vec2 startScale{1, 1};
    engine::Vec2 startOffset{0, 0};
    engine::Ref<VoOpacityController> opacityController;
    bool isLocalized = false;

private:
    void RecalculateOpacity();
    void RebuildText();
    void ClearMesh();

    std::shared_ptr<VoBitmapFont> fontAsset_;
    bool fontLoaded_ = false;
    std::string text_;
    engine::Color color_ = engine::Color::White();
    float opacity_ = 1;
    engine::Vec2 scale_{1, 1};
    engine::Vec2 offset_{0, 0};
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    bool textChanged_ = false, colorChanged_ = false, opacityChanged_ = false, scaleChanged_ = false, offsetChanged_ = false;
    bool started_ = false;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Ref<engine::Mesh> mesh_;
};

}  // namespace VoTech
