// Computing a controller's frame, its effects and the routines that run in its time.
#include "framework/time/time_controller.h"

#include <algorithm>

#include "engine/core/run_context.h"

namespace VoTech {
namespace {

// Spare effects shared by every controller.
std::vector<std::shared_ptr<TimeControllerEffect>>& EffectsCache() {
    static engine::RunScoped<std::vector<std::shared_ptr<TimeControllerEffect>>> cache;
    return cache.get();
}

// The routine holds its own shared_ptr, so the controller outlives its manager while a wait is
// pending. With waitTime 0.5 and a dt of 0.2 the sum runs 0.2, 0.4, 0.6, and the wait ends at the
// third counted step.
engine::Routine WaitRoutine(std::shared_ptr<TimeController> controller, float waitTime) {
    co_yield engine::NextFrame{};  // the first step counts no time
    float time = 0;
    for (;;) {
        if (!controller->IsPaused()) {
            time += controller->dt();
            if (time >= waitTime) co_return;
        }
        co_yield engine::NextFrame{};
    }
}

engine::Routine AnimateRoutine(std::shared_ptr<TimeController> controller, float from, float to, float animationTime,
                               std::function<void(float)> animation) {
    float factor = 0;
    // Change per second: from 10 to 20 over 2 seconds gives 5, so at 0.5 seconds the value is
    // 12.5.
    if (animationTime > 0) factor = (to - from) / animationTime;
    co_yield engine::NextFrame{};
    float time = 0;
    for (;;) {
        if (!controller->IsPaused()) {
            time += controller->dt();
            if (time >= animationTime) {
                // Passing `to` itself avoids overshoot from the last dt and any rounding in the
                // formula below.
                if (animation) animation(to);
                co_return;
            }
            if (animation) animation(from + time * factor);
        }
        co_yield engine::NextFrame{};
    }
}

}  // namespace

std::shared_ptr<TimeControllerEffect> TimeController::AddEffect() {
    auto& cache = EffectsCache();
    std::shared_ptr<TimeControllerEffect> effect;
    if (!cache.empty()) {
        effect = std::move(cache.back());
        cache.pop_back();
    } else {
        effect = std::make_shared<TimeControllerEffect>();
    }
    // A spare still carries the scale its last holder gave it, so it has to be reset before it
    // takes effect here.
    effect->TimeScale = 1;
    effects_.push_back(effect);
    return effect;
}

void TimeController::RemoveEffect(const std::shared_ptr<TimeControllerEffect>& effect) {
    if (!effect) return;
    auto it = std::find(effects_.begin(), effects_.end(), effect);
    if (it == effects_.end()) return;
    effects_.erase(it);
    // The caller must stop using its pointer now, since AddEffect on any controller may hand out
    // this same object.
    EffectsCache().push_back(effect);
}

engine::Routine TimeController::WaitFor(float time) { return WaitRoutine(shared_from_this(), time); }

engine::Routine TimeController::Animate(float from, float to, float time, std::function<void(float)> animation) {
    // Called before the routine is made, so the start value is applied even if the routine is
    // never stepped.
    if (animation) animation(from);
    return AnimateRoutine(shared_from_this(), from, to, time, std::move(animation));
}

void TimeController::Compute(std::int64_t frame, float deltaTime) {
    if (processedFrame_ == frame) return;
    // Marked before the parent is visited, so parents linked in a loop end their recursion at the
    // check above.
    processedFrame_ = frame;
    isPaused_ = localIsPaused_;
    timeScale_ = localTimeScale_;
    for (const auto& effect : effects_) {
        // One zero effect settles the result, so later effects are not looked at.
        if (effect->TimeScale == 0) {
            timeScale_ = 0;
            isPaused_ = true;
            break;
        }
        if (effect->TimeScale == 1) continue;
        timeScale_ *= effect->TimeScale;
    }
    if (parent_) {
        // The parent's values must be current before they are merged in below.
        parent_->Compute(frame, deltaTime);
        isPaused_ = isPaused_ || parent_->isPaused_;
        timeScale_ *= parent_->timeScale_;
    }
    if (isPaused_) {
        timeScale_ = 0;
        dt_ = 0;
    } else {
        // Local scale 2, one effect of 0.25 and a parent scale of 0.5 give 0.25, so a delta of
        // 0.04 becomes a dt of 0.01.
        dt_ = timeScale_ * deltaTime;
        total_ += dt_;
    }
}

}  // namespace VoTech
