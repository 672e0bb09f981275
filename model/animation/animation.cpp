// The defaults of IAnimation and the checked animation handle.
#include "model/animation/animation.h"

namespace Kestrava {

void IAnimation::CollectEvents(std::vector<std::string>& events) {
    if (const std::string* e = currentEvent()) events.push_back(*e);
}

AnimationLife IAnimation::life() const {
    AnimationLife l;
    if (auto* instance = dynamic_cast<const engine::Instance*>(this)) l.instance = instance->handle();
    return l;
}

AnimationRef::AnimationRef(IAnimation* animation) : ptr_(animation) {
    if (!animation) return;
    AnimationLife l = animation->life();
    instance_ = l.instance;
    if (l.alive) alive_ = std::make_shared<std::function<bool()>>(std::move(l.alive));
}

IAnimation* AnimationRef::get() const {
    if (!ptr_) return nullptr;
    if (!instance_.null() && !engine::InstanceRegistry::IsAlive(instance_)) return nullptr;
    if (alive_ && !(*alive_)()) return nullptr;
    return ptr_;
}

}  // namespace Kestrava
