/*
 * Builds a ribbon mesh from the recent positions of the object. LateUpdate drops the points that
 * are too old and lays new ones, stamped with the engine's time; renderMesh then turns the points
 * that remain into two vertices each and joins neighbours with triangles. Both work on points_,
 * which is kept oldest first, so its back is the head of the trail.
 */
#include "engine/graphics/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

Color32 ToColor32(Color c) {
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

TrailRenderer::~TrailRenderer() { DestroyAsset(mesh_.get()); }

void TrailRenderer::Fields(FieldSet& f) {
    Renderer::Fields(f);
    f("time", time)("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)("endColor", endColor)(
        "minVertexDistance", minVertexDistance)("emitting", emitting);
}

void TrailRenderer::Awake() {
    Renderer::Awake();
    if (!sharedMaterial()) SetOwnedMaterial(Material::Create("VoTech/Sprite"));
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    Engine* e = Engine::instance();
    if (!e) return;
    now_ = e->time().time;
    // Runs before the emitting check, so a trail that stopped emitting still runs out instead of
    // freezing.
    std::erase_if(points_, [&](const Point& p) { return now_ - p.born > time; });
    if (!emitting) return;
    Vec2 here = object()->transform().position().xy();
    // Closer than minVertexDistance to the newest point, only that point's stamp is refreshed: a
    // resting object keeps its head point while the older ones expire.
    if (points_.empty() || (here - points_.back().position).Length() >= minVertexDistance)
        points_.push_back({here, now_});
    else points_.back().born = now_;
}

const Mesh* TrailRenderer::renderMesh() const {
    // The mesh is made on first use and refilled on each call, which this const method can only do
    // through the cast.
    auto* self = const_cast<TrailRenderer*>(this);
    if (!mesh_) self->mesh_ = Mesh::Create("trail");
    mesh_->Clear();
    if (points_.size() < 2) return mesh_.get();
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<Color32> c;
    std::vector<int> t;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // 0 at the head (newest point), 1 at the tail.
        float k = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // The direction at a point runs from its previous to its next neighbour; at either end the
        // point itself stands in for the missing one.
        Vec2 a = points_[i == 0 ? 0 : i - 1].position, b = points_[i + 1 < n ? i + 1 : i].position;
        Vec2 d = b - a;
        float len = d.Length();
        // The direction turned a quarter left: d = (3, 4) has length 5 and gives (-0.8, 0.6).
        // Coinciding neighbours have no direction, so straight up avoids a division by zero.
        Vec2 normal = len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
        float half = (startWidth + (endWidth - startWidth) * k) * 0.5f;
        Color col{startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
                  startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
        Vec2 p = points_[i].position;
        v.push_back({p.x + normal.x * half, p.y + normal.y * half, 0});
        v.push_back({p.x - normal.x * half, p.y - normal.y * half, 0});
        uv.push_back({1 - k, 1});
        uv.push_back({1 - k, 0});
        c.push_back(ToColor32(col));
        c.push_back(ToColor32(col));
        if (i + 1 < n) {
            int j = static_cast<int>(i * 2);
            // Point i owns vertices 2i and 2i + 1, so i = 1 gives the triangles 2, 3, 5 and 2, 5,
            // 4, which reach over to point 2.
            t.insert(t.end(), {j, j + 1, j + 3, j, j + 3, j + 2});
        }
    }
    mesh_->SetVertices(std::move(v));
    mesh_->SetUVs(std::move(uv));
    mesh_->SetColors(std::move(c));
    mesh_->SetTriangles(std::move(t));
    return mesh_.get();
}

}  // namespace engine
