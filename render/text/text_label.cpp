// The bitmap-font text label.
#include "render/text/text_label.h"


#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/vo_utilities.h"
#include "render/opacity/opacity_alpha.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/label_values.h"
#include "render/text/bitmap_text_layout.h"

namespace VoTech {
const std::vector<engine::Material*> VoTextLabel::zeroMaterial{};

void VoTextLabel::Fields(engine::FieldSet& f) {
    int align = static_cast<int>(alignment);
    f("font", font)("alignment", align)("startText", startText)("startColor", startColor)("startOpacity", startOpacity)(
        "startScale", startScale)("startOffset", startOffset)("opacityController", opacityController)("isLocalized", isLocalized);
    // A value outside Left, Center and Right aligns on nothing (the line keeps its place).
    if (f.reading()) alignment = static_cast<engine::TextAlignment>(align);
}

VoBitmapFont* VoTextLabel::fontAsset() {
    if (!fontLoaded_) {
        fontLoaded_ = true;
        if (!font.empty()) fontAsset_ = VoBitmapFont::Load(font);
    }
    return fontAsset_.get();
}

std::string VoTextLabel::text() const {
    if (textChanged_) return text_;
    return isLocalized && !startText.empty() ? Localization::GetMessage(startText) : startText;
}

void VoTextLabel::SetText(std::string value) {
    if (textChanged_ && value == text_) return;
    text_ = std::move(value);
    textChanged_ = true;
    if (started_) RebuildText();
}

void VoTextLabel::SetColor(engine::Color value) {
    if (VoLabelValues::SameColor(value, color())) return;
    color_ = value;
    colorChanged_ = true;
}

void VoTextLabel::SetOpacity(float value) {
    if (opacityChanged_ && value == opacity_) return;
    opacity_ = value;
    opacityChanged_ = true;
    if (started_) RecalculateOpacity();
}

void VoTextLabel::SetScale(engine::Vec2 value) {
    if (VoLabelValues::SameVector(value, scale())) return;
    scale_ = value;
    scaleChanged_ = true;
}

void VoTextLabel::SetOffset(engine::Vec2 value) {
    if (VoLabelValues::SameVector(value, offset())) return;
    offset_ = value;
    offsetChanged_ = true;
}

void VoTextLabel::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    if (started_) RecalculateOpacity();
}

void VoTextLabel::Start() {
    if (started_) return;
    if (!textChanged_) SetText(text());
    if (!colorChanged_) {
        color_ = startColor;
        colorChanged_ = true;
    }
    if (!opacityChanged_) {
        opacity_ = startOpacity;
        opacityChanged_ = true;
    }
    if (!scaleChanged_) {
        scale_ = startScale;
        scaleChanged_ = true;
    }
    if (!offsetChanged_) {
        offset_ = startOffset;
        offsetChanged_ = true;
    }
    if (VoOpacityController* controller = opacityController.get()) controller->Register(this);
    engine::Object* o = object();
    filter_ = o->GetComponent<engine::MeshFilter>();
    if (!filter_) filter_ = o->AddComponent<engine::MeshFilter>();
    renderer_ = o->GetComponent<engine::MeshRenderer>();
    if (!renderer_) renderer_ = o->AddComponent<engine::MeshRenderer>();
    renderer_->castShadows = false;
    renderer_->receiveShadows = false;
    RecalculateOpacity();
    RebuildText();
    started_ = true;
}

void VoTextLabel::OnDestroy() {
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

void VoTextLabel::RecalculateOpacity() {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity_);
    engine::MeshRenderer* renderer = renderer_.get();
    if (effectiveOpacity_ == 0) {
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    engine::Mesh* mesh = mesh_.get();
    if (!mesh) return;
    std::vector<engine::Color32> colors = mesh->colors();
    const std::uint8_t alpha = VoOpacityAlpha::QuadAlpha(effectiveOpacity_);
    for (engine::Color32& c : colors) c.a = alpha;
    mesh->SetColors(std::move(colors));
}

void VoTextLabel::ClearMesh() {
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(nullptr);
    if (engine::MeshRenderer* renderer = renderer_.get()) renderer->SetSharedMaterials(zeroMaterial);
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

void VoTextLabel::RebuildText() {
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
    if (!mesh_) mesh_ = engine::Mesh::Create("text label");
    engine::Mesh* mesh = mesh_.get();
    mesh->Clear();
    const std::size_t count = layout.vertices.size();
    mesh->SetVertices(std::move(layout.vertices));
    mesh->SetUVs(std::move(layout.uvs));
    const engine::Color32 color{VoOpacityAlpha::ChannelByte(color_.r), VoOpacityAlpha::ChannelByte(color_.g),
                                VoOpacityAlpha::ChannelByte(color_.b), VoOpacityAlpha::QuadAlpha(effectiveOpacity_)};
    mesh->SetColors(std::vector<engine::Color32>(count, color));
    mesh->SetNormals(std::vector<engine::Vec3>(count, engine::Vec3{0, 0, 1}));
    mesh->SetSubMeshCount(static_cast<int>(layout.groups.size()));
    std::vector<engine::Material*> materials;
    for (std::size_t i = 0; i < layout.groups.size(); ++i) {
        BitmapTextLayout::Group& group = layout.groups[i];
        mesh->SetTriangles(std::move(group.triangles), static_cast<int>(i));
        materials.push_back(asset->GetPageMaterial(group.font, group.page));
    }
    mesh->RecalculateBounds();
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(mesh);
    if (engine::MeshRenderer* renderer = renderer_.get()) {
        if (materials.size() == 1) {
            renderer->SetSharedMaterials(zeroMaterial);
            renderer->SetSharedMaterial(materials.front());
        } else {
            renderer->SetSharedMaterials(materials);
        }
    }
}

}  // namespace VoTech
