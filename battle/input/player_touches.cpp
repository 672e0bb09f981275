// The player's input state: touches on the board (a tap acts only where it began), the tile decision that
// taps and the pad's Act share, the long press that opens a stack's card, and the mouse's hover.
#include "battle/input/waiting_for_player_action_state.h"

#include "battle/battle_scene.h"
#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "render/buttons/vo_button_base.h"
#include "shell/gamepad/gamepad.h"
#include "shell/gamepad/gamepad_manager.h"

namespace Kestrava {
namespace {

// Follows one finger at a time and turns it into a tap or a long press. ProcessTouch adopts a
// newly begun touch in touch_, remembers the tile under it and, when it is lifted over that same
// tile, passes it to TouchTile. ProcessUnitInfoTouch holds the same touch a second time in
// infoTouch_ and times it, so it has to run after ProcessTouch in the frame the touch was adopted.
// Both holds are counted separately and given back by their own release functions.
std::int64_t FrameNow() { return engine::Engine::current().time().frameCount; }

// Null counts as hidden, so a point off the board and a point on a hidden tile are treated alike.
bool Hidden(const FieldTile* tile) { return !tile || tile->isHidden(); }

// The stack's information button holds the world point.
bool OnHelpButton(CreatureStack* stack, engine::Vec2 p) {
    CreatureStackIndication* badge = BadgeOf(stack);
    VoTech::VoButtonBase* help = badge ? badge->helpButton.get() : nullptr;
    return help && help->CheckPosition(p);
}

// Null tiles and cells outside the grid read as None, which spares callers the bounds check.
BattleTileType MapType(BattleScene& battle, const FieldTile* tile) {
    if (!tile || !battle.search().map().InGrid(tile->index())) return BattleTileType::None;
    return battle.search().map().at(tile->index()).type;
}

}  // namespace

FieldTile* WaitingForPlayerActionState::TileAt(const BattleScene& battle, engine::Vec2 world) {
    const Field* board = battle.field();
    return board ? board->GetTileAtPosition(world) : nullptr;
}

// Returns true when a lifted finger pressed something in TouchTile. The followed touch is dealt
// with first; if it has ended, a new one can be adopted in the same frame. While it is still held,
// the function leaves early and other fingers are ignored.
bool WaitingForPlayerActionState::ProcessTouch(BattleScene& battle) {
    if (VoTech::VoTouchInfo* held = touch_.get()) {
        const VoTech::VoTouchState state = held->State();
        // A cancelled touch is dropped without a tap; the bars go away if this touch was the one
        // showing them.
        if (state == VoTech::VoTouchState::Canceled) {
            if (Hidden(touchedTile_.get())) {
                showBarsByTap_ = false;
                RefreshBars();
            }
            ReleaseTouch();
        } else if (state == VoTech::VoTouchState::Ended) {
            FieldTile* tile = TileAt(battle, held->Position());
            bool exit = false;
            // A finger that went down beside the board just hides the bars again, even if it is
            // lifted over a visible tile.
            if (Hidden(touchedTile_.get())) {
                showBarsByTap_ = false;
                RefreshBars();
            } else if (tile == touchedTile_.get()) {
                TouchTile(battle, exit, tile);
            }
            // Has to come after TouchTile and the comparison, since it clears touchedTile_ along
            // with the hold.
            ReleaseTouch();
            if (exit) return true;
        } else {
            return false;
        }
    } else if (touch_.assigned()) {
        // The handle went back without us: nothing is followed.
        ReleaseTouch();
    }

    VoTech::VoInputLayer* layer = battle.hud().touchLayer();
    if (!layer) return false;
    const VoTech::TouchesCollection& touches = layer->Touches();
    // Counts down from the last touch; testing before the decrement lets an empty collection end
    // the loop without the unsigned index wrapping.
    for (std::size_t i = touches.size(); i-- > 0;) {
        VoTech::VoTouchInfo* t = touches[i];
        // A finger that went down earlier, say while a popup blocked input, is not picked up
        // halfway through its press.
        if (!t || t->State() != VoTech::VoTouchState::Began) continue;
        // The hold keeps the touch for this state until ReleaseTouch gives it back. If it is
        // refused, the next touch is tried.
        VoTech::VoTouchInfo* mine = t->Retain();
        if (!mine) continue;
        touch_ = mine;
        // Lets ProcessUnitInfoTouch recognise a touch adopted in this very frame.
        touchFrame_ = FrameNow();
        touchedTile_ = TileAt(battle, t->Position());
        if (Hidden(touchedTile_.get())) {
            // A finger held beside the board shows the health bars.
            showBarsByTap_ = true;
            RefreshBars();
        }
        break;
    }
    return false;
}

// Decides what pressing a tile means. Walk and object tiles count while movement is allowed;
// Action tiles count in either case. exit is set to true when the press should end the frame's
// input and is otherwise left as the caller set it.
void WaitingForPlayerActionState::TouchTile(BattleScene& battle, bool& exit, FieldTile* tile) {
    const BattleTileType k = MapType(battle, tile);
    CreatureStack* stack = battle.roster().currentStack.get();
    if (allowMovement_) {
        switch (k) {
            case BattleTileType::Move:
            case BattleTileType::MoveLast:
            case BattleTileType::MoveActivate:
                battle.decision().Choose(BattleScenePlayerAction::Move);
                battle.decision().Aim(tile);
                exit = true;
                return;
            case BattleTileType::Activate: {
                const FieldTile* from = stack ? stack->tile() : nullptr;
                if (!from) return;
                IntVector2 prev;
                // prev receives the cell before the object on the way, which becomes the walk's
                // goal when the object is too far to activate from here.
                const std::int32_t d = battle.search().GetDistance(from->index(), tile->index(), prev, false);
                if (d == 0 || d == 1) {
                    battle.decision().Choose(BattleScenePlayerAction::Activate);
                    battle.decision().Aim(tile);
                    exit = true;
                } else if (d >= 2 && d != BoardDistances::Unreachable) {
                    FieldTile* before = battle.field() ? battle.field()->GetTileAtIndex(prev) : nullptr;
                    // The cell before must be a plain Move tile; a MoveLast tile is not accepted.
                    // For an object at distance 3 the stack walks to that cell, and the next run
                    // finds it at distance 1.
                    if (before && MapType(battle, before) == BattleTileType::Move) {
                        // Walk next to the object; the next run activates it.
                        battle.decision().Choose(BattleScenePlayerAction::Move);
                        battle.decision().Aim(before);
                        // The pair outlives this run: CompleteStoredStep takes it up when the
                        // state is entered again, unless NewCreature has cleared it.
                        storedAction_ = BattleScenePlayerAction::Activate;
                        storedTarget_ = tile;
                        exit = true;
                    }
                }
                return;
            }
            default: break;
        }
    }
    if (k != BattleTileType::Action) return;
    // Set before the checks below, so a press on a target tile ends the frame's input even if the
    // action turns out to be unavailable.
    exit = true;
    ActionBase* action = battle.turns().currentAction.get();
    if (!action) return;
    // The map was painted at the start of the run, so the action's state and the target are
    // checked afresh before anything is decided.
    action->UpdateState();
    if (!action->IsAvailable()) return;
    const ActionTargetCheckInfo check = action->CheckTarget(tile);
    if (check == ActionTargetCheckInfo::Action || check == ActionTargetCheckInfo::ActionHalf) {
        battle.decision().Choose(BattleScenePlayerAction::Action);
        battle.decision().Aim(tile);
        return;
    }
    FieldTile* from = nullptr;
    // from receives the tile to act from. A distance of 0 acts at once. A melee action may walk
    // first if the distance is below the stack's points: with 4 points, 3 passes and 4 does not.
    const std::int32_t n = action->GetDistanceToAct(tile, from);
    if (n == 0) {
        battle.decision().Choose(BattleScenePlayerAction::Action);
        battle.decision().Aim(tile);
    } else if (meleeAction_ && n > 0 && stack && n < stack->GetActionPoints() && from) {
        // Walk next to the enemy; the next run strikes.
        battle.decision().Choose(BattleScenePlayerAction::Move);
        battle.decision().Aim(from);
        storedAction_ = BattleScenePlayerAction::Action;
        storedTarget_ = tile;
    }
}

// Works in two stages: a fresh touch starts the timer, later frames run it down. The metadata
// comes back in the single frame the time runs out; in other frames the result is null.
const GameData::CreatureMetadata* WaitingForPlayerActionState::ProcessUnitInfoTouch(BattleScene& battle) {
    if (VoTech::VoTouchInfo* timed = infoTouch_.get()) {
        const VoTech::VoTouchState state = timed->State();
        if (state == VoTech::VoTouchState::Ended || state == VoTech::VoTouchState::Canceled) {
            ReleaseInfoTouch();
            return nullptr;
        }
        // Once the time has run out the countdown is not entered again, so one press can open at
        // most one card; the hold stays until the finger is lifted.
        if (infoTouchTimeLeft_ > 0) {
            infoTouchTimeLeft_ -= engine::Engine::current().time().deltaTime;
            // The long press takes the touch for itself, so it is not also a tap.
            if (infoTouchTimeLeft_ <= 0 && timed->UpgradeToExclusive()) {
                CreatureStack* stack = infoTouchStack_.get();
                // Checked again at the end of the wait, because the stack may have died or the
                // finger may have slid off the button.
                if (stack && !stack->isDead && OnHelpButton(stack, timed->Position()))
                    if (const Creature* c = stack->creature()) return c->metadata();
            }
        }
        return nullptr;
    }
    if (infoTouch_.assigned()) ReleaseInfoTouch();

    VoTech::VoTouchInfo* followed = touch_.get();
    // Timing starts just in the frame the touch was adopted. Without this test, a hold released
    // for a card would start again in the next frame under the same finger.
    if (!followed || touchFrame_ != FrameNow()) return nullptr;
    const engine::Vec2 p = followed->Position();
    const std::vector<CreatureStack*> alive = battle.aliveCreatures();
    CreatureStack* pressed = nullptr;
    // Searched from the end; where buttons overlap, the later stack in the list gets the press.
    for (std::size_t i = alive.size(); i-- > 0;)
        if (OnHelpButton(alive[i], p)) {
            pressed = alive[i];
            break;
        }
    // A press on a visible tile with no button under it is timed as well, with no stack. When its
    // time is up it opens no card but still asks for the touch exclusively.
    if (!pressed && Hidden(TileAt(battle, p))) return nullptr;
    VoTech::VoTouchInfo* timed = followed->Retain();
    if (!timed) return nullptr;
    infoTouch_ = timed;
    infoTouchStack_ = pressed;
    infoTouchTimeLeft_ = TouchHoldTime;
    return nullptr;
}

// Uses hoverTile_, which the cursor code has updated earlier in the frame, so the button refers to
// the tile the cursor has reached now.
const GameData::CreatureMetadata* WaitingForPlayerActionState::ProcessUnitInfoGamepad(BattleScene& /*battle*/) {
    const GamepadManager* pads = GamepadManager::current();
    const Gamepad* pad = pads ? pads->currentGamepad() : nullptr;
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (!pad || !input || !pad->GetButtonDown(GamepadButton::LOptional, input->groundLayer())) return nullptr;
    const FieldTile* tile = hoverTile_.get();
    const CreatureStack* stack = tile ? tile->creature.get() : nullptr;
    const Creature* c = stack ? stack->creature() : nullptr;
    return c ? c->metadata() : nullptr;
}

// Null without a mouse, a touch layer or its camera; passed to SetHover, that clears the hover.
FieldTile* WaitingForPlayerActionState::MouseTile(BattleScene& battle) {
    const engine::Input* device = engine::Input::instance();
    VoTech::VoInputLayer* layer = battle.hud().touchLayer();
    engine::Camera* camera = layer ? layer->camera() : nullptr;
    if (!device || !device->mousePresent() || !camera) return nullptr;
    const engine::Vec2 screen = device->mousePosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return TileAt(battle, {world.x, world.y});
}

void WaitingForPlayerActionState::ProcessMouseHover(BattleScene& battle) {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    // Tied to the mouse mode, since a resting mouse would otherwise overwrite the pad's hover each
    // frame.
    if (input && input->mode() == VoTech::VoInputMode::MouseAndKeyboard) SetHover(MouseTile(battle));
}

}  // namespace Kestrava
