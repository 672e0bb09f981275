// Atlas frames drawn as a grid whose border cells fade on their own.
#include "render/quads/grid_cropped_sprite.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "framework/vo_utilities.h"
#include "render/core/graphics_core.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_alpha.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/quad_opacity.h"

namespace VoTech {
namespace {

// The setters' rule: clamp, and ignore a value within the smallest positive float of the current one.
bool Changes(float& stored, float value) {
    // Clamping comes before the comparison, so 1.5 against a stored 1 counts as no change.
    value = VoMath::Clamp01(value);
    if (std::fabs(value - stored) < std::numeric_limits<float>::denorm_min()) return false;
    stored = value;
    return true;
}

}  // namespace

// Factors are fractions of the whole rectangle, measured inwards from each side: for x from 0 to
// 100, left 0.2 and right 0.3 put the inner lines at 20 and 70. The four inner points appear twice
// because colour belongs to a vertex; sharing them would blend the centre's opacity into the
// border instead of changing it sharply at the line. WriteColors and Triangles depend on this
// order.
std::array<engine::Vec2, CroppedSprite::VertexCount> CroppedSprite::GridPoints(engine::Rect r, const Padding& c) {
    const float x0 = r.x, x3 = r.x + r.width, y0 = r.y, y3 = r.y + r.height;
    const float x1 = x0 + (x3 - x0) * c.left, x2 = x3 - (x3 - x0) * c.right;
    const float y1 = y0 + (y3 - y0) * c.bottom, y2 = y3 - (y3 - y0) * c.top;
    return {engine::Vec2{x1, y1},
            {x2, y1},
            {x2, y2},
            {x1, y2},  // centre cell
            {x1, y1},
            {x2, y1},
            {x2, y2},
            {x1, y2},  // the same points for the border cells
            {x0, y0},
            {x1, y0},
            {x2, y0},
            {x3, y0},  // bottom edge
            {x3, y1},
            {x3, y2},  // right edge
            {x3, y3},
            {x2, y3},
            {x1, y3},
            {x0, y3},  // top edge, right to left
            {x0, y2},
            {x0, y1}};  // left edge, top to bottom
}

// Nine cells of two triangles with three indices each make 54. The centre uses only vertices 0–3
// and the border cells only 4–19, so no triangle mixes the two opacities. All are wound clockwise
// with y upwards; a changed cell must keep that direction.
const std::array<int, 54>& CroppedSprite::Triangles() {
    static const std::array<int, 54> triangles = {
        0,  3,  2,  0,  2,  1,   // centre
        8,  19, 4,  8,  4,  9,   // bottom left
        9,  4,  5,  9,  5,  10,  // bottom
        10, 5,  12, 10, 12, 11,  // bottom right
        5,  6,  13, 5,  13, 12,  // right
        6,  15, 14, 6,  14, 13,  // top right
        7,  16, 15, 7,  15, 6,   // top
        18, 17, 16, 18, 16, 7,   // top left
        19, 18, 7,  19, 7,  4,   // left
    };
    return triangles;
}

void CroppedSprite::Fields(engine::FieldSet& f) {
    f("spriteBundle", spriteBundle)("startSprite", startSprite)("startFrame", startFrame)("startScale", startScale)(
        "startOpacity", startOpacity)("startCropOpacity", startCropOpacity)("opacityController", opacityController);
}

void CroppedSprite::SetOpacity(float value) {
    // Set even when the value equals the stored one. Calling SetOpacity(1) before the start
    // changes nothing in opacity_, yet it must still keep Start from replacing it with
    // startOpacity.
    opacityChanged_ = true;
    if (Changes(opacity_, value) && started_) RecalculateOpacity();
}

void CroppedSprite::SetCropOpacity(float value) {
    // This matters more here, since the stored value begins at 1 and startCropOpacity at 0:
    // without the flag, an early request for a fully visible border would be lost at the start.
    cropOpacityChanged_ = true;
    if (Changes(cropOpacity_, value) && started_) RecalculateOpacity();
}

void CroppedSprite::SetScale(engine::Vec2 value) {
    const engine::Vec2 d = value - scale_;
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    scaleChanged_ = true;
    scale_ = value;
    if (started_ && mesh_) WriteGeometry();
}

void CroppedSprite::SetCropFactors(const Padding& factors) {
    if (factors == cropFactors_) return;
    // Factors given before the start are kept, and CreateMesh uses them when it first writes the
    // geometry.
    cropFactors_ = factors;
    if (started_ && mesh_) WriteGeometry();
}

engine::Rect CroppedSprite::GetSpriteArea() {
    if (started_) return frame_ ? frame_->info.spriteArea : engine::Rect{};
    // A lookup only: the frame is not stored and no mesh or material is made, so asking for the
    // size does not start the component.
    std::shared_ptr<VoSpriteBundle> bundle = spriteBundle.empty() ? nullptr : VoSpriteBundle::LoadPath(spriteBundle);
    auto frame = FindSpriteFrame(bundle.get(), startSprite, startFrame, object()->name());
    return frame ? frame->info.spriteArea : engine::Rect{};
}

void CroppedSprite::Preload() {
    if (spriteBundle.empty() || startSprite.empty()) return;
    if (auto bundle = VoSpriteBundle::LoadPath(spriteBundle)) bundle->PreloadAnimation(startSprite);
}

void CroppedSprite::Start() {
    if (started_) return;
    if (!opacityChanged_) {
        opacity_ = VoMath::Clamp01(startOpacity);
        opacityChanged_ = true;
    }
    if (!cropOpacityChanged_) {
        cropOpacity_ = VoMath::Clamp01(startCropOpacity);
        cropOpacityChanged_ = true;
    }
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    if (!scaleChanged_) {
        scale_ = startScale;
        scaleChanged_ = true;
    }
    // Until this is set, an opacity from the controller is only stored. Configure then brings it
    // in when it creates the mesh.
    started_ = true;
    Configure();
    // Follows Configure, which decides the mesh and material handed over here.
    AttachToRenderer();
}

void CroppedSprite::OnEnable() {
    // An enable that comes before the start is left to Start, which must take the start values
    // first. Later ones rebuild what OnDisable gave up.
    if (!started_) return;
    Configure();
    AttachToRenderer();
}

void CroppedSprite::OnDisable() {
    // The filter lets go first, so it does not point at a mesh that has been destroyed.
    if (engine::MeshFilter* filter = filter_.get()) filter->SetMesh(nullptr);
    DestroyMesh();
    ReleaseMaterial();
    if (engine::MeshRenderer* renderer = renderer_.get()) renderer->SetSharedMaterial(nullptr);
}

void CroppedSprite::OnDestroy() {
    DestroyMesh();
    ReleaseMaterial();
    // Registration lasts through a disable, so parentOpacity_ stays current while there is no
    // mesh, and the next Configure uses it.
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
}

void CroppedSprite::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    if (started_) RecalculateOpacity();
}

void CroppedSprite::AttachToRenderer() {
    engine::MeshFilter* filter = FindOrAddMeshFilter(*object());
    filter_ = filter;
    // Without a frame both mesh and material are null, and passing them on clears what the filter
    // and renderer held.
    filter->SetMesh(mesh_.get());
    engine::MeshRenderer* renderer = FindOrAddMeshRenderer(*object());
    renderer_ = renderer;
    renderer->SetSharedMaterial(material_ ? material_->material() : nullptr);
}

void CroppedSprite::Configure() {
    std::shared_ptr<VoSpriteBundle> bundle = spriteBundle.empty() ? nullptr : VoSpriteBundle::LoadPath(spriteBundle);
    auto frame = FindSpriteFrame(bundle.get(), startSprite, startFrame, object()->name());
    // A frame that cannot be found clears everything derived from the last one, so an earlier
    // picture does not remain on show.
    if (!frame) {
        DestroyMesh();
        ReleaseMaterial();
        frame_.reset();
        spriteArea_ = {};
        uvArea_ = {};
        return;
    }
    engine::Rect area = frame->info.spriteArea;
    if (VoGraphicsCore* core = VoGraphicsCore::current()) area = core->CorrectSpriteArea(area);
    spriteArea_ = area;
    uvArea_ = frame->info.uvArea;
    // Held in a local because the next line moves the frame away, while the atlas is still needed
    // for the material at the end.
    std::shared_ptr<VoSpriteAtlas> atlas = frame->atlas;
    frame_ = std::move(frame);
    // An existing mesh is rewritten in place, so its triangles and normals, which do not depend on
    // the frame, are kept.
    if (mesh_) {
        WriteGeometry();
        RecalculateOpacity();
    } else {
        CreateMesh();
    }
    // Gives back the earlier material before taking another, keeping one release for each
    // acquisition across repeated calls.
    ReleaseMaterial();
    material_ = atlas->AcquireMaterial();
}

void CroppedSprite::CreateMesh() {
    mesh_ = engine::Mesh::Create(object()->name() + " cropped");
    // Vertices go in before the triangles, whose indices run up to 19 and need all 20 points to
    // exist.
    WriteGeometry();
    mesh_->SetNormals(std::vector<engine::Vec3>(VertexCount, engine::Vec3{0, 0, 1}));
    // Computed here because this path does not pass through RecalculateOpacity; otherwise the
    // first colours would ignore the start values and the parent's opacity.
    ComputeOpacities();
    WriteColors();
    const auto& t = Triangles();
    mesh_->SetTriangles({t.begin(), t.end()});
    mesh_->RecalculateBounds();
}

void CroppedSprite::WriteGeometry() {
    engine::Mesh* m = mesh_.get();
    if (!m) return;
    const auto positions = GridPoints(spriteArea_, cropFactors_);
    // The same factors divide both rectangles, so each grid point keeps its place in the picture.
    // With left at 0.25, a sprite from 0 to 100 is divided at 25 and a texture range from 0.5 to
    // 0.7 at 0.55. Moving the lines changes only which part is dimmed.
    const auto uvs = GridPoints(uvArea_, cropFactors_);
    std::vector<engine::Vec3> vertices;
    vertices.reserve(VertexCount);
    for (const engine::Vec2& p : positions) vertices.emplace_back(p, 0.0f);
    m->SetVertices(std::move(vertices));
    m->SetUVs({uvs.begin(), uvs.end()});
    m->RecalculateBounds();
}

void CroppedSprite::ComputeOpacities() {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity_);
    // Built on the effective opacity, not the sprite's own, so a fade of the sprite or its
    // controller takes the border along.
    effectiveCropOpacity_ = VoUtilities::Mul01(effectiveOpacity_, cropOpacity_);
}

void CroppedSprite::WriteColors() {
    engine::Mesh* m = mesh_.get();
    if (!m) return;
    const engine::Color32 centre{255, 255, 255, VoOpacityAlpha::QuadAlpha(effectiveOpacity_)};
    const engine::Color32 border{255, 255, 255, VoOpacityAlpha::QuadAlpha(effectiveCropOpacity_)};
    // Every vertex starts as border, then the first four, the centre's own points in GridPoints,
    // are overwritten.
    std::vector<engine::Color32> colors(VertexCount, border);
    for (int i = 0; i < 4; ++i) colors[static_cast<std::size_t>(i)] = centre;
    m->SetColors(std::move(colors));
}

void CroppedSprite::RecalculateOpacity() {
    ComputeOpacities();
    engine::MeshRenderer* renderer = renderer_.get();
    // At exactly 0 the renderer is switched off and the colours are left as they were; the next
    // value above 0 writes them again. The centre's opacity decides alone because the border's
    // derives from it. A crop opacity of 0 therefore hides only the border.
    if (effectiveOpacity_ == 0) {
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    WriteColors();
}

void CroppedSprite::DestroyMesh() {
    // Destroyed before the reference is cleared, since the pointer is needed for it. CreateMesh
    // makes a new mesh for this sprite alone, so no other user loses it.
    engine::DestroyAsset(mesh_.get());
    mesh_.reset();
}

void CroppedSprite::ReleaseMaterial() {
    if (material_) material_->Release();
    // Clearing the pointer makes a second call do nothing, as when OnDestroy follows OnDisable.
    material_.reset();
}

}  // namespace VoTech
