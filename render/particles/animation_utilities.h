// VoAnimationUtilities: operations for the events of authored animation clips (clip events arrive as
// messages): destroy a target, pass a message on to it, or raise an event with a text.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/event.h"

namespace VoTech {

class VoAnimationUtilities final : public engine::Component {
public:
    // Answers the messages "DestroyTarget", "SendMessageToTarget" and "FireEvent" (the last two with a text).
    VoAnimationUtilities();
    void Fields(engine::FieldSet& f) override { f("target", target); }

    // Destroys the target when it is set.
    void DestroyTarget();
    // Calls the operation named `message` on the target's components.
    void SendMessageToTarget(const std::string& message);
    // Raises AnimationEvent with this component and the message when anyone listens.
    void FireEvent(const std::string& message);

    engine::Ref<engine::Object> target;
    Event<VoAnimationUtilities*, std::string> AnimationEvent;
};

}  // namespace VoTech
