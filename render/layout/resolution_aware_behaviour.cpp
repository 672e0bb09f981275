// The resolution-aware base.
#include "render/layout/resolution_aware_behaviour.h"

#include "render/core/graphics_core.h"

namespace VoTech {

void ResolutionAwareBehaviour::Awake() {
    if (VoGraphicsCore* core = VoGraphicsCore::current()) {
        currentGraphicsCore_ = core;
        core->OnResolutionChange.AddListener({this, &ResolutionAwareBehaviour::OnResolutionChange});
    }
    DoAwake();
}

void ResolutionAwareBehaviour::OnDestroy() {
    if (VoGraphicsCore* core = currentGraphicsCore_.get())
        core->OnResolutionChange.RemoveListener({this, &ResolutionAwareBehaviour::OnResolutionChange});
    DoDestroy();
}

void ResolutionAwareBehaviour::OnResolutionChange(engine::Vec2 /*previousResolution*/, engine::Vec2 /*newResolution*/) {}

}  // namespace VoTech
