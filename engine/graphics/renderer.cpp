/*
 * Keeps the list of enabled renderers, turns authored material data into material references, and
 * answers what a renderer covers and whether it was seen. Fields only stores the JSON; Awake or
 * OnEnable, whichever comes first, resolves it through ReadMaterials, and materialsRead_ stops a
 * second pass. Materials sit in materials_ by submesh index, while owned_ holds those that are
 * destroyed with the renderer. MeshRenderer gets its mesh from another component on the same
 * object and caches which one that is.
 */
#include "engine/graphics/renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_frame.h"

namespace engine {
namespace {

// The list holds bare pointers and owns nothing, so each renderer has to take itself out before
// its memory goes.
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
        // "materials" wins when both keys are present. A lone "material" is wrapped in a list, so
        // it is written back as "materials".
        if (auto it = node.find("materials"); it != node.end()) materialData_ = *it;
        else if (auto one = node.find("material"); one != node.end()) materialData_ = nlohmann::json::array({*one});
        materialsRead_ = false;
    } else if (!materialData_.is_null()) {
        // The authored JSON is written, not materials_, so materials set from code are not saved.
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
            Log::Error("renderer on " + (object() ? object()->name() : std::string()) +
                       ": a material must be a path or a description");
        }
        // Null and failed entries keep their place: in a list of A, null, B, submesh 2 still draws
        // with B and submesh 1 is skipped.
        list.push_back(m);
    }
    materials_.assign(list.begin(), list.end());
}

void Renderer::Awake() { ReadMaterials(); }

void Renderer::OnEnable() {
    ReadMaterials();
    // Kept in creation order: a renderer made later is enabled at the end, one enabled again goes back in place.
    auto& list = enabledRenderers();
    // The binary search relies on the list being sorted by instanceId. With 3 and 9 listed, 7 goes
    // in before 9; one already listed is found and not added twice.
    auto at = std::lower_bound(list.begin(), list.end(), this,
                               [](const Renderer* a, const Renderer* b) { return a->instanceId() < b->instanceId(); });
    if (at == list.end() || *at != this) list.insert(at, this);
    listed_ = true;
}

void Renderer::OnDisable() {
    std::erase(enabledRenderers(), this);
    listed_ = false;
}

void Renderer::OnDestroy() {
    std::erase(enabledRenderers(), this);
    listed_ = false;
    for (auto& m : owned_) DestroyAsset(m.get());
    owned_.clear();
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::SetSharedMaterial(Material* material) {
    // Marks the authored data as read, so a later Awake or OnEnable does not replace the material
    // set here.
    materialsRead_ = true;
    if (materials_.empty()) materials_.emplace_back(material);
    else materials_.front() = material;
}

Material* Renderer::material() {
    Material* first = sharedMaterial();
    if (!first) return nullptr;
    // A material already owned, whether described in place or copied by an earlier call, is
    // returned as it is, so repeated calls make only one copy.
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
    // With lo and hi at the same z these points cover all four corners. A flat mesh from (0,0) to
    // (2,1), turned a quarter counterclockwise about the origin, gives (-1,0) to (0,2).
    for (Vec3 corner : {Vec3{hi.x, lo.y, lo.z}, Vec3{lo.x, hi.y, lo.z}, Vec3{hi.x, hi.y, hi.z}, Vec3{lo.x, lo.y, hi.z}})
        out.Encapsulate(t.TransformPoint(corner));
    return out;
}

bool Renderer::HasDrawing() const {
    const Mesh* mesh = renderMesh();
    if (!mesh || mesh->vertexCount() == 0) return false;
    // Submeshes beyond the material list are not drawn, the same pairing DrawRenderer uses.
    const int count = std::min(mesh->subMeshCount(), static_cast<int>(materialCount()));
    for (int s = 0; s < count; ++s)
        if (sharedMaterialAt(static_cast<std::size_t>(s)) && !mesh->GetTriangles(s).empty()) return true;
    return false;
}

bool Renderer::isVisible() const {
    Engine* e = Engine::instance();
    if (!e) return false;
    const std::int64_t frame = e->time().frameCount;
    if (drawnFrame_ >= 0 && drawnFrame_ == frame) return true;
    // For a frame whose lists were built, the mark alone decides; only a passed frame is worked
    // out from the scene.
    if (!WasPassedBy(frame) || !listed_ || !isActiveAndEnabled()) return false;
    const int layer = object()->layer();
    const auto cameras = Camera::allCameras();
    // Cameras are asked first because HasDrawing may have to make the mesh.
    return std::any_of(cameras.begin(), cameras.end(), [layer](const Camera* c) { return c->Culls(layer); }) &&
           HasDrawing();
}

std::vector<Renderer*> Renderer::allRenderers() {
    const auto& list = enabledRenderers();
    std::vector<Renderer*> out;
    out.reserve(list.size());
    // The result is a separate vector, so renderers enabled or disabled while a caller walks it do
    // not disturb the walk.
    for (Renderer* r : list)
        if (r->isActiveAndEnabled()) out.push_back(r);
    return out;
}

const MeshSource* MeshRenderer::source() const {
    const Object* owner = object();
    // The first source stays the first until the components change or it is being destroyed; those before
    // it are no source or are being destroyed already, and stay so.
    bool current = sourceFound_ && sourceVersion_ == owner->componentsVersion();
    // Finding no source is cached too, and holds until the components' version changes. A found
    // source is also checked through its Ref, since source_ alone cannot tell that the component
    // is gone.
    if (current && source_) {
        const Component* c = sourceComponent_.get();
        current = c && !c->destroying();
    }
    if (!current) {
        source_ = nullptr;
        sourceComponent_.reset();
        for (std::size_t i = 0; i < owner->componentCount() && !source_; ++i) {
            Component* c = owner->component(i);
            if (c->destroying()) continue;
            if (const MeshSource* s = ComponentAs<MeshSource>(c)) {
                source_ = s;
                sourceComponent_ = c;
            }
        }
        sourceVersion_ = owner->componentsVersion();
        sourceFound_ = true;
    }
    return source_;
}

const Mesh* MeshRenderer::renderMesh() const {
    const MeshSource* s = source();
    return s ? s->sourceMesh() : nullptr;
}

bool MeshRenderer::laysOutGlyphs() const {
    const MeshSource* s = source();
    return s && s->laysOutGlyphs();
}

}  // namespace engine
