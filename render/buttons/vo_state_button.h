// VoStateButton: a tap button without a sprite of its own; its look comes from the state modifiers on its
// object, which answer the "OnButtonState…" messages it always sends. It does not use the touch up, so two
// overlapping state buttons both tap.
//
// `keepPressed` (set by code) shows Pressed in place of Normal on every frame, the frame of a tap included;
// only Disabled shows through it.
#pragma once

#include "engine/core/connection.h"
#include "framework/buttons/vo_button_state.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controllable.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

class VoStateButton : public VoButtonBase, public IVoOpacityControllable {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override { parentEnabled_ = value > 0; }

    VoButtonState state() const { return state_; }
    virtual void ChangeState(VoButtonState state);

    bool SupportsHover = false;
    bool SupportsDisable = false;
    bool keepPressed = false;
    engine::Ref<VoOpacityController> OpacityController;

private:
    VoButtonState DisabledLook() const {
        return !IsEnabled && SupportsDisable ? VoButtonState::Disabled
                                             : ApplyKeepPressed(VoButtonState::Normal, keepPressed);
    }

    VoTouchRef currentTouch_;
    bool isEnabled_ = true;
    VoButtonState state_ = VoButtonState::Unknown;
    bool parentEnabled_ = true;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

// VoButton: a tap button with no look at all; `exclusiveTouch` holds its touch so that every other holder
// reads it as canceled.
class VoButton : public VoButtonBase, public IVoOpacityControllable {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override { parentEnabled_ = value > 0; }
    // Switches every renderer under the button's object on or off.
    void EnableRenderers(bool value);

    bool exclusiveTouch = false;
    engine::Ref<VoOpacityController> opacityController;

private:
    VoTouchRef currentTouch_;
    bool parentEnabled_ = true;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
