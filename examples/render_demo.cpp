/*
 * Builds a coloured, optionally textured rectangle in code when its component awakes, and turns
 * objects at a steady rate. The quad creates its own mesh and material, plus a texture when it
 * draws the checker, and hands plain pointers to the object's filter and renderer. It keeps the
 * references itself, because OnDestroy has to destroy those assets again.
 */
#include "examples/render_demo.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace Kestrava::Examples {
namespace {

// Clamping comes before the cast so that a channel outside 0 to 1 can't wrap round: 1.2 gives 255
// and 0.5 gives 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

}  // namespace

void DemoQuad::Awake() {
    engine::Object* o = object();
    auto* filter = o->GetComponent<engine::MeshFilter>();
    if (!filter) filter = o->AddComponent<engine::MeshFilter>();
    auto* renderer = o->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = o->AddComponent<engine::MeshRenderer>();

    engine::Texture* shown = texture.empty() ? nullptr : engine::LoadTexture(texture);
    // The checker also stands in when a named texture comes back null.
    if (!shown && checker) {
        made_ = engine::Texture::Create(8, 8, "checker");
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                made_->SetPixel(x, y,
                                (x + y) % 2 ? engine::Color32{255, 255, 255, 255} : engine::Color32{90, 90, 110, 255});
        // Point filtering keeps the cell edges sharp when 8 pixels are stretched over the whole
        // quad.
        made_->SetFilterMode(engine::FilterMode::Point);
        made_->Apply();
        shown = made_.get();
    }
    material_ = engine::Material::Create("VoTech/Sprite");
    material_->SetMainTexture(shown);

    float w = size.x / 2, h = size.y / 2;
    engine::Color32 c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    mesh_ = engine::Mesh::Create(o->name());
    // Vertices, UVs and colours share one order: lower left, upper left, upper right, lower right.
    // Both triangles use the diagonal from 0 to 2.
    mesh_->SetVertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
    mesh_->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh_->SetColors({c, c, c, c});
    mesh_->SetTriangles({0, 1, 2, 0, 2, 3});
    filter->SetMesh(mesh_.get());
    renderer->SetSharedMaterial(material_.get());
}

void DemoQuad::OnDestroy() {
    // A texture obtained from LoadTexture is not destroyed here; made_ refers only to the checker.
    engine::DestroyAsset(mesh_.get());
    engine::DestroyAsset(material_.get());
    engine::DestroyAsset(made_.get());
}

void Spinner::Update() {
    auto& t = transform();
    // The remainder keeps the angle within one turn, so float precision doesn't fade over a long
    // run.
    t.SetLocalRotation(std::fmod(t.localRotation() + speed * engine::Engine::current().time().deltaTime, 360.0f));
}

void RegisterRenderDemo() {
    engine::RegisterGraphicsComponents();
    engine::ComponentRegistry::Register<DemoQuad>("DemoQuad");
    engine::ComponentRegistry::Register<Spinner>("Spinner");
}

}  // namespace Kestrava::Examples
