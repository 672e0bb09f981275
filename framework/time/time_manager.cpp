// The time manager's controller list and its per-frame step, run as an input-phase hook of the engine.
#include "framework/time/time_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace VoTech {
namespace {

// Keeps a list of controllers indexed by group number and advances them with the engine's clock.
// DoAwake hooks Process into the input phase, GetController fills the list on request, and
// DoDestroy ends the hook. Both ways of computing pass the same frame number, by which
// TimeController::Compute recognises a frame it has already handled.
std::int64_t CurrentFrame() { return engine::Engine::current().time().frameCount; }
float FrameDelta() { return engine::Engine::current().time().deltaTime; }

}  // namespace

std::shared_ptr<TimeController> TimeManager::GetController(int index) {
    if (index < 0) {
        engine::Log::Error("no time controller has the index " + std::to_string(index));
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(index);
    // Asking for index 2 first gives three entries, with 0 and 1 null.
    if (controllers_.size() <= i) controllers_.resize(i + 1);
    if (!controllers_[i]) {
        controllers_[i] = std::make_shared<TimeController>();
        controllers_[i]->Compute(CurrentFrame(), FrameDelta());
    }
    return controllers_[i];
}

std::shared_ptr<TimeController> TimeManager::DefaultController() {
    if (!defaultController_) defaultController_ = GetController(TimeGroup::Master);
    return defaultController_;
}

bool TimeManager::HasController(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < controllers_.size() &&
           controllers_[static_cast<std::size_t>(index)] != nullptr;
}

void TimeManager::Process() {
    const std::int64_t frame = CurrentFrame();
    const float delta = FrameDelta();
    // The index is unsigned, so it is tested before it is decremented: three entries are visited
    // as 2, 1, 0.
    for (std::size_t i = controllers_.size(); i-- > 0;)
        if (const auto& controller = controllers_[i]) controller->Compute(frame, delta);
}

void TimeManager::DoAwake() {
    hook_ = engine::Engine::current().AddHook(engine::Phase::Input, [this] {
        if (isActiveAndEnabled()) Process();
    });
}

void TimeManager::DoDestroy() { hook_.Disconnect(); }

}  // namespace VoTech
