// VoHostTextLabel: one line of text built as its own mesh from one of the engine's dynamic fonts. Glyph
// corners snap to whole world units (halves to the even neighbour), the vertex alpha follows the opacity
// tree, and the label lays itself out again whenever its font's glyph texture is rebuilt.
//
//   {"type": "VoHostTextLabel", "font": "Fonts/DemoSans+24", "material": "", "alignment": 1,
//    "startText": "Turn 3", "startSize": 24, "startColor": "#ffffff", "startScale": [1, 1], "startOffset": [0, 0]}
//
// The offset is added after aligning. A label on an object without a mesh filter and renderer adds them.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "render/opacity/opacity_controllable.h"

namespace VoTech {

class VoOpacityController;

class VoHostTextLabel final : public engine::Component, public IVoOpacityControllable, public IVoOpaque {
public:
    // "font" and "material" are resource paths (a font asset, a material file); without a material the
    // font's own material draws.
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;

    std::string text() const { return textChanged_ ? text_ : startText; }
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
    // The engine's notice that a font's glyph texture was rebuilt.
    void OnTextureRebuild(engine::Font* rebuilt);

    float effectiveOpacity() const { return effectiveOpacity_; }
    engine::Mesh* mesh() const { return mesh_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }
    // How many times the label laid itself out.
    int rebuildCount() const { return rebuilds_; }

    engine::Ref<engine::Font> font;
    engine::Ref<engine::Material> material;
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;  // authored, read by nothing
    std::string startText;
    int startSize = 0;
    engine::Color startColor = engine::Color::White();
    float startOpacity = 1;
    engine::Vec2 startScale{1, 1};
    engine::Vec2 startOffset{0, 0};
    engine::Ref<VoOpacityController> opacityController;

private:
    void RecalculateOpacity();
    void Rebuild();
    void ClearMesh();

    std::string fontPath_, materialPath_;
    std::string text_;
    engine::Color color_ = engine::Color::White();
    float opacity_ = 1;
    engine::Vec2 scale_{1, 1};
    engine::Vec2 offset_{0, 0};
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    bool textChanged_ = false, colorChanged_ = false, opacityChanged_ = false, scaleChanged_ = false, offsetChanged_ = false;
    bool started_ = false;
    bool rebuilding_ = false;
    int listener_ = 0;
    int rebuilds_ = 0;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Ref<engine::Mesh> mesh_;
};

}  // namespace VoTech
