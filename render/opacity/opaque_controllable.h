// OpaqueControllable: a receiver of the opacity tree that hands the effective opacity to any IVoOpaque.
// Whoever places it sets its target and controller before it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "render/opacity/opacity_controllable.h"
#include "render/render_types.h"

namespace VoTech {

class OpaqueControllable final : public engine::Component, public IVoOpacityControllable {
public:
    // Once: registers with a live controller (whose push already reaches the target), then recalculates.
    void Start() override;
    // Leaves a live controller.
    void OnDestroy() override;

    float opacity() const { return opacity_; }
    // Clamped to 0..1 and applied once started, even when unchanged.
    void SetOpacity(float value);
    void ControllerOpacityChanged(float value) override;
    float effectiveOpacity() const { return effectiveOpacity_; }

    // The target; a target that is an engine instance is dropped once it is destroyed.
    IVoOpaque* opaque() const { return opaque_.get(); }
    void SetOpaque(IVoOpaque* target) { opaque_ = engine::Ref<IVoOpaque>(target); }
    engine::Ref<VoOpacityController> opacityController;

private:
    void Recalculate();
    engine::Ref<IVoOpaque> opaque_;
    bool started_ = false;
    float opacity_ = 1;
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
