// The defaults of IAnimation and the checked animation handle.
#include "model/animation/animation.h"

namespace Kestrava {

void IAnimation::CollectEvents(std::vector<std::string>& events) {
    if (const std::string* e = currentEvent()) events.push_back(*e);
}

AnimationRef::AnimationRef(IAnimation* animation) : ptr_(animation), instance_(animation) {
    if (!animation || instance_.assigned()) return;
    if (std::function<bool()> alive = animation->liveness()) alive_ = std::make_shared<std::function<bool()>>(std::move(alive));
}

IAnimation* AnimationRef::get() const {
    if (instance_.assigned()) return instance_.get();
    if (!ptr_ || (alive_ && !(*alive_)())) return nullptr;
    return ptr_;
}

}  // namespace Kestrava
