// VoStateButton and VoButton: the per-frame touch handling of the buttons without sprite states.
#include "render/buttons/vo_state_button.h"

#include "engine/core/object.h"
#include "engine/graphics/renderer.h"

namespace VoTech {

void VoStateButton::Fields(engine::FieldSet& f) {
    VoButtonBase::Fields(f);
    f("SupportsHover", SupportsHover)("SupportsDisable", SupportsDisable)("OpacityController", OpacityController);
}

void VoStateButton::Start() {
    if (VoOpacityController* controller = OpacityController.get()) controller->Register(this);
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
        ChangeState(DisabledLook());
    }
    if (!IsEnabled) return;

    VoInputLayer* layer = TouchLayer();
    bool trigger = interactable && TriggerOnCancel && layer && layer->Canceled();
    if (VoTouchInfo* held = currentTouch_.get()) {
        switch (held->State()) {
            case VoTouchState::Moved:
                ChangeState(CheckPosition(held->Position()) ? VoButtonState::Pressed : VoButtonState::Normal);
                break;
            case VoTouchState::Ended:
                trigger = trigger || CheckPosition(held->Position());
                ReleaseTouch(currentTouch_);
                ChangeState(VoButtonState::Normal);
                break;
            case VoTouchState::Canceled:
                ReleaseTouch(currentTouch_);
                ChangeState(VoButtonState::Normal);
                break;
            case VoTouchState::Began:
            case VoTouchState::Stationary:
                break;
        }
    }
    if (interactable && !currentTouch_) {
        if (VoTouchInfo* began = FindBeganInside()) {
            currentTouch_ = VoTouchRef(began->Retain());
            if (currentTouch_) ChangeState(VoButtonState::Pressed);
        }
    }
    if (trigger) {
        fireAction = true;
        DoTap();
        if (!IsEnabled) {
            isEnabled_ = false;
            if (SupportsDisable) ChangeState(VoButtonState::Disabled);
        }
    } else if (keepPressed && state_ != VoButtonState::Pressed) {
        ChangeState(VoButtonState::Pressed);
    }
}

void VoStateButton::ChangeState(VoButtonState state) {
    if (state == state_) return;
    const VoButtonState old = state_;
    state_ = state;
    if (!object()) return;
    if (state != VoButtonState::Normal && old != VoButtonState::Normal)
        object()->SendMessage(ButtonStateMessage(VoButtonState::Normal));
    if (std::string_view message = ButtonStateMessage(state); !message.empty()) object()->SendMessage(message);
}

void VoButton::Fields(engine::FieldSet& f) {
    VoButtonBase::Fields(f);
    f("exclusiveTouch", exclusiveTouch)("opacityController", opacityController);
}

void VoButton::Start() {
    if (VoOpacityController* controller = opacityController.get()) controller->Register(this);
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
    if (VoTouchInfo* held = currentTouch_.get()) {
        const VoTouchState state = held->State();
        if (state == VoTouchState::Ended) {
            if (CheckPosition(held->Position())) {
                held->Cancel();
                trigger = true;
            }
            ReleaseTouch(currentTouch_);
        } else if (state == VoTouchState::Canceled) {
            ReleaseTouch(currentTouch_);
        }
    }
    if (!currentTouch_) {
        if (VoTouchInfo* began = FindBeganInside())
            currentTouch_ = VoTouchRef(exclusiveTouch ? began->RetainExclusive() : began->Retain());
    }
    if (trigger) {
        fireAction = true;
        DoTap();
    }
}

void VoButton::EnableRenderers(bool value) {
    if (!object()) return;
    for (engine::Renderer* renderer : object()->GetComponentsInChildren<engine::Renderer>(true)) renderer->SetEnabled(value);
}

}  // namespace VoTech
