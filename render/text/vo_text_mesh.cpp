// The localized, fading text mesh.
#include "render/text/vo_text_mesh.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/text/vo_text.h"
#include "framework/unicode.h"
#include "framework/vo_utilities.h"
#include "render/core/graphics_core.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/text_characters.h"
#include "render/text/text_fit.h"

namespace VoTech {
namespace {

// Drives an engine text mesh from localized text, opacity and font choice. Awake finds the mesh
// and hides it; Initialize then connects the opacity controller, chooses fonts, allows fitting and
// applies text and opacity, in that order. Plain text goes straight to the mesh, while text with
// fading colours passes through alpha_, which keeps the source and produces the rewritten form.
// Both routes reach OnTextChanged, which may switch to the fallback font and ends in Fit.
// RecalculateOpacity joins the label's and the controller's opacity in the mesh colour's alpha.
constexpr std::string_view kRetinaTag = "retina";

bool HasTag(const std::vector<std::string>& tags, std::string_view tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whether a letter or digit of the text is missing from the font; with rich text, tags are passed over.
bool LacksCharacter(const engine::Font& font, std::string_view text, bool rich) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            // A '<' without a closing '>' is no tag and is checked like other text.
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        // Decoding moves i past the character, which is what advances the loop.
        char32_t c = Unicode::DecodeUtf8(text, i);
        // Punctuation and symbols the font lacks do not cause a switch of font.
        if (IsLetterOrDigit(c) && !font.HasCharacter(c)) return true;
    }
    return false;
}

}  // namespace

void VoTextMesh::Fields(engine::FieldSet& f) {
    f("startOpacity", startOpacity)("doubleSizeFont", doubleSizeFontPath_)(
        "doubleSizeFontMaterial", doubleSizeFontMaterialPath_)("baseMaterial", baseMaterialPath_)(
        "opacityController", opacityController)("richTextOpacity", richTextOpacity)("isLocalized", isLocalized)(
        "maxWidth", maxWidth)("maxHeight", maxHeight)("minFitScale", minFitScale);
    // The path strings are what the fields read and write; the assets are resolved from them on
    // reading, and an empty path leaves its reference as it was.
    if (f.reading()) {
        if (!doubleSizeFontPath_.empty()) doubleSizeFont = engine::Font::Load(doubleSizeFontPath_);
        if (!doubleSizeFontMaterialPath_.empty())
            doubleSizeFontMaterial = engine::LoadMaterial(doubleSizeFontMaterialPath_);
        if (!baseMaterialPath_.empty()) baseMaterial = engine::LoadMaterial(baseMaterialPath_);
    }
}

void VoTextMesh::Awake() {
    if (engine::TextMesh* tm = textMesh()) {
        engine::Color c = tm->color();
        c.a = 0;
        tm->SetColor(c);
    } else {
        // The search found nothing, so the flag is cleared and a text mesh added later can still
        // be found.
        textMeshLoaded_ = false;
    }
}

engine::TextMesh* VoTextMesh::textMesh() {
    if (textMeshLoaded_) return textMesh_.get();
    // Set before the work below: preparing the text runs callbacks that may call text() and so
    // come back here, and they must not start the localization again.
    textMeshLoaded_ = true;
    textMesh_ = object()->GetComponent<engine::TextMesh>();
    engine::TextMesh* tm = textMesh_.get();
    if (!tm) return nullptr;
    // Taken before localizing, because PrepareLocalized multiplies this size by the key's factor.
    textMeshSize_ = tm->characterSize();
    if (isLocalized) {
        const std::string id = tm->text();
        std::string prepared = PrepareLocalized(id, {}, Localization::GetMessage(id), 0);
        if (richTextOpacity) {
            // If the text has fading colours, the mesh keeps its authored text for now; Initialize
            // writes the rewritten one through RecalculateOpacity.
            AssignRichOpacityText(prepared);
        } else {
            tm->SetText(prepared);
            OnTextChanged(prepared);
        }
    } else if (richTextOpacity) {
        const std::string authored = tm->text();
        AssignRichOpacityText(authored);
    }
    return tm;
}

namespace {
// The sizes a fit tries at most before it keeps the last.
constexpr int MaxFitTries = 8;
}  // namespace

std::string VoTextMesh::text() {
    engine::TextMesh* tm = textMesh();
    if (!tm) return {};
    return richTextOpacity ? alpha_.source() : tm->text();
}

void VoTextMesh::SetText(std::string_view value) {
    engine::TextMesh* tm = textMesh();
    if (!tm) return;
    if (!richTextOpacity) {
        std::string copy(value);
        tm->SetText(copy);
        OnTextChanged(copy);
        return;
    }
    // Before the start the new text just waits in alpha_, since Initialize forces it out.
    // Afterwards it must be forced here, as an unchanged opacity alone would not refresh the mesh.
    if (AssignRichOpacityText(value) && started_) RecalculateOpacity(true);
}

void VoTextMesh::SetLocalizedText(std::string_view key, std::string_view baseKey, std::string_view value, int wrap) {
    if (!textMesh()) return;
    SetText(PrepareLocalized(key, baseKey, value, wrap));
}

void VoTextMesh::SetLocalizedText(std::string_view key, int wrap) {
    SetLocalizedText(key, {}, Localization::GetMessage(key), wrap);
}

// Sets the character size as a side effect and returns the text to show. It uses textMesh_
// directly because textMesh() itself calls it.
std::string VoTextMesh::PrepareLocalized(std::string_view key, std::string_view baseKey, std::string_view value,
                                         int wrap) {
    std::string result(value);
    const bool useBase = !baseKey.empty() && baseKey != key;
    float factor = 0;
    bool sized = Localization::TryGetFloat(std::string(key) + ".Size", factor);
    if (!sized && useBase) sized = Localization::TryGetFloat(std::string(baseKey) + ".Size", factor);
    // Computed from the remembered size, so factors of successive keys do not pile up: size 0.5
    // with a factor of 1.2 gives 0.6, and a next key without a factor returns to 0.5.
    if (engine::TextMesh* tm = textMesh_.get())
        tm->SetCharacterSize(sized && factor > 0 ? factor * textMeshSize_ : textMeshSize_);
    if (onProcessLocalizedText) onProcessLocalizedText(*this, key, result);
    std::int32_t width = 0;
    // The key's own width comes first, then the base key's, then the argument. A width of 0 in the
    // table counts as found and turns wrapping off, even when the argument is positive.
    if (!Localization::TryGetInt(std::string(key) + ".Wrap", width) &&
        !(useBase && Localization::TryGetInt(std::string(baseKey) + ".Wrap", width)))
        width = wrap;
    if (width > 0) result = VoText::WrapRich(result, width);
    return result;
}

// True means alpha_ holds a rewritten text the mesh does not show yet, and the caller has to have
// RecalculateOpacity write it. Plain text is put on the mesh here, and unchanged text needs
// nothing.
bool VoTextMesh::AssignRichOpacityText(std::string_view value) {
    switch (alpha_.Assign(value)) {
        case VoRichTextAlpha::Result::Unchanged: return false;
        case VoRichTextAlpha::Result::Plain: {
            const std::string plain = alpha_.source();
            if (engine::TextMesh* tm = textMesh_.get()) tm->SetText(plain);
            OnTextChanged(plain);
            return false;
        }
        case VoRichTextAlpha::Result::Rewritten: return true;
    }
    return false;
}

engine::Color VoTextMesh::color() {
    engine::TextMesh* tm = textMesh();
    if (!tm) return engine::Color::Clear();
    engine::Color c = tm->color();
    c.a = 1;
    return c;
}

void VoTextMesh::SetColor(engine::Color value) {
    engine::TextMesh* tm = textMesh();
    if (!tm) return;
    value.a = tm->color().a;
    tm->SetColor(value);
}

// Until the label starts or an opacity is set, opacity_ holds just its default, so the start value
// is reported instead.
float VoTextMesh::opacity() const { return started_ || opacityChanged_ ? opacity_ : VoMath::Clamp01(startOpacity); }

void VoTextMesh::SetOpacity(float value) {
    // Marked before the equality test: SetOpacity(1) on a label with startOpacity 0.2 matches the
    // default opacity_ and returns early, yet Initialize must keep 1 instead of taking 0.2.
    opacityChanged_ = true;
    value = VoMath::Clamp01(value);
    if (value == opacity_) return;
    opacity_ = value;
    if (started_) RecalculateOpacity(false);
}

void VoTextMesh::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    // A value that arrives before the start is stored and takes effect when Initialize
    // recalculates.
    if (started_) RecalculateOpacity(false);
}

engine::Renderer* VoTextMesh::renderer() const {
    if (engine::Renderer* r = renderer_.get()) return r;
    // Before Initialize has stored the renderer it is looked up on each call.
    return object() ? object()->GetComponent<engine::Renderer>() : nullptr;
}

// forceText rewrites the mesh even when the alpha values stay the same, which a newly assigned
// text needs.
void VoTextMesh::RecalculateOpacity(bool forceText) {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity());
    // At zero opacity the renderer is switched off instead of drawing an invisible label.
    if (engine::Renderer* r = renderer()) r->SetEnabled(effectiveOpacity_ != 0);
    engine::TextMesh* tm = textMesh();
    if (!tm) return;
    engine::Color c = tm->color();
    c.a = effectiveOpacity_;
    tm->SetColor(c);
    if (!richTextOpacity || alpha_.positions().empty()) return;
    const bool changed = alpha_.Apply(effectiveOpacity_);
    if (changed || forceText) {
        const std::string shown = alpha_.text();
        tm->SetText(shown);
        OnTextChanged(shown);
    }
}

// Listeners are told first, so they run before a font switch and before the text is fitted. The
// switch happens at most once: fallback_ is not cleared, and later texts keep the fallback font.
void VoTextMesh::OnTextChanged(const std::string& value) {
    if (onTextChanged) onTextChanged(*this);
    engine::TextMesh* tm = textMesh_.get();
    if (fallback_ || !tm || !tm->font()) return Fit();
    const engine::SystemLanguage locale = Localization::currentLocale();
    const std::string fallbackName = Localization::GetLocaleFallbackFont(locale);
    if (fallbackName.empty()) return Fit();
    engine::Font* current = tm->font();
    if (!LacksCharacter(*current, value, tm->richText())) return Fit();
    engine::Font* fallbackFont = VoTextMeshFonts::FindOrLoad(fallbackName);
    if (!fallbackFont) return Fit();
    tm->SetFont(fallbackFont);
    // The material has to follow the font, since it belongs to that font's glyphs.
    if (engine::Renderer* r = renderer()) r->SetSharedMaterial(fallbackFont->material());
    int size = tm->fontSize();
    // Size 0 stands for the font's own size, so the previous font supplies the number to convert
    // for the locale.
    if (size == 0) size = current->fontSize();
    tm->SetFontSize(Localization::CalculateLocaleFontSize(locale, size));
    tm->SetLineSpacing(std::max(1.0f, tm->lineSpacing()));
    fallback_ = true;
    Fit();
}

void VoTextMesh::Fit() {
    engine::TextMesh* tm = textMesh_.get();
    if (!fitReady_ || fitting_ || !tm || (maxWidth <= 0 && maxHeight <= 0)) return;
    fitting_ = true;
    // A size other than the one the last fit left was set since and becomes the new base. If a
    // base of 1 was fitted to 0.8 and the mesh still has 0.8, the base stays 1, so repeated fits
    // do not shrink the label further.
    if (tm->characterSize() != fittedSize_) unfittedSize_ = tm->characterSize();
    // Broken from the text as assigned, at smaller sizes while it is too big (a smaller size fits more on a
    // line), down to the smallest scale.
    const std::string shown = tm->text();
    const std::string source = richTextOpacity ? alpha_.source() : shown;
    // Lines are measured by putting them on the mesh itself, which overwrites its text; the code
    // after the loop has to set the final text again.
    const auto lineWidth = [tm](std::string_view line) {
        tm->SetText(std::string(line));
        return tm->textBounds().size().x;
    };
    float scale = 1;
    std::string fitted;
    for (int tries = 0; tries < MaxFitTries; ++tries) {
        tm->SetCharacterSize(unfittedSize_ * scale);
        fitted = FitLines(source, maxWidth, lineWidth);
        tm->SetText(fitted);
        const engine::Vec3 size = tm->textBounds().size();
        const float needed = FitScale(size.x, size.y, maxWidth, maxHeight, 0);
        if (needed >= 1 || scale <= minFitScale) break;
        // With minFitScale 0.7, a first result of 0.8 sets the scale to 0.8. If that try also
        // needs 0.8, the product 0.64 is raised to 0.7, and the next try ends the loop even if the
        // text is still too big.
        scale = std::max(minFitScale, scale * needed);
    }
    fittedSize_ = tm->characterSize();
    // A label whose colours fade shows the broken text rewritten again.
    if (richTextOpacity) {
        switch (alpha_.Assign(fitted)) {
            // No break was added, so the text from before measuring goes back.
            case VoRichTextAlpha::Result::Unchanged: tm->SetText(shown); break;
            case VoRichTextAlpha::Result::Plain: tm->SetText(alpha_.source()); break;
            case VoRichTextAlpha::Result::Rewritten:
                alpha_.Apply(effectiveOpacity_);
                tm->SetText(alpha_.text());
                break;
        }
    }
    fitting_ = false;
}

// Collects font, material and size in locals and writes them to the mesh at the end. Initialize
// calls it once; a second run on a retina screen would halve the character size again.
void VoTextMesh::ChooseFonts() {
    engine::TextMesh* tm = textMesh();
    if (!tm) return;
    engine::Renderer* r = renderer();
    engine::Font* font = tm->font();
    // Every engine font is dynamic, so the text mesh's size always counts.
    int size = font ? tm->fontSize() : 0;
    engine::Material* material = r ? r->sharedMaterial() : nullptr;
    auto missing = [this](const std::string& name) {
        engine::Log::Warning(object()->name() + ": font " + name + " is missing!");
    };

    VoGraphicsCore* core = VoGraphicsCore::current();
    if (core && HasTag(core->platformTags(), kRetinaTag)) {
        configuredForRetina_ = true;
        if (engine::Font* doubled = doubleSizeFont.get()) {
            font = doubled;
            material = doubled->material();
        }
        // Twice the font size at half the character size keeps the label as large but with finer
        // glyphs: 24 at 1 becomes 48 at 0.5.
        if (size > 0) size *= 2;
        // The remembered size halves too, so a later localized text keeps the retina scale.
        textMeshSize_ *= 0.5f;
        tm->SetCharacterSize(tm->characterSize() * 0.5f);
        if (engine::Material* doubledMaterial = doubleSizeFontMaterial.get()) {
            material = doubledMaterial;
        } else if (size == 0 && !doubleSizeFont && font) {
            if (std::optional<std::string> name = VoTextMeshFonts::DoubledSizeName(font->name())) {
                if (engine::Font* variant = VoTextMeshFonts::FindOrLoad(*name)) {
                    font = variant;
                    material = variant->material();
                } else {
                    missing(*name);
                }
            }
        }
    }

    // A name ending in '+' stands for a family of fixed sizes: "DemoSans+" at 24 looks for
    // "DemoSans+24", or "DemoSans+48" after the retina doubling. If the variant is missing, the
    // font and size chosen so far remain.
    if (size > 0 && font && font->name().ends_with('+')) {
        const std::string name = font->name() + std::to_string(size);
        if (engine::Font* variant = VoTextMeshFonts::FindOrLoad(name)) {
            font = variant;
            material = variant->material();
            // The variant brings its own size, so the mesh must not ask for another.
            size = 0;
            tm->SetFontStyle(engine::FontStyle::Normal);
        } else {
            missing(name);
        }
    }

    // Applies only while the font's own material is in use; a double-size material chosen above is
    // kept. The acquired data is held until OnDestroy releases it.
    if (engine::Material* base = baseMaterial.get(); base && font && material == font->material()) {
        specialMaterialData_ = VoTextMeshFonts::AcquireMaterial(font, base);
        material = specialMaterialData_->material.get();
    }

    if (tm->fontSize() != size) tm->SetFontSize(size);
    if (r && r->sharedMaterial() != material) r->SetSharedMaterial(material);
    if (tm->font() != font) tm->SetFont(font);
}

void VoTextMesh::Start() { Initialize(); }

void VoTextMesh::Initialize() {
    // A label initialized from code is not set up again when the engine calls Start.
    if (started_) return;
    if (!opacityChanged_) opacity_ = VoMath::Clamp01(startOpacity);
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    renderer_ = object()->GetComponent<engine::Renderer>();
    // Fonts come before fitReady_, so the first fit measures with the final font and size.
    ChooseFonts();
    fitReady_ = true;
    // Fits and font checks the text assigned before the start, when Fit still returned at once.
    if (textMesh()) OnTextChanged(text());
    RecalculateOpacity(richTextOpacity && !alpha_.positions().empty());
    started_ = true;
}

void VoTextMesh::OnDestroy() {
    VoTextMeshFonts::ReleaseMaterial(specialMaterialData_);
    specialMaterialData_.reset();
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
}

}  // namespace VoTech
