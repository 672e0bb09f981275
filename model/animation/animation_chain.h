// AnimationChain: a composite battle animation wired as a small graph. The start pins play at once; other
// members start when a member raises a named event or when a named moment on the chain's own clock comes;
// chosen event names are raised by the chain itself (at most one a frame). The members run in an inner
// sequence that the chain acquires and releases itself; releasing it stops and lets go of the members that
// are still running.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"

namespace Kestrava {

struct AnimationChainEvent {
    std::string name;
    engine::Ref<AnimationBase> animation;  // usually an inactive template
    void Fields(engine::FieldSet& f) { f("name", name)("animation", animation); }
};

struct AnimationChainTimeEvent {
    std::string name;
    float time = 0;
    void Fields(engine::FieldSet& f) { f("name", name)("time", time); }
};

struct AnimationChainEventOutput {
    std::string name;    // an event name inside the chain
    std::string output;  // the name the chain raises it under; empty: the same name
    void Fields(engine::FieldSet& f) { f("name", name)("output", output); }
};

class AnimationChain final : public AnimationBase {
public:
    static constexpr const char* RoutineName = "Process";

    AnimationChain();
    ~AnimationChain() override;
    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return isFinished_; }
    const std::string* currentEvent() override { return hasCurrentEvent_ ? &currentEvent_ : nullptr; }
    // Takes no reference on the outer sequence; makes sure the chain has its inner one.
    void SetAnimationSequence(AnimationSequence* animationSequence) override;
    // The outer sequence is done with the chain: its routine stops and the inner sequence is released.
    void ReleaseAnimationSequence(AnimationSequence* animationSequence) override;
    // Plays the start pins; an empty chain (no pins, no time events) is finished at once.
    void Play() override;
    // Stops the routine and every member, and releases the inner sequence.
    void Stop() override;
    void OnDestroy() override;

    bool isPlaying() const { return isPlaying_; }
    AnimationSequence* innerSequence() const { return animationSequence_; }

    std::vector<engine::Ref<AnimationBase>> startAnimations;
    std::vector<AnimationChainEvent> events;
    std::vector<AnimationChainTimeEvent> timeEvents;
    std::vector<AnimationChainEventOutput> output;
    std::string pauseOnEvent;
    bool destroyOnFinish = false;

private:
    engine::Routine Process();
    void ProcessEvent(const std::string& name);
    // A playable instance of the member, kept and played in the inner sequence with the chain's owner and
    // target.
    void PlayMember(AnimationBase* member);
    void StopProcess();
    void ReleaseInnerSequence();

    std::vector<AnimationRef> animations_;
    bool isFinished_ = false;
    std::string currentEvent_;
    bool hasCurrentEvent_ = false;
    AnimationSequence* animationSequence_ = nullptr;       // one counted reference while held
    std::vector<AnimationChainTimeEvent> timeEventsLeft_;  // latest first
    bool isPlaying_ = false;
};

}  // namespace Kestrava
