// TimedAnimation: the base of the authored kinds that run one routine for a while and end with an event
// ("apply" unless authored otherwise). Play starts the routine again from the present state (its first step
// runs inside Play); the event stays current from the step the routine ends until the next Play. Stop ends a
// running routine without the event and without finishing, and puts back what the kind changed.
#pragma once

#include <optional>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"

namespace Kestrava {

class TimedAnimation : public AnimationBase {
public:
    static constexpr const char* RoutineName = "Animate";

    void Fields(engine::FieldSet& f) override { f("finishEvent", finishEvent); }

    bool isFinished() override { return isFinished_; }
    const std::string* currentEvent() override { return currentEvent_ ? &*currentEvent_ : nullptr; }
    void Play() override;
    void Stop() override;
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }

    bool isPlaying() const { return isPlaying_; }

    std::string finishEvent = ApplyEvent;

protected:
    TimedAnimation();
    // The kind's routine: it sets playing when it starts its work and calls Finish at its end.
    virtual engine::Routine Animate() = 0;
    // Puts back what a stopped run changed.
    virtual void Restore() {}
    // The event raised (none for an empty finish event), finished, no longer playing.
    void Finish();
    void SetPlaying() { isPlaying_ = true; }

private:
    bool isFinished_ = false;
    bool isPlaying_ = false;
    std::optional<std::string> currentEvent_;
};

}  // namespace Kestrava
