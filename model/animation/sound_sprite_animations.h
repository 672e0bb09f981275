// SoundAnimation plays a sound once and never holds its sequence up (the sound plays on);
// SimpleSpriteAnimation plays a named animation of a sprite and passes the sprite's events on to the
// sequence until the play ends, optionally switching the sprite to another animation when it is let go.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/animation/animation_base.h"
#include "render/render_types.h"

namespace VoTech {
class VoSound;
}  // namespace VoTech

namespace Kestrava {

class SoundAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override { f("sound", sound); }
    // The handle is requested when the animation wakes (or, for a sound set later, when it first plays) and
    // released when it is destroyed.
    void Awake() override;
    void OnDestroy() override;

    void Play() override;

    std::string sound;

private:
    void Request();
    std::shared_ptr<VoTech::VoSound> sound_;
};

class SimpleSpriteAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override { Stop(); }

    // Finished without a play (none started, or the sprite lacks the animation), else when the play ends.
    bool isFinished() override;
    const std::string* currentEvent() override;
    void CollectEvents(std::vector<std::string>& events) override;
    void Play() override;
    // Lets the play go, switching the sprite to the stop animation when asked to.
    void Stop() override;
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }

    engine::Ref<VoTech::VoSprite> sprite;
    std::string animationName;
    bool changeAnimationOnStop = false;
    std::string stopAnimationName;

private:
    SpriteAnimation* cookie_ = nullptr;  // one counted reference while held
};

}  // namespace Kestrava
