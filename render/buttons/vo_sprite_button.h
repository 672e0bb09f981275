// VoSpriteButton: a tap button that shows its state with an animation of the sprite on its own object —
// "<name>" for Normal, "<name>_tap" for Pressed, "<name>_disabled" for Disabled (Hover shows the normal one,
// its sprite grown by HoverGrowth). The mouse pointer hovers the button while it is over the button's touch
// area and the button's layer is the one the pointer would touch (no hover through a window above).
// It presses while a touch that began inside is inside, taps when that touch ends inside (and uses the touch
// up, so an overlapping button below gets no tap), and fires at most once a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "framework/buttons/vo_button_state.h"
#include "framework/event.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controllable.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"

namespace VoTech {

class VoSpriteButton : public VoButtonBase, public IVoOpacityControllable {
public:
    // How much the sprite grows while the button is hovered.
    static constexpr float HoverGrowth = 1.06f;

    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override { parentEnabled_ = value > 0; }

    VoButtonState state() const { return state_; }
    bool isHover() const { return isHover_ != 0; }
    bool isInteractable() const { return IsEnabled && parentEnabled_ && ShouldReceiveInput; }
    bool keepPressed() const { return keepPressed_; }
    void SetKeepPressed(bool value);

    // Programmatic and gamepad firing: at most once a frame, and only while interactable.
    void Tap();
    void Cancel();
    void ApplyState(VoButtonState state) { ChangeState(ApplyKeepPressed(state, keepPressed_)); }
    void ChangeState(VoButtonState state);
    void ChangeSprite(const std::string& normal, const std::string& pressed, const std::string& hover,
                      const std::string& disabled);
    void ChangeScale(engine::Vec2 scale);
    void SetHover(bool value);
    void RemovePressed();

    // (button, from, to) on every state change.
    Event<VoSpriteButton*, VoButtonState, VoButtonState> stateChanged;

    engine::Ref<VoOpacityController> OpacityController;
    std::string NormalState;
    std::string PressedState;
    std::string HoverState;
    std::string DisabledState;
    bool SendStateMessages = false;

private:
    void FillStateNames();
    void Begin();
    // Plays when the sprite has the animation.
    void TryPlay(const std::string& name);
    // Hover from the mouse pointer: set while the pointer is over the button on its own layer, and taken back
    // (only the hover the pointer gave) when it leaves or the pad or a finger becomes the input.
    void FollowPointer(bool interactable);
    // The Hover look on the sprite: grown while hovered, back to its scale otherwise.
    void ShowHoverLook(bool hovered);

    engine::Ref<VoSprite> visual_;
    VoTouchRef currentTouch_;
    bool keepPressed_ = false;
    std::int32_t isHover_ = 0;
    bool supportsHover_ = false;
    bool supportsDisable_ = false;
    bool isEnabled_ = true;
    VoButtonState state_ = VoButtonState::Unknown;
    bool parentEnabled_ = true;
    std::optional<std::int64_t> firedFrame_;
    bool isStarted_ = false;
    bool pointerHover_ = false;
    bool hoverGrown_ = false;
    engine::Vec2 hoverBaseScale_{1, 1};
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
