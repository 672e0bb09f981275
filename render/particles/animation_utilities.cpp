// Targets for animation-clip events.
#include "render/particles/animation_utilities.h"

#include <any>

#include "engine/core/object.h"

namespace VoTech {
namespace {

// Lets clip events, which arrive as named messages with an untyped argument, act on a target
// object or raise an event. The constructor binds each name to a public method, so code can call
// the same operations directly. An argument that doesn't hold a std::string, even a plain
// character pointer, becomes empty text.
std::string TextOf(const std::any& argument) {
    if (const auto* text = std::any_cast<std::string>(&argument)) return *text;
    return {};
}

}  // namespace

VoAnimationUtilities::VoAnimationUtilities() {
    OnMessage("DestroyTarget", [this](const std::any&) { DestroyTarget(); });
    OnMessage("SendMessageToTarget", [this](const std::any& argument) { SendMessageToTarget(TextOf(argument)); });
    OnMessage("FireEvent", [this](const std::any& argument) { FireEvent(TextOf(argument)); });
}

void VoAnimationUtilities::DestroyTarget() {
    if (engine::Object* o = target.get()) engine::Destroy(o);
}

void VoAnimationUtilities::SendMessageToTarget(const std::string& message) {
    // Only the name is passed on, without an argument.
    if (engine::Object* o = target.get()) o->SendMessage(message);
}

void VoAnimationUtilities::FireEvent(const std::string& message) {
    if (AnimationEvent.listenerCount() > 0) AnimationEvent.Fire(this, message);
}

}  // namespace VoTech
