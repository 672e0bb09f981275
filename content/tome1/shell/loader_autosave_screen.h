// The first campaign's autosave notice: a card that tells the player the game saves by itself. It fades and
// grows in 0.7 s after its scene starts, stays at least 4 s, fades and shrinks away, and then the start-up
// passes on (never sooner than 5 s after the scene started).
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "render/opacity/opacity_controller.h"

namespace Kestrava::Tome1 {

class LoaderAutosaveScreen final : public engine::Component {
public:
    static constexpr float AppearDelay = 0.7f;
    static constexpr float AppearTime = 0.3f;
    static constexpr float ShowTime = 4.0f;

    void Fields(engine::FieldSet& f) override {
        f("opacityController", opacityController)("popupTransform", popupTransform);
    }
    void Start() override;

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<engine::Object> popupTransform;

protected:
    // Shows the notice (or, reversed, hides it) after the appear delay.
    engine::Routine Appearance(bool reverse);
    virtual engine::Routine WaitPreload();

private:
    void SetLook(float opacity, float scale);
};

}  // namespace Kestrava::Tome1
