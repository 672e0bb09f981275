// DelayAnimation: a wait inside a sequence, optionally staggered by a shared clock, ending with an event of
// its own; DelayAccumulatorAnimation: that clock. Several delays that share one clock end one after another.
#pragma once

#include <optional>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"

namespace Kestrava {

class DelayAccumulatorAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;

    // Its signal event at all times; always finished, so a sequence hears it once and drops it.
    bool isFinished() override { return true; }
    const std::string* currentEvent() override { return signalEvent ? &*signalEvent : nullptr; }
    // Starts the chain of delays again at 0.
    void Play() override { accumulatedDelay_ = 0; }

    // The wait of the next delay that uses this clock: the sum of the steps drawn so far, this one included
    // unless noInitialDelay is set.
    float GetDelay();
    float accumulatedDelay() const { return accumulatedDelay_; }

    std::optional<std::string> signalEvent;
    float minDelay = 0;
    float maxDelay = 0;
    bool noInitialDelay = false;

private:
    float accumulatedDelay_ = 0;
};

class DelayAnimation final : public AnimationBase {
public:
    static constexpr const char* RoutineName = "DoWork";

    DelayAnimation();
    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return !isPlaying_; }
    const std::string* currentEvent() override { return currentEvent_ ? &*currentEvent_ : nullptr; }
    // Starts the wait again from the beginning; a wait of 0 or less ends inside Play with its event.
    void Play() override;
    // Ends the wait without its event.
    void Stop() override;
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }

    engine::Ref<DelayAccumulatorAnimation> clock;
    float time = 0;
    float randomDelta = 0;
    std::string finishEvent;

private:
    engine::Routine DoWork();

    bool isPlaying_ = false;
    std::optional<std::string> currentEvent_;
};

}  // namespace Kestrava
