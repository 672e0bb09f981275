// GamepadButtonHandler: turns a pad press into a tap on a sprite button. Check latches the first of Act,
// Cancel and (with an information button) SpecialUp that went down this frame on the pad; Fire acts on the
// latch and clears it. Gamepad2PButtonHandler is for two players on one screen: it writes the pressing pad's
// index into the button first and also passes Cancel on. GamepadSwitchLeftRight drives a left/right selector
// of two arrow buttons by the navigator's directions (1 right, 3 left).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "framework/input/vo_input_types.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad.h"

namespace VoTech {
class VoInputLayer;
class VoInputManager;
}  // namespace VoTech

namespace Kestrava {

class GamepadIcon;

class GamepadButtonHandler : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("button", button)("area", area)("infoButton", infoButton); }

    // Fills what is not authored; with an information button, its glyph is locked to this handler.
    virtual void Initialize(VoTech::VoSpriteButton* newButton, VoTech::VoSpriteButton* newInfoButton,
                            engine::Rect newArea);
    // The current pad when `gamepadIndex` is negative, else that pad (none outside the pad list: false).
    virtual bool Check(const VoTech::VoInputLayer* layer, std::int32_t gamepadIndex = -1);
    virtual void Fire(std::int32_t directional);
    virtual bool CheckDirectional(std::int32_t /*directional*/) { return false; }

    // In Gamepad mode (or when shown) the glyph replaces the information button's picture.
    void ShowGamepadInfoButton(bool show, VoTech::VoInputMode mode);
    void HideInfoButton();
    engine::Rect GetArea() const;
    engine::Vec3 GetLocalPosition() const;
    void OnInputModeChanged(VoTech::VoInputManager* /*manager*/, VoTech::VoInputMode /*from*/,
                            VoTech::VoInputMode /*to*/) {}
    void OnUnlinkButton() {}

    GamepadButton appliedButton() const { return appliedButton_; }

    engine::Ref<VoTech::VoSpriteButton> button;
    engine::Rect area{0, 0, 0, 0};
    engine::Ref<VoTech::VoSpriteButton> infoButton;

protected:
    bool hasArea() const { return area.width * area.height > 0; }
    GamepadIcon* InfoIcon() const;

    GamepadButton appliedButton_ = GamepadButton::None;
};

class Gamepad2PButtonHandler final : public GamepadButtonHandler {
public:
    void Fire(std::int32_t /*directional*/) override {}
    void FireByGamepad(std::int32_t directional, std::int32_t gamepadIndex);
};

class GamepadSwitchLeftRight final : public GamepadButtonHandler {
public:
    static constexpr std::int32_t Right = 1;
    static constexpr std::int32_t Left = 3;

    void Fields(engine::FieldSet& f) override {
        GamepadButtonHandler::Fields(f);
        f("left", left)("right", right);
    }
    bool CheckDirectional(std::int32_t directional) override;
    void Fire(std::int32_t directional) override;

    engine::Ref<VoTech::VoSpriteButton> left;
    engine::Ref<VoTech::VoSpriteButton> right;
};

}  // namespace Kestrava
