// The demo's fading picture.
#include "examples/fading_picture.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "render/core/graphics_core.h"
#include "render/materials/texture_bundle.h"
#include "render/opacity/opacity_alpha.h"
#include "render/render.h"

namespace Kestrava::Examples {

void DemoFadingPicture::Fields(engine::FieldSet& f) {
    f("bundle", bundle)("size", size);
    leaf_.Fields(f);
}

void DemoFadingPicture::Awake() {
    engine::Object* o = object();
    auto* filter = o->GetComponent<engine::MeshFilter>();
    // Uses a filter or renderer the object already has, and adds one only where it is missing.
    if (!filter) filter = o->AddComponent<engine::MeshFilter>();
    renderer_ = o->GetComponent<engine::MeshRenderer>();
    if (!renderer_) renderer_ = o->AddComponent<engine::MeshRenderer>();

    // Centred on the object: a size of 96 spans -48 to 48 on that axis.
    engine::Rect area{-size.x / 2, -size.y / 2, size.x, size.y};
    if (VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current()) area = core->CorrectSpriteArea(area);
    mesh_ = engine::Mesh::Create(o->name());
    mesh_->SetVertices(
        {{area.x, area.y, 0}, {area.x, area.yMax(), 0}, {area.xMax(), area.yMax(), 0}, {area.xMax(), area.y, 0}});
    // Follows the vertex order above; both triangles share the diagonal from corner 0 to corner 2.
    // Changing the order of one list means changing the others.
    mesh_->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh_->SetTriangles({0, 1, 2, 0, 2, 3});
    filter->SetMesh(mesh_.get());
    renderer_->SetSharedMaterials({});
}

void DemoFadingPicture::Start() {
    // A failed load is logged but does not stop Start: the picture still joins the opacity tree,
    // only without a material.
    if (auto shared = VoTech::VoTextureBundleBase::Load(bundle)) material_ = shared->AcquireMaterial();
    if (!material_) engine::Log::Error(object()->name() + ": no material from texture bundle " + bundle);
    if (engine::MeshRenderer* r = renderer_.get(); r && material_) r->SetSharedMaterial(material_->material());
    if (leaf_.Start(this)) ApplyOpacity();
}

void DemoFadingPicture::OnDestroy() {
    leaf_.Destroy(this);
    // Gives back the use taken by AcquireMaterial; the pointer is empty if the load failed. The
    // mesh was created in Awake for this picture alone, so it is destroyed here.
    if (material_) material_->Release();
    material_.reset();
    engine::DestroyAsset(mesh_.get());
}

void DemoFadingPicture::ControllerOpacityChanged(float value) {
    if (leaf_.ParentChanged(value)) ApplyOpacity();
}

void DemoFadingPicture::ApplyOpacity() {
    const float opacity = leaf_.effectiveOpacity();
    const std::uint8_t alpha = VoTech::VoOpacityAlpha::QuadAlpha(opacity);
    if (engine::Mesh* m = mesh_.get()) {
        const engine::Color32 c{255, 255, 255, alpha};
        m->SetColors({c, c, c, c});
    }
    // Tests the opacity, not the alpha: 0.001 gives alpha floor(0.256) = 0, yet the renderer stays
    // on.
    if (engine::MeshRenderer* r = renderer_.get()) r->SetEnabled(opacity != 0);
}

void RegisterFadingDemo() {
    VoTech::RegisterRenderComponents();
    engine::ComponentRegistry::Register<DemoFadingPicture>("DemoFadingPicture");
}

}  // namespace Kestrava::Examples
