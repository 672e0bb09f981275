// The scene-local owner of the time controllers: one per time group, made on first request and computed once
// per frame before any component's update, so everything read in a frame sees that frame's dt.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/connection.h"
#include "framework/singleton_behaviour.h"
#include "framework/time/time_controller.h"

namespace VoTech {

class TimeManager final : public AutoSingletonBehaviour<TimeManager> {
public:
    // The controller of a group (TimeGroup), made when absent; lower entries stay absent until asked for.
    // A new controller is computed at once for the frame in progress. Null (logged) for a negative index.
    std::shared_ptr<TimeController> GetController(int index);
    // GetController(TimeGroup::Master), kept once made.
    std::shared_ptr<TimeController> DefaultController();

    // The list as it stands, absent entries included.
    std::size_t controllerCount() const { return controllers_.size(); }
    bool HasController(int index) const;

    // The per-frame step: every controller of the list, from the last to the first, for the current frame.
    void Process();

protected:
    void DoAwake() override;
    void DoDestroy() override;

private:
    std::vector<std::shared_ptr<TimeController>> controllers_;
    std::shared_ptr<TimeController> defaultController_;
    engine::Connection hook_;  // also ends when the manager goes without its clean-up (a duplicate)
};

}  // namespace VoTech
