// EnumeratorAnimation: a routine as an animation, so that a sequence waits until the routine has ended. It
// is pooled and is itself a routine that can be stepped by hand or started on a component:
//
//   EnumeratorAnimation* wait = EnumeratorAnimation::Acquire(script->OnDeath(killer));
//   sequence->Monitor(wait);                  // the sequence's reference
//   creature->StartRoutine(wait->Run());      // steps the wrapped routine once a frame
//   wait->Release();                          // the acquirer's reference
//
// The routine that Run gives holds a checked handle on this acquisition: once the wrapper has gone back to
// its pool (and even after it was taken out again for another routine), that routine ends at its next step
// and never steps what the wrapper holds now.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "framework/pooled_object.h"
#include "model/animation/animation.h"

namespace Kestrava {

class EnumeratorAnimation final : public VoTech::PooledObject<EnumeratorAnimation, engine::Routine>, public IAnimation {
public:
    EnumeratorAnimation() = default;

    // Null for an empty routine.
    static EnumeratorAnimation* Acquire(engine::Routine routine);

    // Finished once no routine is held; never raises an event.
    bool isFinished() override { return !routine_; }
    const std::string* currentEvent() override { return nullptr; }
    void SetAnimationSequence(AnimationSequence* animationSequence) override;
    void ReleaseAnimationSequence(AnimationSequence* animationSequence) override;
    void SetOwner(engine::Ref<CreatureStack> /*stack*/) override {}
    void SetTarget(engine::Ref<FieldTile> /*tile*/) override {}
    // Whoever acquired the wrapper runs it.
    void Play() override {}
    // Drops the routine (its locals end now); the wrapper reads finished, and a run of it ends at its next step.
    void Stop() override;

    // One step of the wrapped routine (nested routines it yields run inside it); false, and the routine
    // dropped, once it has ended. False at once without a routine.
    bool MoveNext();
    // What the wrapped routine waits on now (NextFrame without one).
    engine::Yield current() const;
    // A routine that steps this acquisition of the wrapper until its routine ends, passing on what the
    // wrapped routine waits on to whoever runs it.
    engine::Routine Run();

protected:
    void Initialize(engine::Routine routine) override;
    void Cleanup() override { routine_.reset(); }

private:
    static engine::Routine Drive(engine::Ref<EnumeratorAnimation> self);

    // Shared so that a step in progress keeps the frames it runs in alive when the routine is dropped by
    // something it calls.
    std::shared_ptr<engine::RoutineStack> routine_;
};

}  // namespace Kestrava
