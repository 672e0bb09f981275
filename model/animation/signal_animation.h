// Two small control animations: SignalAnimation raises its event in the frame it joins a sequence and is
// dropped in that frame; DestroyObjectAnimation removes its own object when it is played.
#pragma once

#include <optional>
#include <string>

#include "engine/core/field_set.h"
#include "model/animation/animation_base.h"

namespace Kestrava {

class SignalAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override { f("signalEvent", signalEvent); }

    bool isFinished() override { return true; }
    const std::string* currentEvent() override { return signalEvent ? &*signalEvent : nullptr; }

    std::optional<std::string> signalEvent;
};

class DestroyObjectAnimation final : public AnimationBase {
public:
    // The engine removes the object at the end of the frame.
    void Play() override;
};

}  // namespace Kestrava
