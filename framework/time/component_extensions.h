// Starting a value animation on any component's scene object.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "framework/time/time_controlled_behaviour.h"
#include "framework/time/value_animation.h"

namespace VoTech {

class ComponentExtensions {
public:
    // Adds a ValueAnimation to the object of `script` with these settings; `time` is stored when present.
    static ValueAnimation* Animate(engine::Component* script, float startValue, float stopValue, float duration,
                                   ValueAnimation::Callback valueCallback = {},
                                   ValueAnimation::Callback finalCallback = {},
                                   std::shared_ptr<TimeController> time = {});
    // The same, with the script's own controller when `time` is absent.
    static ValueAnimation* AnimateTime(TimeControlledBehaviour* script, float startValue, float stopValue,
                                       float duration, ValueAnimation::Callback valueCallback = {},
                                       ValueAnimation::Callback finalCallback = {},
                                       std::shared_ptr<TimeController> time = {});
};

}  // namespace VoTech
