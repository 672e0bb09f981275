// The timed-routine pattern.
#include "model/animation/timed_animation.h"

namespace Kestrava {

// Runs the kind's Animate as a named routine: Play starts it afresh, and it ends through Finish,
// which sets the event and the finished flag, or through Stop, which sets neither.
TimedAnimation::TimedAnimation() {
    RegisterRoutine(RoutineName, [this] { return Animate(); });
}

void TimedAnimation::Play() {
    currentEvent_.reset();
    isFinished_ = false;
    // Restore runs here before the new routine starts, so a pulse or shake replayed midway records
    // its resting value, not a half-swung one.
    Stop();
    StartRoutine(RoutineName);
}

void TimedAnimation::Stop() {
    if (!isPlaying_) return;
    StopRoutine(RoutineName);
    isPlaying_ = false;
    Restore();
}

void TimedAnimation::Finish() {
    if (finishEvent.empty()) currentEvent_.reset();
    else currentEvent_ = finishEvent;
    isFinished_ = true;
    isPlaying_ = false;
}

}  // namespace Kestrava
