// Value animations added to a component's object.
#include "framework/time/component_extensions.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace VoTech {

// Puts a ValueAnimation on the object that owns a component and fills in its settings before
// handing it back. AnimateTime only settles which controller to use and then goes through Animate,
// so both share one null check and one set-up. The animation calls engine::Destroy on itself when
// its duration has run out, so a caller must not use the returned pointer after that.
ValueAnimation* ComponentExtensions::Animate(engine::Component* script, float startValue, float stopValue,
                                             float duration, ValueAnimation::Callback valueCallback,
                                             ValueAnimation::Callback finalCallback,
                                             std::shared_ptr<TimeController> time) {
    if (!script || !script->object()) {
        engine::Log::Error("a value animation needs a component on a scene object");
        return nullptr;
    }
    auto* animation = script->object()->AddComponent<ValueAnimation>();
    // Left unset, the controller is looked up in ValueAnimation::Start.
    if (time) animation->SetTime(std::move(time));
    animation->SetStartValue(startValue);
    animation->SetStopValue(stopValue);
    animation->SetDuration(duration);
    animation->SetValueCallback(std::move(valueCallback));
    animation->SetFinalCallback(std::move(finalCallback));
    return animation;
}

ValueAnimation* ComponentExtensions::AnimateTime(TimeControlledBehaviour* script, float startValue, float stopValue,
                                                 float duration, ValueAnimation::Callback valueCallback,
                                                 ValueAnimation::Callback finalCallback,
                                                 std::shared_ptr<TimeController> time) {
    // A null script goes on unchanged, so that Animate logs it and returns null.
    if (script && !time) time = script->time();
    return Animate(script, startValue, stopValue, duration, std::move(valueCallback), std::move(finalCallback),
                   std::move(time));
}

}  // namespace VoTech
