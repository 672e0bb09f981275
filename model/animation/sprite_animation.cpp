// The sprite play wrapper.
#include "model/animation/sprite_animation.h"

#include "render/sprites/sprite.h"

namespace Kestrava {

// Wraps the cookie of a sprite's play in a pooled object, so that a sequence can poll the play
// like any other animation. The wrapper counts its own reference on the cookie from Initialize to
// Cleanup, and finish state and events are read straight from the cookie on each query. Without a
// cookie it reads as finished and without events.
SpriteAnimation* SpriteAnimation::Acquire(VoTech::VoSprite* sprite) {
    if (!sprite) return nullptr;
    VoTech::VoSpriteAnimationCookie* cookie = sprite->GetCookie();
    if (!cookie) return nullptr;
    return AcquireInternal(cookie);
}

void SpriteAnimation::Initialize(VoTech::VoSpriteAnimationCookie* cookie) {
    cookie->Retain();
    cookie_ = cookie;
}

void SpriteAnimation::Cleanup() {
    // Dropped here so that a reused wrapper cannot run the callback of an earlier play.
    finished_ = nullptr;
    if (VoTech::VoSpriteAnimationCookie* cookie = std::exchange(cookie_, nullptr)) cookie->Release();
}

bool SpriteAnimation::isFinished() {
    if (!cookie_) return true;
    if (!cookie_->isFinished) return false;
    if (finished_) {
        // The callback may release this wrapper: nothing of it is touched afterwards.
        std::function<void()> callback = std::exchange(finished_, nullptr);
        // finished_ is already empty here, so a callback that queries isFinished again gets true
        // without running a second time.
        callback();
    }
    return true;
}

const std::string* SpriteAnimation::currentEvent() {
    if (!cookie_ || cookie_->currentEvents.empty()) return nullptr;
    // Points into the cookie's own list, so the pointer must not be kept once that list changes.
    return &cookie_->currentEvents.front();
}

void SpriteAnimation::CollectEvents(std::vector<std::string>& events) {
    if (cookie_) events.insert(events.end(), cookie_->currentEvents.begin(), cookie_->currentEvents.end());
}

void SpriteAnimation::SetAnimationSequence(AnimationSequence* /*animationSequence*/) { Retain(); }
void SpriteAnimation::ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) { Release(); }

}  // namespace Kestrava
