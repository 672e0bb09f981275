// The resolution-aware base.
#include "render/layout/resolution_aware_behaviour.h"

#include "render/core/graphics_core.h"

namespace VoTech {

// Ties a component's resolution subscription to its lifetime: subscribing comes before DoAwake, so
// that hook can already use graphicsCore(), and disconnecting comes before DoDestroy, so no change
// arrives during the subclass's teardown.
void ResolutionAwareBehaviour::Awake() {
    if (VoGraphicsCore* core = VoGraphicsCore::current()) {
        currentGraphicsCore_ = core;
        resolutionListener_ = core->OnResolutionChange.Listen({this, &ResolutionAwareBehaviour::OnResolutionChange});
    }
    DoAwake();
}

void ResolutionAwareBehaviour::OnDestroy() {
    resolutionListener_.Disconnect();
    DoDestroy();
}

void ResolutionAwareBehaviour::OnResolutionChange(engine::Vec2 /*previousResolution*/, engine::Vec2 /*newResolution*/) {
}

}  // namespace VoTech
