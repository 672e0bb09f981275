// ResolutionAwareBehaviour: the base of components that want to hear of resolution changes. When created it
// subscribes to the scene's graphics core (making the core if the scene has none), then runs DoAwake; when
// destroyed it unsubscribes from a core that is still alive, then runs DoDestroy.
#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "render/render_types.h"

namespace VoTech {

class ResolutionAwareBehaviour : public engine::Component {
public:
    void Awake() final;
    void OnDestroy() final;

    // The core it subscribed to, while that lives.
    VoGraphicsCore* graphicsCore() const { return currentGraphicsCore_.get(); }

    virtual void OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution);

protected:
    virtual void DoAwake() {}
    virtual void DoDestroy() {}

private:
    engine::Ref<VoGraphicsCore> currentGraphicsCore_;
    engine::Connection resolutionListener_;  // ends with the component, awake or not
};

}  // namespace VoTech
