// The base of components driven by a time controller (the world-map mover is one).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "framework/time/time_controller.h"

namespace VoTech {

class TimeControlledBehaviour : public engine::Component {
public:
    // The controller that drives the component.
    virtual std::shared_ptr<TimeController> time() const = 0;
    virtual void SetTime(std::shared_ptr<TimeController> time) = 0;
};

}  // namespace VoTech
