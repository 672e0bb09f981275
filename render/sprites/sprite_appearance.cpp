// Sprites: scale, offset, colour, opacity and the area a sprite covers.
#include <cmath>
#include <limits>

#include "framework/vo_utilities.h"
#include "render/core/vo_math.h"
#include "render/sprites/sprite.h"

namespace VoTech {
namespace {

// Setters store a new value and then refresh only what depends on it. Scale and offset go through
// Resize and RefreshSlots, while colour and opacity go through RecalculateColor once started_ is
// set. GetSpriteArea answers from the same scale and offset, or from values the caller wants to
// try. The epsilon is compared with squared distances, so it stands for a real distance of about
// 1e-5.
constexpr float kEpsilon = 1e-10f;

float SqrDistance(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

float SqrDistance(engine::Color a, engine::Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

}  // namespace

void VoSprite::Resize() {
    if (mesh_ && sprite_ && atlas_) mesh_->AdjustSize(*sprite_, *atlas_, scale(), offset());
}

void VoSprite::RefreshSlots() {
    newState_.RefreshSlots(this);
    state_.RefreshSlots(this);
}

void VoSprite::SetScale(engine::Vec2 value) {
    if (SqrDistance(value, scale_) < kEpsilon) return;
    scaleChanged_ = true;
    scale_ = value;
    Resize();
    RefreshSlots();
}

void VoSprite::SetOffset(engine::Vec2 value) {
    if (SqrDistance(value, offset_) < kEpsilon) return;
    offsetChanged_ = true;
    offset_ = value;
    Resize();
    RefreshSlots();
}

// Moves both values with a single Resize and RefreshSlots, where SetScale followed by SetOffset
// could run them twice.
void VoSprite::SetScaleOffset(engine::Vec2 newScale, engine::Vec2 newOffset) {
    const bool scaleMoves = SqrDistance(newScale, scale_) >= kEpsilon;
    const bool offsetMoves = SqrDistance(newOffset, offset_) >= kEpsilon;
    if (!scaleMoves && !offsetMoves) return;
    if (scaleMoves) {
        scaleChanged_ = true;
        scale_ = newScale;
    }
    if (offsetMoves) {
        offsetChanged_ = true;
        offset_ = newOffset;
    }
    Resize();
    RefreshSlots();
}

void VoSprite::SetColor(engine::Color value) {
    // Set before the equality test, so assigning the present colour still counts as a change;
    // SetScale and SetOffset leave their flags alone in that case.
    colorChanged_ = true;
    if (SqrDistance(value, color_) < kEpsilon) return;
    color_ = value;
    if (started_) RecalculateColor();
}

void VoSprite::SetOpacity(float value) {
    opacityChanged_ = true;
    value = VoMath::Clamp01(value);
    // denorm_min is the smallest positive float, so only an equal value returns here and even a
    // tiny step is applied.
    if (std::fabs(value - opacity_) < std::numeric_limits<float>::denorm_min()) return;
    opacity_ = value;
    if (started_) RecalculateColor();
}

void VoSprite::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    if (started_) RecalculateColor();
}

void VoSprite::RecalculateColor() {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity_);
    if (engine::MeshRenderer* renderer = meshRenderer_.get()) {
        // At zero the renderer is switched off and the mesh colours stay as they were. The next
        // non-zero opacity enables it and writes them again.
        if (effectiveOpacity_ == 0) {
            renderer->SetEnabled(false);
            return;
        }
        renderer->SetEnabled(true);
    }
    if (mesh_ && sprite_ && atlas_) mesh_->AdjustColor(*sprite_, *atlas_, GetMeshColor());
}

engine::Rect VoSprite::GetSpriteArea() const { return GetSpriteArea(scale(), offset()); }

engine::Rect VoSprite::GetSpriteArea(engine::Vec2 s, engine::Vec2 o) const {
    auto firstFrameOf = [&](const std::shared_ptr<VoSpriteAnimation>& animation, engine::Rect& area) {
        if (!animation || !animation->atlas) return false;
        const VoSpriteAtlas& atlas = *animation->atlas;
        if (animation->startIndex < 0 || static_cast<std::size_t>(animation->startIndex) >= atlas.sprites.size())
            return false;
        area = VoSpriteMesh::CalculateSpriteArea(atlas.sprites[static_cast<std::size_t>(animation->startIndex)], atlas,
                                                 s, o);
        return true;
    };
    // The sources are tried in order: the first frame of a ready newState_, the current frame,
    // then, before the start, the first frame of startSprite. If none fits, the area is empty.
    engine::Rect area;
    if (newState_.IsReady && firstFrameOf(newState_.Animation, area)) return area;
    if (sprite_ && atlas_) return VoSpriteMesh::CalculateSpriteArea(*sprite_, *atlas_, s, o);
    if (!started_ && !startSprite.empty())
        if (std::shared_ptr<VoSpriteBundle> bundle = spriteBundle())
            if (firstFrameOf(bundle->FindAnimation(startSprite), area)) return area;
    return {0, 0, 0, 0};
}

}  // namespace VoTech
