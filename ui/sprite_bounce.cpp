/*
 * Plays a clip when a sprite becomes visible and copies the scale that the clip animates to the
 * sprite. Opacity reports start and stop the Bounce routine, which compares animatedScale with
 * scale_, the last scale it handled, to tell the clip's changes from those made elsewhere.
 */
#include "ui/sprite_bounce.h"

#include "engine/core/object.h"
#include "engine/graphics/clip_players.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"

namespace VoTech {

namespace {

// Compares squared lengths, so scales less than about 0.00001 apart count as equal.
bool Same(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}

}  // namespace

void SpriteBounce::Start() {
    sprite_ = engine::Ref<VoSprite>(object()->GetComponent<VoSprite>());
    VoSprite* sprite = sprite_.get();
    if (sprite) originalScale_ = scale_ = sprite->scale();
    // Must be set before connecting: the first report arrives during Connect, and no bounce begins
    // while this is false.
    started_ = true;
    // The controller tells its opacity at once: a sprite that is shown as it starts bounces at once.
    if (VoOpacityController* controller = sprite ? sprite->opacityController.get() : nullptr)
        opacityConnection_ = controller->Connect(this);
}

void SpriteBounce::OnDestroy() { opacityConnection_ = {}; }

void SpriteBounce::ControllerOpacityChanged(float value) {
    const bool shown = value > 0;
    // state_ is empty until the first report, so that one passes whether it says shown or hidden;
    // later ones count only when visibility flips.
    if (state_ == shown) return;
    state_ = shown;
    VoSprite* sprite = sprite_.get();
    if (shown) {
        if (!started_ || bouncing_ || !object()->activeInHierarchy()) return;
        if (sprite) sprite->SetScale(originalScale_);
        bouncing_ = true;
        animation_ = StartRoutine(Bounce());
    } else if (bouncing_) {
        StopRoutine(animation_);
        animation_ = {};
        bouncing_ = false;
        if (auto* clips = object()->GetComponent<engine::Animation>()) clips->Stop();
        if (sprite) sprite->SetScale(originalScale_);
        scale_ = originalScale_;
    }
}

engine::Routine SpriteBounce::Bounce() {
    auto* clips = object()->GetComponent<engine::Animation>();
    if (clips) clips->Play();
    while (clips && clips->isPlaying()) {
        if (VoSprite* sprite = sprite_.get()) {
            if (Same(animatedScale, scale_)) {
                // The clip did not move this frame: keep a scale that someone else gave the sprite.
                if (!Same(sprite->scale(), scale_)) scale_ = animatedScale = sprite->scale();
            } else {
                scale_ = animatedScale;
                sprite->SetScale(animatedScale);
            }
        }
        co_yield engine::NextFrame{};
    }
    // When the clip ends by itself the sprite keeps its last scale; originalScale_ returns at the
    // next showing or on hiding mid-bounce.
    bouncing_ = false;
    animation_ = {};
}

}  // namespace VoTech
