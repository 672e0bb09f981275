// CreatureAnimation: the acting creature plays one of its actions, with sounds on a timeline, and passes on
// the events of that play (a blow is timed by the "apply" frame event of the sprite animation).
// CreatureMoveAnimation: the acting stack travels to the target tile in step with the creature's current
// sprite animation, arriving at a chosen frame event or at the last frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"
#include "framework/easings.h"
#include "model/animation/animation_base.h"

namespace VoTech {
class VoSound;
class VoSpriteAnimationCookie;
}  // namespace VoTech

namespace Kestrava {

// A sound of a creature animation, `delay` seconds after it starts. An entry without a sound ends the list.
struct CreatureAnimationSoundEvent {
    std::string sound;
    float delay = 0;
    std::shared_ptr<VoTech::VoSound> soundObject;  // taken when the animation is created
    void Fields(engine::FieldSet& f) { f("sound", sound)("delay", delay); }
};

class CreatureAnimation final : public AnimationBase {
public:
    static constexpr const char* SoundsRoutine = "PlaySounds";

    CreatureAnimation();
    void Fields(engine::FieldSet& f) override;
    // Orders the sounds by delay and takes a handle for each.
    void Awake() override;
    void OnDestroy() override;

    bool isFinished() override;
    const std::string* currentEvent() override;
    void CollectEvents(std::vector<std::string>& events) override;
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }
    // The owner's creature plays the action; sounds without delay play now, the others on the timeline.
    void Play() override;
    // Lets the action go (the creature plays it to its end) and drops the sounds still to come.
    void Stop() override;

    bool playingSounds() const { return playingSounds_; }

    std::string animationName;
    std::vector<CreatureAnimationSoundEvent> sounds;

private:
    engine::Routine PlaySounds();
    bool ActionFinished();
    void ReleaseCookie();

    AnimationRef cookie_;
    int soundIndex_ = -1;
    bool playingSounds_ = false;
};

class CreatureMoveAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override { Stop(); }

    bool isFinished() override;
    const std::string* currentEvent() override { return nullptr; }
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }
    void Play() override;
    // Ends the move where the stack stands now.
    void Stop() override;

    std::string syncSpeedEvent;
    VoTech::EasingType easing = VoTech::EasingType::linear;

private:
    engine::Routine Move();
    void ReleaseCookie();

    VoTech::VoSpriteAnimationCookie* cookie_ = nullptr;  // one counted reference while held
    engine::WaitHandle move_;
};

}  // namespace Kestrava
