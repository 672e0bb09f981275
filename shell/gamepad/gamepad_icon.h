// GamepadIcon: the glyph of a pad button beside a control, shown only in the Gamepad input mode while its
// input layer takes keyboard and pad input (a glyph under an open window is hidden), and never while its
// control is Disabled. It applies the mode and the layer once when it starts; afterwards its owners call
// SetOpacity, the lock and the button setter when their state changes; a glyph that follows the input
// (followInput) applies every change of the mode and of the layers itself. A locked glyph is driven by its
// owner alone and ignores the mode rules. A glyph whose sprite names no bundle draws from the glyph sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_types.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad.h"

namespace VoTech {
class VoInputManager;
}  // namespace VoTech

namespace Kestrava {

class GamepadIcon final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override {
        f("gamepadButton", gamepadButton_)("spriteButton", spriteButton)("showAlways", showAlways)(
            "hiddenIconButton", hiddenIconButton)("followInput", followInput);
    }
    void Start() override;
    // The glyphs' pictures, for a glyph whose sprite names no bundle of its own.
    static constexpr std::string_view GlyphBundlePath = "SpriteBundles/GamepadGlyphs";

    GamepadButton gamepadButton() const { return gamepadButton_; }
    // In Gamepad mode the current pad's glyph animation for the button plays (the empty name when it has none).
    void SetGamepadButton(GamepadButton button);

    // The own opacity, clamped; unless forced, 0 while the control is Disabled.
    void SetOpacity(float value, bool force);
    float opacity() const { return opacity_; }
    float opacityLayer() const { return opacityLayer_; }
    void SetOpacityLayer(float value);
    void RecalculateOpacity();

    // The layer of the nearest touch area on the object or above it, else the ground layer.
    VoTech::VoInputLayer* Layer();
    VoTech::VoSprite* icon();
    VoTech::VoSprite* iconButton();

    void OnInputModeChanged(VoTech::VoInputManager* manager, VoTech::VoInputMode from, VoTech::VoInputMode to);
    void OnStateLayersChanged(VoTech::VoInputManager* manager);
    void OnSpriteButtonStateChanged(VoTech::VoSpriteButton* button, VoTech::VoButtonState from,
                                    VoTech::VoButtonState to);
    void OnHardwareChanged(VoTech::VoInputManager* manager, const std::string& fromGuid, const std::string& toGuid);

    engine::Ref<VoTech::VoSpriteButton> spriteButton;
    bool showAlways = false;
    bool hiddenIconButton = false;
    bool isLock = false;
    bool followInput = false;

private:
    bool ButtonDisabled() const;
    void PlayGlyph();

    GamepadButton gamepadButton_ = GamepadButton::None;
    engine::Ref<VoTech::VoSprite> icon_;
    engine::Ref<VoTech::VoSprite> iconButton_;
    bool iconLooked_ = false;
    bool iconButtonLooked_ = false;
    float opacity_ = 1;
    float opacityLayer_ = 1;
    VoTech::VoInputLayerRef layer_;
    engine::Connection modeListener_;
    engine::Connection layersListener_;
};

// A glyph of the pad's button on the upper right corner of a sprite button, in front of it, at `scale` of its
// own size: a child object named `name` that follows the input, hidden while the button is Disabled.
GamepadIcon* AddCornerGlyph(VoTech::VoSpriteButton& button, GamepadButton padButton, std::string_view name,
                            float scale);

}  // namespace Kestrava
