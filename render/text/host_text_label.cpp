// The engine-font text label.
#include "render/text/host_text_label.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "framework/unicode.h"
#include "framework/vo_utilities.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_alpha.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/label_values.h"

namespace VoTech {
void VoHostTextLabel::Fields(engine::FieldSet& f) {
    int align = static_cast<int>(alignment), anchorValue = static_cast<int>(anchor);
    f("font", fontPath_)("material", materialPath_)("alignment", align)("anchor", anchorValue)("startText", startText)(
        "startSize", startSize)("startColor", startColor)("startOpacity", startOpacity)("startScale", startScale)(
        "startOffset", startOffset)("opacityController", opacityController);
    if (f.reading()) {
        // A value outside Left and Right centres the line.
        alignment = static_cast<engine::TextAlignment>(align);
        anchor = static_cast<engine::TextAnchor>(std::clamp(anchorValue, 0, 8));
        if (!fontPath_.empty()) font = engine::Font::Load(fontPath_);
        if (!materialPath_.empty()) material = engine::LoadMaterial(materialPath_);
    }
}

void VoHostTextLabel::SetText(std::string value) {
    if (textChanged_ && value == text_) return;
    text_ = std::move(value);
    textChanged_ = true;
    if (started_) Rebuild();
}

void VoHostTextLabel::SetColor(engine::Color value) {
    if (VoLabelValues::SameColor(value, color())) return;
    color_ = value;
    colorChanged_ = true;
}

void VoHostTextLabel::SetOpacity(float value) {
    if (opacityChanged_ && value == opacity_) return;
    opacity_ = value;
    opacityChanged_ = true;
    if (started_) RecalculateOpacity();
}

void VoHostTextLabel::SetScale(engine::Vec2 value) {
    if (VoLabelValues::SameVector(value, scale())) return;
    scale_ = value;
    scaleChanged_ = true;
}

void VoHostTextLabel::SetOffset(engine::Vec2 value) {
    if (VoLabelValues::SameVector(value, offset())) return;
    offset_ = value;
    offsetChanged_ = true;
}

void VoHostTextLabel::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    if (started_) RecalculateOpacity();
}

void VoHostTextLabel::OnTextureRebuild(engine::Font* rebuilt) {
    if (started_ && !rebuilding_ && rebuilt && rebuilt == font.get()) Rebuild();
}

void VoHostTextLabel::Start() {
    if (started_) return;
    if (font) listener_ = engine::Font::AddTextureRebuiltListener([this](engine::Font* f) { OnTextureRebuild(f); });
    // Values not set yet take their start values.
    if (!textChanged_) SetText(startText);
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
    RecalculateOpacity();
    started_ = true;
    Rebuild();
}

void VoHostTextLabel::OnDestroy() {
    if (listener_) engine::Font::RemoveTextureRebuiltListener(listener_);
    listener_ = 0;
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

void VoHostTextLabel::RecalculateOpacity() {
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

void VoHostTextLabel::ClearMesh() {
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(nullptr);
    if (engine::MeshRenderer* renderer = renderer_.get()) renderer->SetSharedMaterials({});
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

void VoHostTextLabel::Rebuild() {
    ++rebuilds_;
    engine::Font* f = font.get();
    if (!f || text_.empty()) {
        ClearMesh();
        return;
    }
    rebuilding_ = true;
    f->RequestCharactersInTexture(text_, startSize);
    rebuilding_ = false;

    struct Placed {
        char32_t c;
        engine::CharacterInfo info;
    };
    std::vector<Placed> glyphs;
    for (std::size_t i = 0; i < text_.size();) {
        char32_t c = Unicode::DecodeUtf8(text_, i);
        engine::CharacterInfo info;
        if (f->GetCharacterInfo(c, info, startSize)) glyphs.push_back({c, info});
    }
    float width = 0;
    int visible = 0;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const engine::CharacterInfo& info = glyphs[k].info;
        width += static_cast<float>(info.minX + info.glyphWidth());
        if (k > 0) width += static_cast<float>(glyphs[k - 1].info.advance - glyphs[k - 1].info.glyphWidth());
        if (!Unicode::IsWhiteSpace(glyphs[k].c)) ++visible;
    }
    if (visible == 0) {
        ClearMesh();
        return;
    }
    const float firstMinX = static_cast<float>(glyphs.front().info.minX);
    float pen = 0;
    switch (alignment) {
        case engine::TextAlignment::Left: pen = -firstMinX * scale_.x; break;
        case engine::TextAlignment::Right: pen = -width * scale_.x; break;
        default: pen = -(width + firstMinX) * 0.5f * scale_.x; break;
    }
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec2> uvs;
    std::vector<int> triangles;
    vertices.reserve(static_cast<std::size_t>(visible) * 4);
    uvs.reserve(static_cast<std::size_t>(visible) * 4);
    triangles.reserve(static_cast<std::size_t>(visible) * 6);
    for (const Placed& g : glyphs) {
        if (!Unicode::IsWhiteSpace(g.c)) {
            float left = VoMath::RoundHalfEven(offset_.x + pen + static_cast<float>(g.info.minX) * scale_.x);
            float bottom = VoMath::RoundHalfEven(offset_.y + static_cast<float>(g.info.minY) * scale_.y);
            float right = left + static_cast<float>(g.info.glyphWidth()) * scale_.x;
            float top = bottom + static_cast<float>(g.info.glyphHeight()) * scale_.y;
            const int n = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}});
            uvs.insert(uvs.end(), {g.info.uvBottomLeft, g.info.uvBottomRight, g.info.uvTopRight, g.info.uvTopLeft});
            triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
        }
        pen += scale_.x * static_cast<float>(g.info.advance);
    }
    if (!mesh_) mesh_ = engine::Mesh::Create("host text label");
    engine::Mesh* mesh = mesh_.get();
    mesh->Clear();
    const std::size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    const engine::Color32 color{VoOpacityAlpha::ChannelByte(color_.r), VoOpacityAlpha::ChannelByte(color_.g),
                                VoOpacityAlpha::ChannelByte(color_.b), VoOpacityAlpha::QuadAlpha(effectiveOpacity_)};
    mesh->SetColors(std::vector<engine::Color32>(count, color));
    mesh->SetNormals(std::vector<engine::Vec3>(count, engine::Vec3{0, 0, 1}));
    mesh->SetTriangles(std::move(triangles));
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(mesh);
    if (engine::MeshRenderer* renderer = renderer_.get()) {
        engine::Material* m = material.get();
        renderer->SetSharedMaterials({});
        renderer->SetSharedMaterial(m ? m : f->material());
    }
}

}  // namespace VoTech
