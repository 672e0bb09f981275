#include "engine/graphics/renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
namespace {

std::vector<Renderer*>& enabledRenderers() {
    static std::vector<Renderer*> list;
    return list;
}

}  // namespace

// A renderer that goes without its callbacks (its engine ended first) still leaves the list.
Renderer::~Renderer() { std::erase(enabledRenderers(), this); }

void Renderer::Fields(FieldSet& f) {
    if (f.reading()) {
        nlohmann::json& node = f.node();
        if (auto it = node.find("materials"); it != node.end()) materialData_ = *it;
        else if (auto one = node.find("material"); one != node.end()) materialData_ = nlohmann::json::array({*one});
        materialsRead_ = false;
    } else if (!materialData_.is_null()) {
        f.node()["materials"] = materialData_;
    }
    f("castShadows", castShadows)("receiveShadows", receiveShadows);
}

void Renderer::ReadMaterials() {
    if (materialsRead_) return;
    materialsRead_ = true;
    if (!materialData_.is_array()) return;
    std::vector<Material*> list;
    for (const auto& entry : materialData_) {
        Material* m = nullptr;
        if (entry.is_string()) {
            m = LoadMaterial(entry.get<std::string>());
        } else if (entry.is_object()) {
            m = MaterialFromDescription(entry, object() ? object()->name() : std::string());
            if (m) owned_.emplace_back(m);
        } else if (!entry.is_null()) {
            Log::Error("renderer on " + (object() ? object()->name() : std::string()) + ": a material must be a path or a description");
        }
        list.push_back(m);
    }
    materials_.assign(list.begin(), list.end());
}

void Renderer::Awake() { ReadMaterials(); }

void Renderer::OnEnable() {
    ReadMaterials();
    auto& list = enabledRenderers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Renderer::OnDisable() { std::erase(enabledRenderers(), this); }

void Renderer::OnDestroy() {
    std::erase(enabledRenderers(), this);
    for (auto& m : owned_) DestroyAsset(m.get());
    owned_.clear();
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::SetSharedMaterial(Material* material) {
    materialsRead_ = true;
    if (materials_.empty()) materials_.emplace_back(material);
    else materials_.front() = material;
}

Material* Renderer::material() {
    Material* first = sharedMaterial();
    if (!first) return nullptr;
    for (const Ref<Material>& own : owned_)
        if (own.get() == first) return first;
    Material* copy = Material::Copy(*first);
    SetOwnedMaterial(copy);
    return copy;
}

void Renderer::SetOwnedMaterial(Material* material) {
    owned_.emplace_back(material);
    SetSharedMaterial(material);
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (auto& m : materials_) out.push_back(m.get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    materialsRead_ = true;
    materials_.assign(materials.begin(), materials.end());
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = renderMesh();
    if (!mesh || mesh->vertexCount() == 0) return {object()->transform().position(), {}};
    Bounds local = mesh->bounds();
    if (meshInWorldSpace()) return local;
    const Transform& t = object()->transform();
    Vec3 lo = local.min(), hi = local.max();
    Bounds out{t.TransformPoint(lo), {}};
    for (Vec3 corner : {Vec3{hi.x, lo.y, lo.z}, Vec3{lo.x, hi.y, lo.z}, Vec3{hi.x, hi.y, hi.z}, Vec3{lo.x, lo.y, hi.z}})
        out.Encapsulate(t.TransformPoint(corner));
    return out;
}

bool Renderer::isVisible() const {
    Engine* e = Engine::instance();
    return e && drawnFrame_ >= 0 && drawnFrame_ == e->time().frameCount;
}

std::vector<Renderer*> Renderer::allRenderers() {
    std::vector<Renderer*> out;
    for (Renderer* r : enabledRenderers())
        if (r->isActiveAndEnabled()) out.push_back(r);
    std::sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) { return a->instanceId() < b->instanceId(); });
    return out;
}

const Mesh* MeshRenderer::renderMesh() const {
    if (auto* source = object()->GetComponent<MeshSource>()) return source->sourceMesh();
    return nullptr;
}

}  // namespace engine
