// Playing, scanning and finishing a sequence's animations, and its clean-up.
#include "model/animation/animation_sequence.h"

#include <algorithm>

namespace Kestrava {

void AnimationSequence::Play(IAnimation* animation, engine::Ref<CreatureStack> owner, engine::Ref<FieldTile> target) {
    if (!animation) return;
    AnimationRef ref(animation);
    animation->SetOwner(std::move(owner));
    if (IAnimation* a = ref.get()) a->SetTarget(std::move(target));
    if (!ref) return;
    Monitor(animation);
    if (IAnimation* a = ref.get()) a->Play();
}

void AnimationSequence::Monitor(IAnimation* animation) {
    if (!animation) return;
    AnimationRef ref(animation);
    animation->SetAnimationSequence(this);
    pending_.push_back(std::move(ref));
}

void AnimationSequence::TakeOverPending() {
    if (pending_.empty()) return;
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

bool AnimationSequence::ScanEvents() {
    currentEvents_.clear();
    std::size_t lowerBound = 0;
    while (true) {
        TakeOverPending();
        // Walked by index from the end: an event getter may start further animations, which wait in the
        // pending list until the next pass.
        for (std::size_t i = active_.size(); i > lowerBound; --i) {
            AnimationRef entry = active_[i - 1];
            if (IAnimation* animation = entry.get()) {
                const std::size_t before = currentEvents_.size();
                animation->CollectEvents(currentEvents_);
                if (currentEvents_.size() != before) hasEvents_ = true;
            }
        }
        if (pending_.empty()) break;
        lowerBound = active_.size();
    }
    return !currentEvents_.empty();
}

bool AnimationSequence::HasEvent(std::string_view name) const {
    return std::find(currentEvents_.begin(), currentEvents_.end(), name) != currentEvents_.end();
}

void AnimationSequence::RunFinishHandlers(const AnimationRef& entry, IAnimation* live) {
    for (std::size_t k = 0; k < finishEvents_.size();) {
        if (!finishEvents_[k].animation.SameAs(entry)) {
            ++k;
            continue;
        }
        AnimationFinishedHandler handler = std::move(finishEvents_[k].handler);
        finishEvents_.erase(finishEvents_.begin() + static_cast<std::ptrdiff_t>(k));
        if (!handler.empty() && !handler.dead()) handler(this, live);
    }
}

bool AnimationSequence::CheckFinished() {
    std::size_t lowerBound = 0;
    while (true) {
        TakeOverPending();
        for (std::size_t i = active_.size(); i > lowerBound; --i) {
            AnimationRef entry = active_[i - 1];
            IAnimation* animation = entry.get();
            // A destroyed animation counts as finished and is not called again.
            if (animation && !animation->isFinished()) continue;
            animation = entry.get();
            RunFinishHandlers(entry, animation);
            if ((animation = entry.get())) animation->ReleaseAnimationSequence(this);
            // Handlers and releases only append, so the entry is still where it was.
            if (i - 1 < active_.size() && active_[i - 1].SameAs(entry))
                active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
        lowerBound = active_.size();
        if (pending_.empty()) break;
    }
    if (!active_.empty()) return false;
    finishEvents_.clear();
    RunFinishedEvent();
    return true;
}

engine::Routine AnimationSequence::Run(std::function<void(AnimationSequence&)> onEvents) {
    return Poll(engine::Ref<AnimationSequence>(this), std::move(onEvents));
}

engine::Routine AnimationSequence::Poll(engine::Ref<AnimationSequence> self,
                                        std::function<void(AnimationSequence&)> onEvents) {
    while (true) {
        AnimationSequence* sequence = self.get();
        if (!sequence) co_return;
        if (sequence->ScanEvents() && onEvents) onEvents(*sequence);
        sequence = self.get();
        if (!sequence || sequence->CheckFinished()) co_return;
        co_yield engine::NextFrame{};
    }
}

void AnimationSequence::RunFinishedEvent() {
    if (finished_.listenerCount() == 0) return;
    finished_.Fire(this);
    finished_.RemoveAllListeners();
}

void AnimationSequence::Finished(FinishedHandler handler) {
    if (handler.empty()) return;
    if (!pending_.empty() || !active_.empty()) {
        finished_.AddListener(handler);
        return;
    }
    handler(this);
}

void AnimationSequence::Finished(IAnimation* animation, AnimationFinishedHandler handler) {
    if (!animation || handler.empty()) return;
    const AnimationRef ref(animation);
    auto holds = [&](const std::vector<AnimationRef>& list) {
        return std::any_of(list.begin(), list.end(), [&](const AnimationRef& r) { return r.SameAs(ref); });
    };
    if (!holds(pending_) && !holds(active_)) return;
    finishEvents_.push_back({ref, std::move(handler)});
}

void AnimationSequence::Cleanup() {
    // A step abandoned early still tells its listeners, once.
    RunFinishedEvent();
    // What is still in the lists is stopped and let go, so that the references pooled wrappers took for this
    // sequence (and what they hold: sprite cookies, routines, inner sequences) are not lost.
    while (true) {
        TakeOverPending();
        if (active_.empty()) break;
        AnimationRef entry = std::move(active_.back());
        active_.pop_back();
        if (IAnimation* animation = entry.get()) animation->Stop();
        if (IAnimation* animation = entry.get()) animation->ReleaseAnimationSequence(this);
    }
    currentEvents_.clear();
    hasEvents_ = false;
    finishEvents_.clear();
}

}  // namespace Kestrava
