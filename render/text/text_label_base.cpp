// The values, opacity and mesh the two text labels share.
#include "render/text/text_label_base.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/object.h"
#include "framework/vo_utilities.h"
#include "render/opacity/opacity_alpha.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/label_values.h"

namespace VoTech {
const std::vector<engine::Material*> VoTextLabelBase::zeroMaterial{};

void VoTextLabelBase::SetText(std::string value) {
    // The first call passes even when the value equals the empty text_, so that textChanged_ is
    // set and an explicitly empty text replaces startText.
    if (textChanged_ && value == text_) return;
    text_ = std::move(value);
    textChanged_ = true;
    if (started_) Rebuild();
}

void VoTextLabelBase::SetColor(engine::Color value) {
    // The comparison is with startColor until a colour is set. An ignored change is not stored, so
    // tiny steps add up against the old colour and take effect once they differ enough.
    if (VoLabelValues::SameColor(value, color())) return;
    color_ = value;
    colorChanged_ = true;
}

void VoTextLabelBase::SetOpacity(float value) {
    if (opacityChanged_ && value == opacity_) return;
    opacity_ = value;
    opacityChanged_ = true;
    if (started_) RecalculateOpacity();
}

void VoTextLabelBase::SetScale(engine::Vec2 value) {
    if (VoLabelValues::SameVector(value, scale())) return;
    scale_ = value;
    scaleChanged_ = true;
}

void VoTextLabelBase::SetOffset(engine::Vec2 value) {
    if (VoLabelValues::SameVector(value, offset())) return;
    offset_ = value;
    offsetChanged_ = true;
}

void VoTextLabelBase::ControllerOpacityChanged(float value) {
    // Kept even before the start, so that the first RecalculateOpacity already counts the parent's
    // opacity.
    parentOpacity_ = value;
    if (started_) RecalculateOpacity();
}

// Afterwards all five changed flags are set, so the getters return the stored values and later
// edits to the start fields no longer show.
void VoTextLabelBase::TakeStartValues(std::string text) {
    if (!textChanged_) SetText(std::move(text));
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
}

void VoTextLabelBase::Attach() {
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    engine::Object* o = object();
    filter_ = o->GetComponent<engine::MeshFilter>();
    if (!filter_) filter_ = o->AddComponent<engine::MeshFilter>();
    renderer_ = o->GetComponent<engine::MeshRenderer>();
    if (!renderer_) renderer_ = o->AddComponent<engine::MeshRenderer>();
}

void VoTextLabelBase::OnDestroy() {
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

void VoTextLabelBase::RecalculateOpacity() {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity_);
    engine::MeshRenderer* renderer = renderer_.get();
    // The vertex alphas are left as they were while the renderer is off; the next opacity above 0
    // rewrites all of them before the label is seen again.
    if (effectiveOpacity_ == 0) {
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    engine::Mesh* mesh = mesh_.get();
    if (!mesh) return;
    std::vector<engine::Color32> colors = mesh->colors();
    const std::uint8_t alpha = VoOpacityAlpha::QuadAlpha(effectiveOpacity_);
    // Only the alpha is replaced, so a colour set since the last rebuild does not appear through a
    // fade.
    for (engine::Color32& c : colors) c.a = alpha;
    mesh->SetColors(std::move(colors));
}

void VoTextLabelBase::ClearMesh() {
    // The filter and renderer let go of the mesh and materials before the mesh is destroyed, so
    // the filter is not left pointing at a destroyed mesh. The next FillMesh creates a new one.
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(nullptr);
    if (engine::MeshRenderer* renderer = renderer_.get()) renderer->SetSharedMaterials(zeroMaterial);
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

engine::Mesh* VoTextLabelBase::FillMesh(const char* meshName, std::vector<engine::Vec3> vertices,
                                        std::vector<engine::Vec2> uvs) {
    if (!mesh_) mesh_ = engine::Mesh::Create(meshName);
    engine::Mesh* mesh = mesh_.get();
    // The mesh is reused between rebuilds. Emptying it first keeps triangles of a longer text from
    // indexing past the vertices of a shorter one.
    mesh->Clear();
    // Taken before the move, after which the vector's size can no longer be relied on; colours and
    // normals need one entry per vertex.
    const std::size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    const engine::Color32 color{VoOpacityAlpha::ChannelByte(color_.r), VoOpacityAlpha::ChannelByte(color_.g),
                                VoOpacityAlpha::ChannelByte(color_.b), VoOpacityAlpha::QuadAlpha(effectiveOpacity_)};
    mesh->SetColors(std::vector<engine::Color32>(count, color));
    mesh->SetNormals(std::vector<engine::Vec3>(count, engine::Vec3{0, 0, 1}));
    return mesh;
}

// Called last in a rebuild, once the triangles are in; it connects the mesh again after a
// ClearMesh had detached it.
void VoTextLabelBase::ShowMesh(const std::vector<engine::Material*>& materials) {
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(mesh_.get());
    if (engine::MeshRenderer* renderer = renderer_.get()) {
        if (materials.size() == 1) {
            // Emptying the list first drops the materials of an earlier text that used several.
            renderer->SetSharedMaterials(zeroMaterial);
            renderer->SetSharedMaterial(materials.front());
        } else {
            renderer->SetSharedMaterials(materials);
        }
    }
}

}  // namespace VoTech
