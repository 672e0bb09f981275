// WaitingForPlayerActionState: how a person decides what the acting stack does. The battle runs it for the
// user's side (both sides in a duel of two people); it reads touches, the mouse and the pad, the battle
// screen's buttons and the tiles of the board, writes one decision (the battle's decision, with its
// tile where the decision has one) and ends. The battle carries the decision out and runs the state
// again for the same stack while its turn goes on.
//
// While it waits it shows the choice: each tile's accent from the battle's action map (the walk tiles, the
// targets of the selected action, the objects to activate), the hover border with the damage hint over an
// enemy, and the health bars while the eye mode is on or a finger is held beside the board. A tap acts
// only where it began; a finger held half a second on a stack's information button opens its card instead.
// A two-step choice (walk next to an enemy and strike; walk next to an object and activate it) is carried
// into the next run of the same stack.
//
// One instance serves the whole program. Everything it holds of a battle (tiles, stacks, the action, the
// side, the touches it follows) is let go when a battle starts and when it ends, so nothing carries over.
// The files beside this one hold its parts: the buttons (player_buttons.cpp), touches, taps and the long
// press (player_touches.cpp), the pad and its cursor (player_gamepad.cpp), and the accents, hover and bars
// (player_accents.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "battle/battle_state.h"
#include "battle/hud/help_state.h"
#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/input/vo_input_types.h"
#include "framework/input/vo_touch_info.h"

namespace VoTech {
class AlertPopup;
class PromptPopup;
class VoInputManager;
}  // namespace VoTech

namespace Kestrava {

namespace GameData {
class CreatureMetadata;
}
class ActionBase;
class BattlePlayer;
class CreatureStack;
class FieldTile;
class Spell;

class WaitingForPlayerActionState final : public BattleStateBase, public IHintModeInput {
public:
    // Seconds a finger must stay down for a long press.
    static constexpr float TouchHoldTime = 0.5f;
    // The directions the pad's stick snaps to (the diagonals are not at 45 degrees).
    static constexpr std::array<engine::Vec2, 8> GAMEPAD_DIRECTIONS{{
        {1, 0},
        {0.642459f, 0.766320f},
        {0, 1},
        {-0.642459f, 0.766320f},
        {-1, 0},
        {-0.642459f, -0.766320f},
        {0, -1},
        {0.642459f, -0.766320f},
    }};

    static WaitingForPlayerActionState& instance();

    // Another stack's turn begins: a two-step choice of the one before is dropped.
    void NewCreature() override;
    // One run: ends once the battle's decision channel holds a decision.
    engine::Routine Logic() override;
    // A battle starts or ends: everything kept of the last battle is let go.
    void OnBattleStart(BattleScene& battle) override;
    void OnBattleEnd() override;

    // The hero's spell window: it opened (input waits), a spell was picked, or it closed without one.
    void Wait() { waitForRage_ = true; }
    void OnPlayerSpellSelect(Spell* spell);
    void OnPlayerSpecialClose() { waitForRage_ = false; }

    // Moves the pad's cursor for one frame (hint mode calls it too).
    void ProcessGamepadCursor() override;
    // The tile under the pad's cursor, or under the mouse.
    FieldTile* hoverTile() const override { return hoverTile_.get(); }

    // The stick snapped to the nearest of GAMEPAD_DIRECTIONS, keeping its length; of two equally near, the
    // earlier one.
    static void ClampGamepadDirection(engine::Vec2& stick);

    // What a run holds; for tests.
    bool isFollowingTouch() const { return touch_.get() != nullptr; }
    bool isTimingLongPress() const { return infoTouch_.get() != nullptr; }
    BattleScenePlayerAction storedAction() const { return storedAction_; }
    FieldTile* storedTarget() const { return storedTarget_.get(); }
    bool showsBars() const { return showBars_; }

private:
    // The run's parts (this file's .cpp).
    void BeginRun(BattleScene& battle);
    // In a two-player battle, the banner of the side that chooses now when it is the first or another.
    void AnnouncePlayer(BattleScene& battle);
    // The stored second step completes at once: true when the run is over.
    bool CompleteStoredStep(BattleScene& battle);
    engine::Routine SelectStart(BattleScene& battle);
    engine::Routine SelectEnd(BattleScene& battle);
    void FinishLogic(BattleScene* battle);
    void ReleaseInfoTouch();
    void ReleaseTouch();
    // Drops everything that points into a battle.
    void Forget();

    // The buttons (player_buttons.cpp).
    bool ProcessUI(BattleScene& battle);
    bool OnSpecialSelectTap(BattleScene& battle);
    bool OnRageTap(BattleScene& battle);
    static bool IsRageSelected(const BattleScene& battle);

    // Touches (player_touches.cpp).
    bool ProcessTouch(BattleScene& battle);
    void TouchTile(BattleScene& battle, bool& exit, FieldTile* tile);
    const GameData::CreatureMetadata* ProcessUnitInfoTouch(BattleScene& battle);
    const GameData::CreatureMetadata* ProcessUnitInfoGamepad(BattleScene& battle);
    // The tile under a world point of the board, or null.
    static FieldTile* TileAt(const BattleScene& battle, engine::Vec2 world);
    // The tile under the mouse, or null.
    static FieldTile* MouseTile(BattleScene& battle);
    // The mouse's hover, while the mouse is the input: the tile under it.
    void ProcessMouseHover(BattleScene& battle);

    // The pad (player_gamepad.cpp).
    bool ProcessGamepad(BattleScene& battle);
    void PlaceGamepadCursor(BattleScene& battle);
    void OnInputModeChanged(VoTech::VoInputManager* manager, VoTech::VoInputMode from, VoTech::VoInputMode to);

    // What the player sees (player_accents.cpp).
    void SetHover(FieldTile* tile);
    void SetDamageHint(FieldTile* tile);
    void SetAccents(BattleScene& battle);
    void SetActionTargets(BattleScene& battle);
    void RefreshBars();

    engine::Ref<BattleScene> battle_;
    VoTech::VoTouchRef touch_;
    engine::Ref<FieldTile> touchedTile_;
    // The frame in which the followed touch was taken (the long press starts on that frame only).
    std::int64_t touchFrame_ = -1;
    engine::Ref<FieldTile> hoverTile_;
    bool allowMovement_ = false;
    bool meleeAction_ = false;
    bool waitForRage_ = false;
    engine::Ref<VoTech::AlertPopup> info_;
    engine::Ref<VoTech::PromptPopup> escape_;
    bool finish_ = false;
    BattleScenePlayerAction storedAction_ = BattleScenePlayerAction::None;
    engine::Ref<FieldTile> storedTarget_;
    bool openPlayerSpecial_ = false;
    bool showBars_ = false;
    bool showBarsByTap_ = false;
    bool showBarsEye_ = false;
    bool firedWaitState_ = false;
    engine::Ref<ActionBase> currentAction_;
    engine::Rect gamepadBorder_;
    bool gamepadKeepPosition_ = false;
    VoTech::VoTouchRef infoTouch_;
    engine::Ref<CreatureStack> infoTouchStack_;
    float infoTouchTimeLeft_ = 0;
    engine::Connection modeChanged_;
    // The side that chose last in a two-player battle, for the next-player banner.
    engine::Ref<BattlePlayer> previousPlayer_;
};

}  // namespace Kestrava
