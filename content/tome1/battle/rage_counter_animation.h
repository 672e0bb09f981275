// RageCounterAnimation: moves the rage button's counter by `delta` when it plays in a damage's animation
// sequence, never beyond the hero side's real rage, so the counter rises in step with the hits. It is over
// as soon as it has played and reports `signalEvent`. A copy made for one hit goes away once its sequence
// lets it go.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/field_set.h"
#include "model/animation/animation_base.h"

namespace Kestrava::Tome1 {

class RageCounterAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;
    bool isFinished() override { return true; }
    const std::string* currentEvent() override { return &signalEvent; }
    void Play() override;
    void ReleaseAnimationSequence(AnimationSequence* sequence) override;

    std::string signalEvent;
    std::int32_t delta = 0;
    // Set on a copy made for one hit: it is destroyed when its sequence releases it.
    bool destroyWhenReleased = false;
};

}  // namespace Kestrava::Tome1
