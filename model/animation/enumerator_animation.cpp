// The routine wrapper.
#include "model/animation/enumerator_animation.h"

#include <type_traits>
#include <variant>

namespace Kestrava {

EnumeratorAnimation* EnumeratorAnimation::Acquire(engine::Routine routine) {
    if (!routine.valid()) return nullptr;
    return AcquireInternal(std::move(routine));
}

void EnumeratorAnimation::Initialize(engine::Routine routine) {
    routine_ = std::make_shared<engine::RoutineStack>(std::move(routine));
}

void EnumeratorAnimation::SetAnimationSequence(AnimationSequence* /*animationSequence*/) { Retain(); }
void EnumeratorAnimation::ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) { Release(); }

void EnumeratorAnimation::Stop() { routine_.reset(); }

bool EnumeratorAnimation::MoveNext() {
    if (!routine_) return false;
    const engine::Ref<EnumeratorAnimation> self(this);
    const std::shared_ptr<engine::RoutineStack> stepping = routine_;
    bool more = false;
    try {
        more = stepping->Step();
    } catch (...) {
        if (self && routine_ == stepping) routine_.reset();
        throw;
    }
    // The step may have stopped the wrapper, or released it to its pool (it may even have been taken out
    // again): then nothing of it is touched.
    if (!self || routine_ != stepping) return false;
    if (!more) routine_.reset();
    return more;
}

engine::Yield EnumeratorAnimation::current() const {
    if (!routine_ || routine_->done()) return engine::NextFrame{};
    return std::visit(
        [](const auto& value) -> engine::Yield {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, engine::Routine>) return engine::NextFrame{};  // run inside the stack
            else return value;
        },
        routine_->current());
}

engine::Routine EnumeratorAnimation::Run() { return Drive(engine::Ref<EnumeratorAnimation>(this)); }

engine::Routine EnumeratorAnimation::Drive(engine::Ref<EnumeratorAnimation> self) {
    while (true) {
        EnumeratorAnimation* wrapper = self.get();
        if (!wrapper || !wrapper->MoveNext()) co_return;
        // Read again: the step may have let the wrapper go.
        wrapper = self.get();
        if (!wrapper) co_return;
        co_yield wrapper->current();
    }
}

}  // namespace Kestrava
