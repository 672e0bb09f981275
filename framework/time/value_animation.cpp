// The value animation's start and per-frame steps.
#include "framework/time/value_animation.h"

#include "engine/core/object.h"
#include "framework/time/time_controlled_behaviour.h"
#include "framework/time/time_manager.h"

namespace VoTech {

void ValueAnimation::Start() {
    // A duration of 0 or less never reaches the in-between formula, so no division is needed then.
    vector_ = duration_ > 0 ? (stopValue_ - startValue_) / duration_ : 0.0f;
    currentValue_ = startValue_;
    if (valueCallback_) valueCallback_(*this);
    if (!time_)
        if (auto* driven = object()->GetComponent<TimeControlledBehaviour>()) time_ = driven->time();
    if (!time_)
        if (TimeManager* manager = TimeManager::current()) time_ = manager->DefaultController();
}

void ValueAnimation::Update() {
    if (finished_ || !time_ || time_->IsPaused()) return;
    timeElapsed_ += time_->dt();
    if (timeElapsed_ >= duration_) {
        currentValue_ = stopValue_;
        // Taken out first: a callback may start another animation or destroy the object.
        Callback value = std::move(valueCallback_);
        Callback final = std::move(finalCallback_);
        valueCallback_ = nullptr;
        finalCallback_ = nullptr;
        finished_ = true;
        engine::Destroy(this);
        if (value) value(*this);
        if (final) final(*this);
        return;
    }
    currentValue_ = startValue_ + timeElapsed_ * vector_;
    if (valueCallback_) valueCallback_(*this);
}

}  // namespace VoTech
