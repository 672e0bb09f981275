// SpriteAnimation: one play of a framework sprite as an animation. It is pooled and holds a reference on the
// sprite's play cookie; a sequence that holds it holds a reference on it too.
//
// The wrapper reports every event the sprite raised in the current frame (a frame step that passes two
// event frames raises both), and its current event is the first of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/pooled_object.h"
#include "model/animation/animation.h"
#include "render/render_types.h"
#include "render/sprites/sprite_cookie.h"

namespace VoTech {}

namespace Kestrava {

class SpriteAnimation final : public VoTech::PooledObject<SpriteAnimation, VoTech::VoSpriteAnimationCookie*>,
                              public IAnimation {
public:
    SpriteAnimation() = default;

    // The cookie of the sprite's play waiting to start, else of its current play; null (and no wrapper) when
    // the sprite has none.
    static SpriteAnimation* Acquire(VoTech::VoSprite* sprite);

    // The cookie's finished flag; the first time it reads true the Finished callback runs, once.
    bool isFinished() override;
    const std::string* currentEvent() override;
    void CollectEvents(std::vector<std::string>& events) override;
    // The sequence's reference: retained here, released when the sequence is done with the wrapper.
    void SetAnimationSequence(AnimationSequence* animationSequence) override;
    void ReleaseAnimationSequence(AnimationSequence* animationSequence) override;
    // The sprite already plays: these do nothing.
    void SetOwner(engine::Ref<CreatureStack> /*stack*/) override {}
    void SetTarget(engine::Ref<FieldTile> /*tile*/) override {}
    void Play() override {}
    void Stop() override {}

    // Called once, the first time the wrapper reads finished.
    void SetFinished(std::function<void()> callback) { finished_ = std::move(callback); }
    VoTech::VoSpriteAnimationCookie* cookie() const { return cookie_; }

protected:
    void Initialize(VoTech::VoSpriteAnimationCookie* cookie) override;
    void Cleanup() override;

private:
    VoTech::VoSpriteAnimationCookie* cookie_ = nullptr;  // one counted reference while held
    std::function<void()> finished_;
};

}  // namespace Kestrava
