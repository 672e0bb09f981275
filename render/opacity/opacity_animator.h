// VoOpacityAnimator: lets authored animation clips drive an opacity controller. Clips write `opacity`
// during the frame; late in the frame a changed value goes to the controller, and otherwise a controller
// changed by code is followed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/render_types.h"

namespace VoTech {

class VoOpacityAnimator final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("opacity", opacity)("opacityController", opacityController); }
    // Both copy the controller's opacity into `opacity` when a live controller is set.
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    // For authored animation events: destroys the object that carries the animator.
    void DestroyGameObject();

    float opacity = 1;
    engine::Ref<VoOpacityController> opacityController;

private:
    void CopyFromController();
    float prevOpacity_ = 1;
    bool started_ = false;
};

}  // namespace VoTech
