// The opacity tree's inner node.
#include "render/opacity/opacity_controller.h"

#include <string>

#include "engine/core/object.h"
#include "framework/vo_utilities.h"
#include "render/core/vo_math.h"

namespace VoTech {

// Combines the parent's opacity with this node's own and passes the result down to its receivers.
// Until Start has run, incoming values are only stored; Start then gathers the receivers, connects
// to the parent and pushes the result. Afterwards a changed own value or any push from the parent
// recalculates the branch.
void VoOpacityController::Fields(engine::FieldSet& f) {
    f("startOpacity", startOpacity)("opacityController", opacityController)("controllables", controllables);
}

void VoOpacityController::Start() {
    if (started_) return;
    if (!opacityChanged_) opacity_ = VoMath::Clamp01(startOpacity);
    for (std::size_t i = 0; i < controllables.size(); ++i) {
        engine::Component* element = controllables[i].get();
        if (!element) continue;
        auto* receiver = dynamic_cast<IVoOpacityControllable*>(element);
        if (!receiver) {
            std::string type(element->typeName());
            throw VoInvalidCastError(object()->name() + ": controllables element " + std::to_string(i) + " (" +
                                     (type.empty() ? std::string("an unregistered type") : type) + " on " +
                                     element->object()->name() + ") cannot receive opacity");
        }
        Register(receiver);
    }
    // Connect calls ControllerOpacityChanged on this node at once. With started_ still false that
    // only stores the parent's value, so the recalculation below pushes a single combined result.
    if (VoOpacityController* parent = opacityController.get()) opacityConnection_ = parent->Connect(this);
    RecalculateOpacity();
    started_ = true;
}

void VoOpacityController::OnDestroy() {
    // The list must be empty before the node leaves its parent: Unregister pushes 1 back here, and
    // a started node would then recalculate and overwrite the 1 its receivers have just been
    // given.
    receivers_.PushOldestFirstAndClear(1);
    if (VoOpacityController* parent = opacityController.get()) parent->Unregister(this);
}

void VoOpacityController::Register(IVoOpacityControllable* controllable) {
    if (!receivers_.Add(controllable)) return;
    controllable->ControllerOpacityChanged(effectiveOpacity_);
}

void VoOpacityController::Unregister(IVoOpacityControllable* controllable) {
    if (receivers_.Remove(controllable)) controllable->ControllerOpacityChanged(1);
}

engine::Connection VoOpacityController::Connect(IVoOpacityControllable* controllable) {
    if (!controllable || receivers_.Contains(controllable)) return {};
    Register(controllable);
    return engine::Connection([self = engine::Ref<VoOpacityController>(this), controllable] {
        if (VoOpacityController* controller = self.get()) controller->receivers_.Remove(controllable);
    });
}

float VoOpacityController::opacity() const {
    if (started_ || opacityChanged_) return opacity_;
    return VoMath::Clamp01(startOpacity);
}

void VoOpacityController::SetOpacity(float value) {
    float clamped = VoMath::Clamp01(value);
    // Marked before the equality test, because opacity_ begins at 1: with startOpacity 0.5, an
    // early SetOpacity(1) returns below without storing anything, and only this flag makes Start
    // keep 1 instead of taking 0.5.
    opacityChanged_ = true;
    if (clamped == opacity_) return;
    opacity_ = clamped;
    if (started_) RecalculateOpacity();
}

void VoOpacityController::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    if (started_) RecalculateOpacity();
}

void VoOpacityController::RecalculateOpacity() {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity_);
    receivers_.PushNewestFirst(effectiveOpacity_);
}

}  // namespace VoTech
