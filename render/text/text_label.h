// VoTextLabel: one line of text drawn with a bitmap font (VoBitmapFont) as a dynamic mesh: one quad per
// glyph, one submesh per used font page, vertex colours carrying the label's colour and its effective
// opacity from the opacity tree. The battle sets `text` and `opacity` for damage, healing and turn numbers.
//
//   {"type": "VoTextLabel", "font": "Fonts/Bitmap/BattleNumbers", "alignment": 1, "startText": "-25",
//    "startColor": "#ff6040", "startScale": [1, 1], "startOffset": [0, 0], "isLocalized": false,
//    "startOpacity": 1, "opacityController": {"ref": "Badge"}}
//
// Values, opacity and the mesh follow VoTextLabelBase. The offset moves the aligned line on both axes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/field_set.h"
#include "render/text/text_label_base.h"
#include "render/text/vo_bitmap_font.h"

namespace VoTech {

class VoTextLabel final : public VoTextLabelBase {
public:
    void Fields(engine::FieldSet& f) override;
    // Once: start values for what was not set, registration with the controller, the mesh filter and renderer
    // (added when missing, shadows off), then the opacity and the mesh.
    void Start() override;

    // The set text; before one was set, startText (localized when isLocalized).
    std::string text() const;

    bool isStarted() const { return started_; }
    // The font asset, loaded from `font` on first use.
    VoBitmapFont* fontAsset();

    std::string font;  // resource path of the VoBitmapFont asset
    bool isLocalized = false;

private:
    void Rebuild() override;

    std::shared_ptr<VoBitmapFont> fontAsset_;
    bool fontLoaded_ = false;
};

}  // namespace VoTech
