// VoStateButton and VoButton: the per-frame touch handling of the buttons without sprite states.
#include "render/buttons/vo_state_button.h"

#include "engine/core/object.h"
#include "engine/graphics/renderer.h"

namespace VoTech {

// Runs two buttons that differ in what they show: one announces its states by message, the other
// only taps. Both Updates clear fireAction, follow the held touch, pick up a new one and tap last,
// so a touch needs a later Update to end and fire. Input loss gives the touch back first.
void VoStateButton::Fields(engine::FieldSet& f) {
    VoButtonBase::Fields(f);
    f("SupportsHover", SupportsHover)("SupportsDisable", SupportsDisable)("OpacityController", OpacityController);
}

void VoStateButton::Start() {
    if (VoOpacityController* controller = OpacityController.get()) opacityConnection_ = controller->Connect(this);
    // Matched here so the first Update sees no change; ChangeState then announces the look, since
    // state_ starts Unknown.
    isEnabled_ = IsEnabled;
    ChangeState(DisabledLook());
}

void VoStateButton::OnDestroy() {
    VoButtonBase::OnDestroy();
    ReleaseTouch(currentTouch_);
    if (VoOpacityController* controller = OpacityController.get()) controller->Unregister(this);
}

void VoStateButton::Update() {
    fireAction = false;
    const bool interactable = IsEnabled && parentEnabled_ && ShouldReceiveInput;
    if (!interactable) ReleaseTouch(currentTouch_);
    if (IsEnabled != isEnabled_) {
        isEnabled_ = IsEnabled;
        // Without SupportsDisable a disabled button shows Normal, or Pressed when kept pressed.
        ChangeState(DisabledLook());
    }
    if (!IsEnabled) return;

    VoInputLayer* layer = TouchLayer();
    bool trigger = interactable && TriggerOnCancel && layer && layer->Canceled();
    const HeldTouchStep step = FollowHeldTouch(currentTouch_, false);
    trigger = trigger || step.endedInside;
    // A kept-pressed button goes from Pressed to Pressed when its touch ends: never a frame of Normal.
    if (step.state) ChangeState(ApplyKeepPressed(*step.state, keepPressed));
    // If one touch ends as another begins, a button not kept pressed announces Normal and then
    // Pressed, as each step changes the state itself.
    if (interactable && !currentTouch_ && PickUpTouch(currentTouch_)) ChangeState(VoButtonState::Pressed);
    if (trigger) {
        fireAction = true;
        DoTap();
        // The tap handler may have disabled the button; matching isEnabled_ here keeps the next
        // Update from handling it again.
        if (!IsEnabled) {
            isEnabled_ = false;
            if (SupportsDisable) ChangeState(VoButtonState::Disabled);
        }
    } else if (keepPressed && state_ != VoButtonState::Pressed) {
        // Catches keepPressed being switched on by code while no touch is involved.
        ChangeState(VoButtonState::Pressed);
    }
}

void VoStateButton::ChangeState(VoButtonState state) {
    // Dropping repeats keeps a kept-pressed button silent when its touch ends.
    if (state == state_) return;
    const VoButtonState old = state_;
    state_ = state;
    AnnounceState(old, state);
}

void VoButton::Fields(engine::FieldSet& f) {
    VoButtonBase::Fields(f);
    f("exclusiveTouch", exclusiveTouch)("opacityController", opacityController);
}

void VoButton::Start() {
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
}

void VoButton::OnDestroy() {
    VoButtonBase::OnDestroy();
    ReleaseTouch(currentTouch_);
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
}

void VoButton::Update() {
    fireAction = false;
    if (!(parentEnabled_ && IsEnabled && ShouldReceiveInput)) {
        ReleaseTouch(currentTouch_);
        return;
    }
    VoInputLayer* layer = TouchLayer();
    bool trigger = TriggerOnCancel && layer && layer->Canceled();
    // The call must stand left of the ||. On the right, a cancel on the layer would skip it and
    // the held touch would not be followed or given back this frame.
    trigger = FollowHeldTouch(currentTouch_, true).endedInside || trigger;
    // Picking up only when empty-handed keeps a second finger from replacing the touch being
    // followed.
    if (!currentTouch_) PickUpTouch(currentTouch_, exclusiveTouch);
    if (trigger) {
        fireAction = true;
        DoTap();
    }
}

void VoButton::EnableRenderers(bool value) {
    // Update does not look at the renderers, so a button with them off still taps.
    if (!object()) return;
    for (engine::Renderer* renderer : object()->GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetEnabled(value);
}

}  // namespace VoTech
