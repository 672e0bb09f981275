// Delays and their shared clock.
#include "model/animation/delay_animation.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace Kestrava {

// Waits inside a sequence and then shows an event. A delay takes its length from the shared clock
// if it has one, otherwise from its own time and random spread, and counts it down by each frame's
// delta. The clock hands out growing sums, so it must be played before the delays that share it,
// or they carry on from the old sum.
void DelayAccumulatorAnimation::Fields(engine::FieldSet& f) {
    f("signalEvent", signalEvent)("minDelay", minDelay)("maxDelay", maxDelay)("noInitialDelay", noInitialDelay);
}

// With both bounds at 0.5, successive calls give 0.5, 1.0, 1.5, or 0, 0.5, 1.0 with
// noInitialDelay. Each call advances the clock.
float DelayAccumulatorAnimation::GetDelay() {
    const float step = minDelay == maxDelay ? minDelay : engine::Random::Range(minDelay, maxDelay);
    const float previous = accumulatedDelay_;
    accumulatedDelay_ = previous + step;
    return noInitialDelay ? previous : previous + step;
}

DelayAnimation::DelayAnimation() {
    RegisterRoutine(RoutineName, [this] { return DoWork(); });
}

void DelayAnimation::Fields(engine::FieldSet& f) {
    f("clock", clock)("time", time)("randomDelta", randomDelta)("finishEvent", finishEvent);
}

void DelayAnimation::Play() {
    if (isPlaying_) {
        StopRoutine(RoutineName);
        // A stopped routine does not reach its own last line, so the flag is cleared here.
        isPlaying_ = false;
    }
    StartRoutine(RoutineName);
}

void DelayAnimation::Stop() {
    if (!isPlaying_) return;
    StopRoutine(RoutineName);
    currentEvent_.reset();
    isPlaying_ = false;
}

engine::Routine DelayAnimation::DoWork() {
    currentEvent_.reset();
    isPlaying_ = true;
    float delay = time;
    if (DelayAccumulatorAnimation* c = clock.get()) {
        delay = c->GetDelay();
    } else if (randomDelta > 0) {
        // The spread is centred on time: with time 2 and randomDelta 1, a Value of 0 gives 2.5 and
        // 0.5 gives 2.
        delay += (0.5f - engine::Random::Value()) * randomDelta;
    }
    while (delay > 0) {
        co_yield engine::NextFrame{};
        delay -= engine::Engine::current().time().deltaTime;
    }
    if (!finishEvent.empty()) currentEvent_ = finishEvent;
    isPlaying_ = false;
}

}  // namespace Kestrava
