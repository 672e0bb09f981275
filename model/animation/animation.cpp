// The defaults of IAnimation and the checked animation handle.
#include "model/animation/animation.h"

namespace Kestrava {

void IAnimation::CollectEvents(std::vector<std::string>& events) {
    if (const std::string* e = currentEvent()) events.push_back(*e);
}

AnimationRef::AnimationRef(IAnimation* animation) : ptr_(animation), instance_(animation) {}

IAnimation* AnimationRef::get() const { return instance_.assigned() ? instance_.get() : ptr_; }

}  // namespace Kestrava
