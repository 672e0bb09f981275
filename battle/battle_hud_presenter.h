// BattleHudPresenter: the battle's interface around the board. It holds the battle screen's buttons and the
// window templates (authored on the battle scene), the board's and the interface's cameras and the gamepad
// cursors found or made at start-up, enables the bottom buttons of the side that may act and shows their
// gamepad glyphs, keeps the speed and eye modes, and opens the settings popup and cursor, the dialogue box,
// the creature cards and the information popup.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine
namespace VoTech {
class InfoPopup;
class UnitInfoFullPopup;
class UnitInfoShortPopup;
class VoButtonBase;
class VoInputLayer;
class VoSpriteBundle;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

namespace GameData {
class CreatureMetadata;
}
class ActionButton;
class BattleGamepadCursor;
class BattlePlayer;
class BattleSettingsGamepadCursor;
class ChatBase;
class CreatureStack;
class DuelNextPlayerIndicatorBase;
class HelpButton;
class RageButton;
struct BattleRoster;

class BattleHudPresenter {
public:
    static constexpr std::string_view EyeModeActiveKey = "EyeModeActive";
    static constexpr std::string_view SpeedModeActiveKey = "SpeedModeActive";
    // Help topics of the hint mode and the help icon buttons.
    static constexpr std::int32_t HelpSpecialAction = 0;
    static constexpr std::int32_t HelpWait = 1;
    static constexpr std::int32_t HelpDefense = 2;
    static constexpr std::int32_t HelpRage = 3;
    static constexpr std::int32_t HelpMana = 4;
    static constexpr std::int32_t HelpCourage = 5;
    // The engine's time scale during a played step while the speed mode is on.
    static constexpr float SpeedModeTimeScale = 1.7f;
    // The gamepad cursors' templates.
    static constexpr std::string_view GamepadCursorDuelPath = "GamepadCursorDuel";
    static constexpr std::string_view GamepadCursorPath = "GamepadCursor";
    static constexpr std::string_view GamepadSettingsCursorPath = "GamepadSettingsCursor";
    // The depth of the popups the battle opens, and of the top button groups while the settings cursor shows
    // and otherwise.
    static constexpr float PopupZ = 20;
    static constexpr float TopButtonsCursorZ = -30;
    static constexpr float TopButtonsZ = 50;

    explicit BattleHudPresenter(const BattleRoster& roster) : roster_(roster) {}

    // Authored.
    engine::Template unitInfoPopupPrototype;
    engine::Template unitInfoFullPopupPrototype;
    engine::Template infoPopupPrototype;
    engine::Template chatPrototype;
    std::shared_ptr<VoTech::VoSpriteBundle> uiSpriteBundle;
    std::shared_ptr<VoTech::VoSpriteBundle> abilitiesSpriteBundle;
    std::string uiSpriteBundlePath;
    std::string abilitiesSpriteBundlePath;
    engine::Ref<ActionButton> specialButton;
    engine::Ref<VoTech::VoButtonBase> waitButton;
    engine::Ref<VoTech::VoButtonBase> defenseButton;
    engine::Ref<VoTech::VoButtonBase> exitButton;
    engine::Ref<RageButton> rageButton;
    engine::Ref<HelpButton> helpButton;
    engine::Ref<HelpButton> eyeButton;
    engine::Ref<HelpButton> speedButton;
    engine::Ref<VoTech::VoSpriteButton> settingsButton;
    std::vector<engine::Ref<VoTech::VoButtonBase>> helpIconButtons;
    engine::Ref<engine::Object> rightTopButtons;
    engine::Ref<engine::Object> leftTopButtons;
    // The banner of a two-player battle that says whose turn it is; none in other battles.
    engine::Ref<DuelNextPlayerIndicatorBase> nextPlayerIndicator;
    // Loads the bundles named by path once the fields are read.
    void LoadBundles();

    // Start-up: the first camera that shows layer 0 is the board's, the last that shows the special button's
    // layer the interface's (a missing one is logged); an interface on a layer of its own is left to its own
    // camera, out of the board camera's mask. Then the gamepad cursors; the modes from the player
    // preferences.
    void FindCameras();
    void MakeGamepadCursors();
    void LoadModes();
    engine::Camera* worldCamera() const;
    engine::Camera* uiCamera() const;
    VoTech::VoInputLayer* touchLayer() const;
    void SetTouchLayer(VoTech::VoInputLayer* layer);
    BattleGamepadCursor* gamepadCursor() const;
    BattleSettingsGamepadCursor* gamepadSettingsCursor() const;

    // Before a decision: the buttons of the side that may act. A handle the loop waits on, or none.
    engine::WaitHandle EnableBottomButtons();
    void DisableBottomButtons();
    void ShowGamepadIcon(bool show);
    // The glyphs show while the input mode is Gamepad.
    static bool gamepadMode();
    void ShowGamepadIconByMode();
    // Two-player battles: the side's own pad becomes current (0 for the player's side, 1 for the other), the
    // duel cursor shows that side and the input hardware is read again. Nothing in a one-player battle.
    void SwitchDuelGamepad(const BattlePlayer* player);
    void ShowSettingsGamepadCursor(bool show);
    // The settings button: the settings window, whose main-menu button calls leaveToMainMenu.
    void OnButtonSettingsTap();
    std::function<void()> leaveToMainMenu;

    ChatBase* OpenChat();
    // The short and the full creature card of a kind, for the stack when one is given; null without a
    // template (logged) or a kind.
    VoTech::UnitInfoShortPopup* ShowUnitInfo(const GameData::CreatureMetadata* creature,
                                             CreatureStack* stack = nullptr);
    VoTech::UnitInfoFullPopup* ShowUnitInfoFull(const GameData::CreatureMetadata* creature,
                                                CreatureStack* stack = nullptr);
    VoTech::InfoPopup* ShowInfo(const std::string& title, const std::string& text,
                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                const std::string& iconSprite);

    // The speed and eye modes: the buttons' selected states (the presenter's own while a scene has no such
    // button), kept in the player preferences.
    bool speedMode() const;
    bool eyeMode() const;
    void SetSpeedMode(bool on);
    void SetEyeMode(bool on);
    // The time scale of a played step: 1.7 in speed mode, else 1. A played step sets it while it runs and
    // gives 1 back when it ends (also when it is abandoned).
    float playedStepTimeScale() const { return speedMode() ? SpeedModeTimeScale : 1.0f; }
    class PlayedStep {
    public:
        explicit PlayedStep(const BattleHudPresenter& hud);
        ~PlayedStep();
        PlayedStep(const PlayedStep&) = delete;
        PlayedStep& operator=(const PlayedStep&) = delete;
    };

private:
    VoTech::UnitInfoShortPopup* ShowUnitCard(const engine::Template& prototype,
                                             const GameData::CreatureMetadata* creature, CreatureStack* stack);

    const BattleRoster& roster_;
    engine::Ref<engine::Camera> worldCamera_;
    engine::Ref<engine::Camera> uiCamera_;
    engine::Ref<VoTech::VoInputLayer> touchLayer_;
    engine::Ref<BattleGamepadCursor> gamepadCursor_;
    engine::Ref<BattleSettingsGamepadCursor> gamepadSettingsCursor_;
    bool speedMode_ = false;
    bool eyeMode_ = false;
};

}  // namespace Kestrava
