// Atlas frames cropped by a margin.
#include "render/quads/cropped_sprite.h"

#include "engine/core/object.h"
#include "render/core/graphics_core.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Works in a space where y grows upwards: left and bottom move the origin, while right and top
// only shorten the size. The margins of an axis must not add up to more than the sprite's size
// there, or the resulting size turns negative.
void VoCroppedSprite::Crop(engine::Rect s, engine::Rect uv, const VoCropMargin& crop, engine::Rect& croppedSprite,
                           engine::Rect& croppedUV) {
    // Texture units per sprite unit, taken before cropping; a frame of no size has none to give.
    const float ku = s.width != 0 ? uv.width / s.width : 0;
    const float kv = s.height != 0 ? uv.height / s.height : 0;
    const auto left = static_cast<float>(crop.left), right = static_cast<float>(crop.right);
    const auto top = static_cast<float>(crop.top), bottom = static_cast<float>(crop.bottom);
    // For a sprite 100 wide with a texture width of 0.5, ku is 0.005. Margins of 20 left and 10
    // right move the texture's x by 0.1 and leave a width of 0.35 for 70 sprite units, still 0.005
    // per unit, so the picture is not stretched.
    croppedUV = {uv.x + ku * left, uv.y + kv * bottom, uv.width - ku * (left + right), uv.height - kv * (bottom + top)};
    croppedSprite = {s.x + left, s.y + bottom, s.width - (left + right), s.height - (bottom + top)};
}

void VoCroppedSprite::Fields(engine::FieldSet& f) {
    f("spriteBundle", spriteBundle)("startSprite", startSprite)("startFrame", startFrame)("startScale", startScale)(
        "startOpacity", startOpacity)("crop", crop)("opacityController", opacityController);
}

void VoCroppedSprite::Start() {
    // GetSpriteArea may already have started the component; a second run would register with the
    // controller again.
    if (started_) return;
    opacity_.TakeStartValue(startOpacity);
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    if (!scaleChanged_) {
        scale_ = startScale;
        scaleChanged_ = true;
    }
    Init();
    // Opacity changes arriving before this point are only stored. The recalculation below applies
    // them, and it needs the quad and renderer that Init sets up.
    started_ = true;
    RecalculateOpacity();
}

void VoCroppedSprite::OnDestroy() {
    VoQuadMeshFactory::Release(mesh_);
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
    if (material_) material_->Release();
    material_.reset();
}

void VoCroppedSprite::ControllerOpacityChanged(float value) {
    opacity_.parentOpacity = value;
    if (started_) RecalculateOpacity();
}

void VoCroppedSprite::TextureUpdated(const VoTextureHandle& /*handle*/, engine::Texture* /*texture*/) {
    if (frame_ && material_ && mesh_) UpdateCrop();
}

void VoCroppedSprite::SetScale(engine::Vec2 value) {
    const engine::Vec2 d = value - scale_;
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    scaleChanged_ = true;
    scale_ = value;
    if (mesh_) mesh_->Adjust(spriteArea_, scale_, {0, 0}, uvArea_);
}

void VoCroppedSprite::SetOpacity(float value) {
    if (opacity_.Set(value) && started_) RecalculateOpacity();
}

engine::Rect VoCroppedSprite::GetSpriteArea() {
    // Started on demand so that a caller can ask for the size early. The rectangle returned is the
    // frame's own, without the graphics core's correction that ComputeCrop applies.
    if (!started_) Start();
    return frame_ ? frame_->info.spriteArea : engine::Rect{};
}

void VoCroppedSprite::UpdateCrop() {
    // A margin changed before the start needs no work here, because Init computes the crop from
    // the current value.
    if (!started_ || !frame_) return;
    ComputeCrop();
    if (mesh_) mesh_->Adjust(spriteArea_, scale(), {0, 0}, uvArea_);
}

void VoCroppedSprite::Preload() {
    if (spriteBundle.empty() || startSprite.empty()) return;
    if (auto bundle = VoSpriteBundle::LoadPath(spriteBundle)) bundle->PreloadAnimation(startSprite);
}

void VoCroppedSprite::RefreshGraphicsInEditor() {
    VoQuadMeshFactory::Release(mesh_);
    // Init looks a frame up only when none is held, so keeping the old one would ignore edited
    // bundle or sprite names. The old material stays until Init finds a new frame and releases it.
    frame_.reset();
    Init();
    if (started_) RecalculateOpacity();
}

// Needs a frame; callers check or set it first. The correction is made on a copy, leaving the
// frame's rectangle as it was for width, height and GetSpriteArea.
void VoCroppedSprite::ComputeCrop() {
    engine::Rect area = frame_->info.spriteArea;
    if (VoGraphicsCore* core = VoGraphicsCore::current()) area = core->CorrectSpriteArea(area);
    Crop(area, frame_->info.uvArea, crop, spriteArea_, uvArea_);
}

void VoCroppedSprite::Init() {
    if (!frame_ && !spriteBundle.empty()) {
        std::shared_ptr<VoSpriteBundle> bundle = VoSpriteBundle::LoadPath(spriteBundle);
        if (auto frame = FindSpriteFrame(bundle.get(), startSprite, startFrame, object()->name())) {
            // Each acquired material is paired with one release, so the previous one is given back
            // before its replacement is stored.
            if (material_) material_->Release();
            material_ = frame->atlas->AcquireMaterial();
            // The order matters: the atlas is read before the frame is moved from, ComputeCrop
            // reads frame_, and the quad below is built from the rectangles ComputeCrop fills in.
            frame_ = std::move(frame);
            ComputeCrop();
            mesh_ = VoQuadMeshFactory::Acquire(spriteArea_, scale(), {0, 0}, uvArea_, object());
        }
    }
    // Reached without a frame too. A sprite that was never found then has an empty filter and no
    // material instead of whatever the object carried before.
    engine::MeshFilter* filter = FindOrAddMeshFilter(*object());
    filter_ = filter;
    filter->SetMesh(mesh_ ? mesh_->mesh() : nullptr);
    engine::MeshRenderer* renderer = FindOrAddMeshRenderer(*object());
    renderer_ = renderer;
    renderer->SetSharedMaterial(material_ ? material_->material() : nullptr);
}

void VoCroppedSprite::RecalculateOpacity() { ApplyQuadOpacity(opacity_.Recompute(), mesh_.get(), renderer_.get()); }

}  // namespace VoTech
