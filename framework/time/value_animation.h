// A component that moves a float from a start to a stop value over a duration of a controller's time,
// calling back on every step and at the end, and then removes itself (its object stays).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "framework/time/time_controller.h"

namespace VoTech {

class ValueAnimation final : public engine::Component {
public:
    using Callback = std::function<void(ValueAnimation&)>;

    float StartValue() const { return startValue_; }
    void SetStartValue(float value) { startValue_ = value; }
    float StopValue() const { return stopValue_; }
    void SetStopValue(float value) { stopValue_ = value; }
    // Seconds of controller time; 0 or less ends at the first step with the stop value.
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }

    // The controller; when absent at the start, the one of a TimeControlledBehaviour on the same object, else
    // the time manager's default controller.
    const std::shared_ptr<TimeController>& Time() const { return time_; }
    void SetTime(std::shared_ptr<TimeController> time) { time_ = std::move(time); }

    float CurrentValue() const { return currentValue_; }
    float timeElapsed() const { return timeElapsed_; }

    // Either may be absent. Both are dropped once the animation has ended.
    void SetValueCallback(Callback callback) { valueCallback_ = std::move(callback); }
    void SetFinalCallback(Callback callback) { finalCallback_ = std::move(callback); }

    void Start() override;
    void Update() override;

private:
    float startValue_ = 0;
    float stopValue_ = 0;
    float duration_ = 1;
    std::shared_ptr<TimeController> time_;
    float currentValue_ = 0;
    Callback valueCallback_;
    Callback finalCallback_;
    float vector_ = 0;  // change per second
    float timeElapsed_ = 0;
    bool finished_ = false;
};

}  // namespace VoTech
