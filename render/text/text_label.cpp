// The bitmap-font text label.
#include "render/text/text_label.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/localization/localization.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/bitmap_text_layout.h"

namespace VoTech {

void VoTextLabel::Fields(engine::FieldSet& f) {
    // The field set works on an int copy of the enum, which is cast back only when reading;
    // writing leaves alignment untouched.
    int align = static_cast<int>(alignment);
    f("font", font)("alignment", align)("startText", startText)("startColor", startColor)("startOpacity", startOpacity)(
        "startScale", startScale)("startOffset", startOffset)("opacityController", opacityController)("isLocalized",
                                                                                                      isLocalized);
    // A value outside Left, Center and Right aligns on nothing (the line keeps its place).
    if (f.reading()) alignment = static_cast<engine::TextAlignment>(align);
}

VoBitmapFont* VoTextLabel::fontAsset() {
    if (!fontLoaded_) {
        // Set before loading, so an empty path or a failed load is not tried again, and changing
        // font after the first use has no effect.
        fontLoaded_ = true;
        if (!font.empty()) fontAsset_ = VoBitmapFont::Load(font);
    }
    return fontAsset_.get();
}

std::string VoTextLabel::text() const {
    if (textChanged_) return text_;
    // The message is looked up on each call only until a text is set. Start stores the result
    // through SetText, so the label then keeps that wording.
    return isLocalized && !startText.empty() ? Localization::GetMessage(startText) : startText;
}

void VoTextLabel::Start() {
    if (started_) return;
    // started_ is still false, so the SetText in here only stores the text; a rebuild now would
    // come before Attach has found the filter and renderer.
    TakeStartValues(text());
    Attach();
    engine::MeshRenderer* renderer = meshRenderer();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    // Must come before Rebuild, because FillMesh writes the effective opacity computed here into
    // the new vertex colours.
    RecalculateOpacity();
    Rebuild();
    started_ = true;
}

void VoTextLabel::Rebuild() {
    VoBitmapFont* asset = fontAsset();
    if (!asset || text_.empty()) {
        ClearMesh();
        return;
    }
    const auto* fonts = asset->GetFontData();
    if (!fonts) {
        ClearMesh();
        return;
    }
    BitmapTextLayout layout = BitmapTextLayout::Build(text_, *fonts, offset_, scale_, alignment,
                                                      [asset](int f, int page) { return asset->HasPage(f, page); });
    if (layout.empty()) {
        ClearMesh();
        return;
    }
    // FillMesh empties the mesh, so the submesh count and triangles have to be set after it.
    engine::Mesh* mesh = FillMesh("text label", std::move(layout.vertices), std::move(layout.uvs));
    mesh->SetSubMeshCount(static_cast<int>(layout.groups.size()));
    std::vector<engine::Material*> materials;
    for (std::size_t i = 0; i < layout.groups.size(); ++i) {
        BitmapTextLayout::Group& group = layout.groups[i];
        mesh->SetTriangles(std::move(group.triangles), static_cast<int>(i));
        // Materials are added in group order, so material i belongs to submesh i.
        materials.push_back(asset->GetPageMaterial(group.font, group.page));
    }
    mesh->RecalculateBounds();
    ShowMesh(materials);
}

}  // namespace VoTech
