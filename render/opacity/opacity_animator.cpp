// The bridge from animation clips to an opacity controller.
#include "render/opacity/opacity_animator.h"

#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Syncs one float with a controller in both directions, using prevOpacity_ as the last value
// exchanged. Enabling and starting both seed it, and when clip and code change the opacity in the
// same frame, the clip's value wins.
void VoOpacityAnimator::OnEnable() { CopyFromController(); }

void VoOpacityAnimator::Start() {
    CopyFromController();
    started_ = true;
}

void VoOpacityAnimator::LateUpdate() {
    VoOpacityController* controller = opacityController.get();
    if (!controller || !started_) return;
    if (opacity != prevOpacity_) {
        prevOpacity_ = opacity;
        controller->SetOpacity(opacity);
    } else if (controller->opacity() != opacity) {
        // Also brings back a clamped value: a clip's 1.5 is stored as 1, so the next frame without
        // a new clip value sets both fields to 1.
        opacity = prevOpacity_ = controller->opacity();
    }
}

void VoOpacityAnimator::DestroyGameObject() { engine::Destroy(object()); }

void VoOpacityAnimator::CopyFromController() {
    if (VoOpacityController* controller = opacityController.get()) opacity = prevOpacity_ = controller->opacity();
}

}  // namespace VoTech
