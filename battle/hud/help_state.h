// HelpState: the battle's hint mode. The player enters it with the help button; while it runs every stack
// shows an information button, the help icons of the battle screen's controls become active, and one touch
// (or pad press) on a stack or an icon opens the stack's full card or an explanation of the control. When
// that window closes, or when the help button (or the pad's Cancel) is pressed again, hint mode ends and the
// same creature chooses again. The tap on the help button that started hint mode is not taken for the tap
// that ends it.
//
// It is one of the battle's decision states: the battle sets `scene` and runs Logic to its end (the battle's
// `helpState`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "framework/input/vo_input_types.h"

namespace VoTech {
class VoButtonBase;
class VoInputManager;
class VoSpriteBundle;
}  // namespace VoTech

namespace Kestrava {

class BattleScene;
class FieldTile;
class GamepadIcon;

// What hint mode asks of the player's input state while it runs: the gamepad cursor moved as the input state
// moves it, and the tile the cursor is over (none while it is hidden).
class IHintModeInput {
public:
    virtual ~IHintModeInput() = default;
    virtual void ProcessGamepadCursor() = 0;
    virtual FieldTile* hoverTile() const = 0;
};

class HelpState final : public BattleStateBase {
public:
    static HelpState& instance();

    // What the window of a help icon shows.
    struct Help {
        std::string title;
        std::string text;
        std::shared_ptr<VoTech::VoSpriteBundle> bundle;
        std::string sprite;
    };
    // The title, text and icon of the help icon's control, by its Index; an Index outside 0..5 explains
    // nothing (empty texts, no icon).
    Help ConfigureHelp(const VoTech::VoButtonBase& button) const;

    engine::Routine Logic() override;
    void OnInputModeChanged(VoTech::VoInputManager* manager, VoTech::VoInputMode from, VoTech::VoInputMode to);

    // The player's input state, when there is one.
    IHintModeInput* input = nullptr;

private:
    void ShowCursor(bool show) const;

    bool finish_ = false;
    std::vector<engine::Ref<GamepadIcon>> gamepadIcons_;
};

}  // namespace Kestrava
