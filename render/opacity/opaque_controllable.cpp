// The forwarder from the opacity tree to an IVoOpaque.
#include "render/opacity/opaque_controllable.h"

#include "framework/vo_utilities.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Multiplies a controller's opacity with its own and writes the result into a target, replacing
// the opacity the target had. Start sets started_ before connecting, so the controller's first
// push goes straight through; the recalculation after it serves the case without a controller.
void OpaqueControllable::Start() {
    if (started_) return;
    started_ = true;
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    Recalculate();
}

void OpaqueControllable::OnDestroy() {
    // Unregister pushes 1 back, so a started forwarder sets its target one last time, as if it had
    // no parent.
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
}

void OpaqueControllable::SetOpacity(float value) {
    opacity_ = VoMath::Clamp01(value);
    if (started_) Recalculate();
}

void OpaqueControllable::ControllerOpacityChanged(float value) {
    parentOpacity_ = value;
    if (started_) Recalculate();
}

void OpaqueControllable::Recalculate() {
    effectiveOpacity_ = VoUtilities::Mul01(parentOpacity_, opacity_);
    if (IVoOpaque* target = opaque_.get()) target->SetOpacity(effectiveOpacity_);
}

}  // namespace VoTech
