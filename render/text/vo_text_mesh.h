// VoTextMesh: the component most interface texts use. It sits beside the engine's TextMesh and adds what
// that lacks: localized text whose character size and wrap width come from the localization tables per key
// ("<key>.Size", "<key>.Wrap"), colour spans whose alpha fades with the label in the opacity tree, a locale
// fallback font for scripts the font lacks, pre-rendered size variants loaded by name from "Fonts/", double
// resolution fonts on retina screens, and per-font material copies made from a base material.
//
//   {"type": "TextMesh", "text": "Demo.Greeting", "font": "Fonts/DemoSans+24", "characterSize": 1},
//   {"type": "VoTextMesh", "isLocalized": true, "richTextOpacity": true, "startOpacity": 1,
//    "opacityController": {"ref": "Panel"}, "doubleSizeFont": "", "doubleSizeFontMaterial": "", "baseMaterial": ""}
//
// The locale's fallback font (Localization::GetLocaleFallbackFont) is a font asset name under "Fonts/", as
// the size variants are. The label is invisible (alpha 0) from its creation until it starts.
//
// A label with "maxWidth" or "maxHeight" (in the label's own units; 0: no limit) fits its box once it has
// started and whenever its text changes: a line that is too wide breaks between words, and what is still too
// wide or too high is drawn smaller, down to "minFitScale" (0.7) of its size (text_fit.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/font.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/text_mesh.h"
#include "render/opacity/opacity_controllable.h"
#include "render/render_types.h"
#include "render/text/rich_text_alpha.h"
#include "render/text/text_mesh_fonts.h"

namespace VoTech {

// May rewrite a localized text (by reference) before it is wrapped.
using VoTextMeshProcessLocalizedText = std::function<void(VoTextMesh& label, std::string_view key, std::string& text)>;

class VoTextMesh final : public engine::Component, public IVoOpacityControllable, public IVoOpaque {
public:
    // "doubleSizeFont" is a font asset path, "doubleSizeFontMaterial" and "baseMaterial" material paths.
    void Fields(engine::FieldSet& f) override;
    // Finds the text mesh (localizing its text) and hides it until the label starts.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The start step at once, for labels made from code.
    void Initialize();

    // The engine text mesh on the object, found on first use; a localized label then replaces its authored
    // id by the localized text. Null when the object has none.
    engine::TextMesh* textMesh();

    // Empty without a text mesh; with richTextOpacity the text as assigned (before rewriting).
    std::string text();
    void SetText(std::string_view value);
    // The localized text of `key` (size and wrap from `key`, else `baseKey`), shown as by SetText.
    void SetLocalizedText(std::string_view key, std::string_view baseKey, std::string_view value, int wrap);
    void SetLocalizedText(std::string_view key, int wrap = 0);

    // The text mesh's colour with alpha 1 (transparent black without one); the setter keeps the alpha,
    // which carries the opacity.
    engine::Color color();
    void SetColor(engine::Color value);

    float opacity() const override;
    void SetOpacity(float value) override;
    void ControllerOpacityChanged(float value) override;

    float effectiveOpacity() const { return effectiveOpacity_; }
    bool isStarted() const { return started_; }
    bool isConfiguredForRetina() const { return configuredForRetina_; }
    bool usesFallbackFont() const { return fallback_; }
    const VoRichTextAlpha& richText() const { return alpha_; }

    float startOpacity = 1;
    engine::Ref<engine::Font> doubleSizeFont;
    engine::Ref<engine::Material> doubleSizeFontMaterial;
    engine::Ref<engine::Material> baseMaterial;
    engine::Ref<VoOpacityController> opacityController;
    bool richTextOpacity = false;
    bool isLocalized = false;
    float maxWidth = 0;
    float maxHeight = 0;
    float minFitScale = 0.7f;
    std::function<void(VoTextMesh&)> onTextChanged;
    VoTextMeshProcessLocalizedText onProcessLocalizedText;

private:
    std::string PrepareLocalized(std::string_view key, std::string_view baseKey, std::string_view value, int wrap);
    bool AssignRichOpacityText(std::string_view value);
    void RecalculateOpacity(bool forceText);
    void OnTextChanged(const std::string& value);
    void ChooseFonts();
    // Breaks and shrinks the text mesh's text into maxWidth × maxHeight, from the size it had before the
    // last fit (a size someone set since is the new one to fit from).
    void Fit();
    engine::Renderer* renderer() const;

    std::string doubleSizeFontPath_, doubleSizeFontMaterialPath_, baseMaterialPath_;
    engine::Ref<engine::TextMesh> textMesh_;
    float textMeshSize_ = 1;
    bool textMeshLoaded_ = false;
    float opacity_ = 1;
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    engine::Ref<engine::Renderer> renderer_;
    bool started_ = false;
    bool opacityChanged_ = false;
    VoRichTextAlpha alpha_;
    std::shared_ptr<VoTextMeshFonts::MaterialData> specialMaterialData_;
    bool fallback_ = false;
    bool configuredForRetina_ = false;
    bool fitReady_ = false;
    bool fitting_ = false;
    float unfittedSize_ = 0;
    float fittedSize_ = 0;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
