// VoHostTextLabel: one line of text built as its own mesh from one of the engine's dynamic fonts. Glyph
// corners snap to whole world units (halves to the even neighbour), the vertex alpha follows the opacity
// tree, and the label lays itself out again whenever its font's glyph texture is rebuilt.
//
//   {"type": "VoHostTextLabel", "font": "Fonts/DemoSans+24", "material": "", "alignment": 1,
//    "startText": "Turn 3", "startSize": 24, "startColor": "#ffffff", "startScale": [1, 1], "startOffset": [0, 0]}
//
// Values, opacity and the mesh follow VoTextLabelBase. The offset is added after aligning. A label on an
// object without a mesh filter and renderer adds them.
#pragma once

#include <string>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/material.h"
#include "render/text/text_label_base.h"

namespace VoTech {

class VoHostTextLabel final : public VoTextLabelBase {
public:
    // "font" and "material" are resource paths (a font asset, a material file); without a material the
    // font's own material draws.
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    // Stops listening for glyph texture rebuilds, then leaves the controller and destroys the mesh.
    void OnDestroy() override;

    std::string text() const { return textChanged_ ? text_ : startText; }
    // The engine's notice that a font's glyph texture was rebuilt.
    void OnTextureRebuild(engine::Font* rebuilt);

    // How many times the label laid itself out.
    int rebuildCount() const { return rebuilds_; }

    engine::Ref<engine::Font> font;
    engine::Ref<engine::Material> material;
    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;  // authored, read by nothing
    int startSize = 0;

private:
    void Rebuild() override;

    std::string fontPath_, materialPath_;
    bool rebuilding_ = false;
    engine::Connection listener_;
    int rebuilds_ = 0;
};

}  // namespace VoTech
