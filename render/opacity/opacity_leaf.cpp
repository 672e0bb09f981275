// The leaf contract's shared state.
#include "render/opacity/opacity_leaf.h"

#include "framework/vo_utilities.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Keeps the opacity state for a visual and tells it, through the returned bool, when to apply the
// effective value. Before Start, changes are stored and answered with false.
void VoOpacityLeaf::Fields(engine::FieldSet& f) {
    f("startOpacity", startOpacity)("opacityController", opacityController);
}

bool VoOpacityLeaf::SetOwn(float value) {
    own_ = value;
    opacitySet_ = true;
    if (!started_) return false;
    Recompute();
    return true;
}

bool VoOpacityLeaf::ParentChanged(float value) {
    parent_ = value;
    if (!started_) return false;
    Recompute();
    return true;
}

bool VoOpacityLeaf::Start(IVoOpacityControllable* self) {
    if (started_) return false;
    // Register pushes into the visual at once, normally reaching ParentChanged while started_ is
    // still false, so the value is only stored and the visual applies once, after Start returns
    // true.
    if (VoOpacityController* controller = opacityController.get()) controller->Register(self);
    started_ = true;
    Recompute();
    return true;
}

void VoOpacityLeaf::Destroy(IVoOpacityControllable* self) {
    // Unregister pushes 1 to the visual, which must still be able to apply it here.
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(self);
}

float VoOpacityLeaf::Recompute() {
    effective_ = VoUtilities::Mul01(parent_, opacity());
    return effective_;
}

}  // namespace VoTech
