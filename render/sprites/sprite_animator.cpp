// The bridge from animation clips to a sprite's opacity and scale.
#include "render/sprites/sprite_animator.h"

#include "engine/core/object.h"
#include "render/sprites/sprite.h"

namespace VoTech {
namespace {

// Keeps two copies of opacity and scale, the public fields and the last agreed values, and
// compares them in LateUpdate to tell which side moved. LateUpdate does nothing until Capture has
// run, since it takes the starting values from the sprite. Scales whose squared distance is under
// 1e-10, about 1e-5 apart, count as equal.
bool Differ(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y >= 1e-10f;
}

}  // namespace

void VoSpriteAnimator::Awake() {
    OnMessage("DestroyGameObject", [this](const std::any&) { DestroyGameObject(); });
}

void VoSpriteAnimator::OnEnable() {
    if (!sprite) sprite = object()->GetComponent<VoSprite>();
    Capture();
}

void VoSpriteAnimator::Start() { Capture(); }

void VoSpriteAnimator::Capture() {
    scale = prevScale_ = spriteScale();
    if (VoSprite* s = sprite.get()) opacity = prevOpacity_ = s->opacity();
    started_ = true;
}

engine::Vec2 VoSpriteAnimator::spriteScale() const {
    VoSprite* s = sprite.get();
    return s ? s->scale() : engine::Vec2{1, 1};
}

void VoSpriteAnimator::SetSpriteScale(engine::Vec2 value) {
    if (VoSprite* s = sprite.get()) s->SetScale(value);
}

void VoSpriteAnimator::LateUpdate() {
    VoSprite* s = sprite.get();
    if (!s || !started_) return;
    // The animator's change is tested first, so it wins when both sides moved: with opacity 0.5,
    // prevOpacity_ 1 and the sprite at 0.8, the sprite gets 0.5.
    if (opacity != prevOpacity_) {
        prevOpacity_ = opacity;
        s->SetOpacity(opacity);
    } else if (s->opacity() != opacity) {
        opacity = prevOpacity_ = s->opacity();
    }
    if (Differ(scale, prevScale_)) {
        prevScale_ = scale;
        s->SetScale(scale);
    } else if (Differ(scale, spriteScale())) {
        scale = prevScale_ = spriteScale();
    }
}

void VoSpriteAnimator::DestroyGameObject() { engine::Destroy(object()); }

}  // namespace VoTech
