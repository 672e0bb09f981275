/*
 * Keeps a target opacity apart from the base class's own value and lets one routine walk the
 * second towards the first. SetOpacity sets both at once before the start or while the run-wide
 * switch is off; otherwise it moves the target and leaves the rest to Fade. Once started,
 * opacity() answers with the target, so a caller sees the end value even in mid-fade.
 */
#include "campaign/map/world_map_opacity_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "framework/singleton_containers.h"

namespace Kestrava {
namespace {

struct FadeState {
    bool animate = false;
};

VoTech::RunScoped<FadeState>& fadeState() {
    static VoTech::RunScoped<FadeState> s;
    return s;
}

}  // namespace

bool WorldMapOpacityController::animateOpacity() { return fadeState().get().animate; }
void WorldMapOpacityController::SetAnimateOpacity(bool value) { fadeState().get().animate = value; }

void WorldMapOpacityController::Fields(engine::FieldSet& f) {
    VoOpacityController::Fields(f);
    f("animationTime", animationTime);
}

void WorldMapOpacityController::Start() {
    if (isStarted()) return;
    VoOpacityController::Start();
    // The qualified call reads the base's value; the override would hand back target_ itself once
    // the controller has started.
    target_ = VoOpacityController::opacity();
}

float WorldMapOpacityController::opacity() const { return isStarted() ? target_ : VoOpacityController::opacity(); }

void WorldMapOpacityController::SetOpacity(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (!isStarted() || !animateOpacity()) {
        target_ = value;
        VoOpacityController::SetOpacity(value);
        return;
    }
    if (value == target_) return;
    target_ = value;
    // A running fade reads target_ afresh every frame, so a new target needs no second routine and
    // may turn the fade round half-way.
    if (!animating_) StartRoutine(Fade());
}

engine::Routine WorldMapOpacityController::Fade() {
    animating_ = true;
    // Cleared however the fade ends, also when its object is switched off half-way.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{animating_};
    co_yield engine::NextFrame{};
    for (;;) {
        const float now = ownOpacity();
        if (now == target_) break;
        // With animationTime 2 and a frame of 0.1 seconds the step is 0.05, so a change from 0 to
        // 1 takes 2 seconds and a change by half takes 1. A time of zero or less covers any change
        // in one step. The min and max below land exactly on the target, which the equality test
        // above needs to end the loop.
        const float step = animationTime > 0 ? engine::Engine::current().time().deltaTime / animationTime : 1.0f;
        VoOpacityController::SetOpacity(now < target_ ? std::min(target_, now + step) : std::max(target_, now - step));
        co_yield engine::NextFrame{};
    }
}

}  // namespace Kestrava
