// The player's input state: the pad's Act on the tile under its cursor, the cursor's glide over the board
// with the stick snapped to eight directions, and the switch between the pad, the mouse and touch.
#include "battle/input/waiting_for_player_action_state.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "engine/core/engine.h"
#include "framework/extensions.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad.h"
#include "shell/gamepad/gamepad_manager.h"

namespace Kestrava {
namespace {

// Drives the board from a pad and keeps one hovered tile whichever device is in use.
// ProcessGamepadCursor reads the stick, snaps it with ClampGamepadDirection, moves the cursor
// inside gamepadBorder_ and updates hoverTile_; ProcessGamepad then lets Act press that tile
// through TouchTile, the same path a tap takes. PlaceGamepadCursor sets the starting point of a
// run, and OnInputModeChanged shows or hides the cursor when the player changes device. BeginRun
// has to fill gamepadBorder_ before any of the clamping is used.
const Gamepad* CurrentPad() {
    const GamepadManager* pads = GamepadManager::current();
    return pads ? pads->currentGamepad() : nullptr;
}

const VoTech::VoInputLayer* Ground() {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    return input ? input->groundLayer() : nullptr;
}

}  // namespace

// Compares the stick with the table's directions by angle and keeps the closest, scaled by the
// stick's own length, so a light push still moves slowly. With (1, 0) and the unit diagonal in the
// table, a stick of (0.8, 0.2) is about 14 degrees from the first and 31 from the second, and
// becomes about (0.82, 0).
void WaitingForPlayerActionState::ClampGamepadDirection(engine::Vec2& stick) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    float bestAngle = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < GAMEPAD_DIRECTIONS.size(); ++i) {
        const engine::Vec2 d = GAMEPAD_DIRECTIONS[i];
        const float lengths = length * std::sqrt(d.x * d.x + d.y * d.y);
        float angle = 0;
        // Keeps a stick of zero length from causing a division by zero; the angle then stays 0.
        if (lengths >= 1e-15f) {
            // Rounding can push the cosine slightly past 1, for which acos gives NaN, and a NaN
            // would lose the comparison below.
            const float dot = std::clamp((stick.x * d.x + stick.y * d.y) / lengths, -1.0f, 1.0f);
            angle = std::acos(dot) * 57.29578f;
        }
        // The first direction is taken unconditionally to seed the search; on a tie the earlier
        // one stays.
        if (i == 0 || angle < bestAngle) {
            bestAngle = angle;
            best = i;
        }
    }
    stick = {GAMEPAD_DIRECTIONS[best].x * length, GAMEPAD_DIRECTIONS[best].y * length};
}

bool WaitingForPlayerActionState::ProcessGamepad(BattleScene& battle) {
    const Gamepad* pad = CurrentPad();
    const BattleGamepadCursor* cursor = battle.hud().gamepadCursor();
    if (!pad || !cursor || !cursor->visible() || !pad->GetButtonDown(GamepadButton::Act, Ground())) return false;
    FieldTile* tile = hoverTile_.get();
    if (!tile || tile->isHidden()) return false;
    // TouchTile can set exit but does not clear it, so starting from true makes Act end this
    // frame's input even where nothing was chosen. Logic then finds the decision still None and
    // carries on.
    bool exit = true;
    TouchTile(battle, exit, tile);
    return exit;
}

void WaitingForPlayerActionState::ProcessGamepadCursor() {
    BattleScene* battle = scene;
    BattleGamepadCursor* cursor = battle ? battle->hud().gamepadCursor() : nullptr;
    if (!cursor || !cursor->visible()) return;
    const Gamepad* pad = CurrentPad();
    // A missing pad reads as a centred stick and takes the idle branch.
    engine::Vec2 stick{pad ? pad->GetAxis(GamepadAxis::MainX, Ground()) : 0,
                       pad ? pad->GetAxis(GamepadAxis::MainY, Ground()) : 0};
    const engine::Vec2 at = cursor->position();
    // The squared length is compared, so the dead zone is a length of 0.00001. An idle stick
    // settles the cursor on its tile and leaves the hover as it was.
    if (stick.x * stick.x + stick.y * stick.y < 1e-10f) {
        cursor->SetPosition(at, TileAt(*battle, at), BattleGamepadCursor::Action::IdleSnap);
        return;
    }
    ClampGamepadDirection(stick);
    // The cursor keeps its pace whatever the battle's speed: it moves on real time.
    const float move = cursor->moveSpeed() * engine::Engine::current().time().unscaledDeltaTime;
    // Clamping the point before the tile lookup keeps the cursor within the board's bounding
    // rectangle.
    const engine::Vec2 next = VoTech::Extensions::Clamp(gamepadBorder_, {at.x + stick.x * move, at.y + stick.y * move});
    FieldTile* tile = TileAt(*battle, next);
    cursor->SetPosition(next, tile, BattleGamepadCursor::Action::Move);
    SetHover(tile);
}

// Starts from the old cursor position if the last run asked to keep it, otherwise from the acting
// stack's tile, and from the origin with no tile when there is neither.
void WaitingForPlayerActionState::PlaceGamepadCursor(BattleScene& battle) {
    BattleGamepadCursor* cursor = battle.hud().gamepadCursor();
    engine::Vec2 point{0, 0};
    FieldTile* start = nullptr;
    if (gamepadKeepPosition_ && cursor) {
        point = cursor->position();
        start = TileAt(battle, point);
    } else if (CreatureStack* stack = battle.roster().currentStack.get(); stack && stack->tile()) {
        start = stack->tile();
        const engine::Vec3 p = start->transform().position();
        point = {p.x, p.y};
    }
    // The request holds for one run; FinishLogic makes it anew from the decision taken.
    gamepadKeepPosition_ = false;
    if (cursor) cursor->SetPosition(point, start, BattleGamepadCursor::Action::Snap);
    if (BattleSettingsGamepadCursor* settings = battle.hud().gamepadSettingsCursor())
        settings->SetPosition(1, battle.hud().settingsButton.get());
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    // In the other modes the cursor is put in place but not shown, so it is ready if the player
    // picks up the pad during the run.
    if (input && input->mode() == VoTech::VoInputMode::Gamepad) {
        if (cursor) cursor->Show(true);
        battle.hud().ShowSettingsGamepadCursor(false);
        SetHover(start);
    }
}

void WaitingForPlayerActionState::OnInputModeChanged(VoTech::VoInputManager* /*manager*/, VoTech::VoInputMode /*from*/,
                                                     VoTech::VoInputMode to) {
    BattleScene* battle = battle_.get();
    // With no battle to serve, the handler drops its own subscription.
    if (!battle) {
        modeChanged_ = {};
        return;
    }
    BattleGamepadCursor* cursor = battle->hud().gamepadCursor();
    switch (to) {
        case VoTech::VoInputMode::MouseAndKeyboard: {
            if (cursor) cursor->Show(false);
            battle->hud().ShowSettingsGamepadCursor(false);
            // Sets the hover at once from where the mouse is, without waiting for the next pass of
            // the loop.
            SetHover(MouseTile(*battle));
            break;
        }
        case VoTech::VoInputMode::Gamepad:
            if (cursor) {
                // The cursor may have been placed without regard to the border, for instance at
                // the origin, so it is brought inside before it is shown.
                const engine::Vec2 at = VoTech::Extensions::Clamp(gamepadBorder_, cursor->position());
                cursor->SetPosition(at, TileAt(*battle, at), BattleGamepadCursor::Action::Snap);
                cursor->Show(true);
            }
            battle->hud().ShowSettingsGamepadCursor(false);
            break;
        default:
            if (cursor) cursor->Show(false);
            battle->hud().ShowSettingsGamepadCursor(false);
            // The remaining modes have no pointer resting on the board, so no tile stays hovered.
            SetHover(nullptr);
            break;
    }
}

}  // namespace Kestrava
