// IAnimation, what every battle visual is to the step that plays it (a creature's sprite action, a delay, a
// chain, a window), and AnimationRef, the checked handle through which a sequence or a chain holds one.
//
// A step plays its visuals in an AnimationSequence and, once a frame, first collects the events they raise
// and then drops those that have finished. An animation that was destroyed while it played reads as finished
// through its handle and is never called again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "model/animation/animation_types.h"

namespace Kestrava {

class IAnimation {
public:
    virtual ~IAnimation() = default;

    // True once the animation has nothing more to show.
    virtual bool isFinished() = 0;
    // The event raised in the current frame, or null (an empty name is a name).
    virtual const std::string* currentEvent() = 0;
    // The sequence that now holds this animation.
    virtual void SetAnimationSequence(AnimationSequence* animationSequence) = 0;
    // The acting stack and the target tile; either may be empty.
    virtual void SetOwner(engine::Ref<CreatureStack> stack) = 0;
    virtual void SetTarget(engine::Ref<FieldTile> tile) = 0;
    // The sequence is done with this animation (once for each time it was handed over).
    virtual void ReleaseAnimationSequence(AnimationSequence* animationSequence) = 0;
    virtual void Play() = 0;
    // Stops at once.
    virtual void Stop() = 0;

    // Every event raised in the current frame, in order; by default the current event, if any. Animations
    // that can raise several in one frame (a sprite stepping over two event frames) report them all.
    virtual void CollectEvents(std::vector<std::string>& events);
};

// A weak, checked reference to an animation: the engine's checked handle, which reads null once the
// animation is destroyed, or once a pooled animation has gone back to its pool (also after it was taken out
// again for something else). An animation that is no engine instance lives as long as whoever handed it over
// keeps it.
class AnimationRef {
public:
    AnimationRef() = default;
    AnimationRef(std::nullptr_t) {}
    AnimationRef(IAnimation* animation);

    IAnimation* get() const;
    IAnimation* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this handle was made for this animation, alive or not (without touching it).
    bool refersTo(const IAnimation* animation) const { return animation && animation == ptr_; }
    bool assigned() const { return ptr_ != nullptr; }
    // Both handles were made for the same animation (alive or not).
    bool SameAs(const AnimationRef& other) const {
        return ptr_ == other.ptr_ && instance_.handle() == other.instance_.handle();
    }
    void reset() { *this = AnimationRef(); }

private:
    IAnimation* ptr_ = nullptr;
    engine::Ref<IAnimation> instance_;  // unassigned for an animation that is no engine instance
};

}  // namespace Kestrava
