// VoCroppedSprite: one frame of an atlas sprite drawn as a quad with a margin cut away. The quad's rectangle
// and its texture coordinates shrink together, so what is left keeps its scale: fill bars, health bars and
// progress gauges change the margin and call UpdateCrop.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/renderer.h"
#include "render/materials/vo_material.h"
#include "render/opacity/opacity_controllable.h"
#include "render/quads/quad_mesh.h"
#include "render/quads/quad_opacity.h"
#include "render/quads/sprite_frame.h"
#include "render/render_types.h"
#include "render/textures/texture_types.h"

namespace VoTech {

// A margin in sprite units, cut away from each side.
struct VoCropMargin {
    int left = 0, right = 0, top = 0, bottom = 0;

    void Fields(engine::FieldSet& f) { f("left", left)("right", right)("top", top)("bottom", bottom); }
    bool operator==(const VoCropMargin&) const = default;
};

class VoCroppedSprite final : public engine::Component, public IVoOpacityControllable, public IVoTextureEventListener {
public:
    static constexpr engine::Vec2 identityScale{1, 1};

    // The frame's rectangles with the margin cut away: the sprite rectangle loses `crop` units on each side,
    // the texture rectangle the same share of its own size.
    static void Crop(engine::Rect spriteArea, engine::Rect uvArea, const VoCropMargin& crop,
                     engine::Rect& croppedSprite, engine::Rect& croppedUV);

    // "spriteBundle" (a bundle's resource path), "startSprite" (an animation name), "startFrame",
    // "startScale", "startOpacity", "crop" ({"left", "right", "top", "bottom"}), "opacityController".
    void Fields(engine::FieldSet& f) override;
    // Once: the start opacity and scale (unless set), registration with the controller, the set-up, then the
    // opacity applied.
    void Start() override;
    void OnDestroy() override;

    void ControllerOpacityChanged(float value) override;
    // With a frame, a material and a quad, the crop is computed again.
    void TextureUpdated(const VoTextureHandle& handle, engine::Texture* texture) override;

    // The frame's uncropped size; 0 before a frame is known.
    float width() const { return frame_ ? frame_->info.spriteArea.width : 0; }
    float height() const { return frame_ ? frame_->info.spriteArea.height : 0; }

    engine::Vec2 scale() const { return scaleChanged_ ? scale_ : startScale; }
    // Ignores a change whose squared length is below 1e-10; with a quad, it is rewritten at the new scale.
    void SetScale(engine::Vec2 value);

    float opacity() const { return opacity_.Get(startOpacity); }
    // Clamped to 0..1; the current value is ignored; applied once started.
    void SetOpacity(float value);
    float effectiveOpacity() const { return opacity_.effectiveOpacity; }

    // Starts the component when it has not started, then gives the frame's uncropped rectangle (empty
    // without a frame).
    engine::Rect GetSpriteArea();
    // Once started with a frame: the crop is computed again from `crop` and the quad rewritten. Code calls it
    // after changing `crop`.
    void UpdateCrop();
    // Asks the bundle to preload the start animation.
    void Preload();
    // Forgets the quad and the frame and sets up again (for editing tools).
    void RefreshGraphicsInEditor();

    VoQuadMesh* quad() const { return mesh_.get(); }
    VoMaterial* material() const { return material_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }
    // The cropped rectangles in use.
    engine::Rect croppedSpriteArea() const { return spriteArea_; }
    engine::Rect croppedUVArea() const { return uvArea_; }
    bool isStarted() const { return started_; }

    std::string spriteBundle;
    std::string startSprite;
    int startFrame = 0;
    engine::Vec2 startScale{1, 1};
    float startOpacity = 1;
    VoCropMargin crop;
    engine::Ref<VoOpacityController> opacityController;

private:
    void Init();
    void ComputeCrop();
    void RecalculateOpacity();

    bool scaleChanged_ = false;
    engine::Vec2 scale_{0, 0};
    VoQuadOpacity opacity_;
    bool started_ = false;
    VoMaterialPtr material_;
    std::optional<VoSpriteFrame> frame_;
    VoQuadMeshPtr mesh_;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Rect spriteArea_;
    engine::Rect uvArea_;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
