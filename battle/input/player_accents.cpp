// The player's input state: what the board shows of the choice. Each tile's accent comes from the action
// map (the stack's tile, the walk tiles, the objects to activate) and from the selected action's targets;
// the hovered tile has a border and, over an enemy, the damage hint; the health bars show while the eye
// mode is on or a finger is held beside the board.
#include "battle/input/waiting_for_player_action_state.h"

#include <cmath>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "model/actions/targeting.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

// Paints the board for one choice in two passes and keeps the hover border and health bars in step
// with it. SetAccents lays the base accents from the search map; SetActionTargets then starts from
// those accents, repaints what the selected action can reach and marks targets as Action in the
// same map, which the tap handling reads later. The first pass also wipes tile borders, so a hover
// has to be set after it. SetHover moves a single border through hoverTile_, and SetDamageHint
// serves both the hover and the target pass.
void WaitingForPlayerActionState::SetHover(FieldTile* tile) {
    if (hoverTile_.get() == tile) return;
    if (FieldTile* old = hoverTile_.get()) old->SetBorder(FieldTileBorder::None);
    hoverTile_ = tile;
    if (!tile) return;
    tile->SetBorder(FieldTileBorder::Hover);
    CreatureStack* stack = tile->creature.get();
    CreatureStackIndication* badge = BadgeOf(stack);
    const CreatureDamageIndicator* hint = badge ? badge->damageIndicator.get() : nullptr;
    if (hint && hint->isRequired() && !hint->isSet()) SetDamageHint(tile);
}

// Predicts the damage range of the current action on the stack standing on the tile and hands it
// to that stack's indicator. It leaves quietly when there is no living defender, no current action
// or no indicator, so callers may pass a null or an empty tile.
void WaitingForPlayerActionState::SetDamageHint(FieldTile* tile) {
    CreatureStack* defender = tile ? tile->creature.get() : nullptr;
    BattleScene* battle = scene;
    ActionBase* action = battle ? battle->turns().currentAction.get() : nullptr;
    if (!defender || defender->isDead || !action) return;
    CreatureStackIndication* badge = BadgeOf(defender);
    CreatureDamageIndicator* hint = badge ? badge->damageIndicator.get() : nullptr;
    if (!hint) return;
    CreatureStack* attacker = action->owner();
    // An action without an owner has no attacking stack, so it is calculated as if one creature
    // acted.
    const std::int32_t count = attacker ? attacker->count : 1;
    const DamageData damage =
        CreatureStack::CalculateDamageDataWithEffects(defender, attacker, count, action, action->GetDamageInput(tile));
    // Both bounds stay 0 when the calculation reports no damage, and the indicator is still given
    // 0 to 0.
    std::int32_t min = 0, max = 0;
    if (damage.hasDamage) {
        // The bound is rounded down before the value effects are applied, not after: 7.9 enters
        // the effects as 7.
        min = CreatureStack::ProcessDamageValueEffects(static_cast<std::int32_t>(std::floor(damage.minValue)), defender,
                                                       attacker, action, false);
        max = CreatureStack::ProcessDamageValueEffects(static_cast<std::int32_t>(std::floor(damage.maxValue)), defender,
                                                       attacker, action, false);
    }
    hint->SetDamage(min, max);
}

void WaitingForPlayerActionState::SetAccents(BattleScene& battle) {
    const Field* board = battle.field();
    if (!board) return;
    const BattlePlayer* acting = battle.roster().currentPlayer.get();
    // The second player's colour needs a two-player battle and the acting player in the cpuPlayer
    // slot; in other battles the acting stack's tile gets the ordinary Selected accent.
    const bool secondPlayer =
        battle.roster().twoPlayer && acting && acting != battle.userPlayer() && acting == battle.cpuPlayer();
    for (int x = 0; x < battle.search().mapWidth(); ++x)
        for (int y = 0; y < battle.search().mapHeight(); ++y) {
            FieldTile* tile = board->GetTileAtIndex(x, y);
            if (!tile) continue;
            tile->SetBorder(FieldTileBorder::None);
            // A cell outside the search grid counts as None and so ends up without an accent.
            const BattleTileType k =
                battle.search().map().InGrid({x, y}) ? battle.search().map().at({x, y}).type : BattleTileType::None;
            FieldTileAccent accent = FieldTileAccent::None;
            const bool walk = k == BattleTileType::Move || k == BattleTileType::MoveLast;
            // Self is tested ahead of allowMovement_, so the acting stack's tile stays marked
            // while a spell or special action is selected.
            if (k == BattleTileType::Self) {
                accent = secondPlayer ? FieldTileAccent::SelectedPlayer2 : FieldTileAccent::Selected;
            } else if (!allowMovement_) {
                // A melee special action still shows how far the stack reaches.
                if (walk && meleeAction_) accent = FieldTileAccent::MoveLast;
            } else if (k == BattleTileType::Move) {
                accent = FieldTileAccent::Move;
            } else if (k == BattleTileType::MoveLast) {
                accent = FieldTileAccent::MoveLast;
            } else if (k == BattleTileType::Activate || k == BattleTileType::MoveActivate) {
                accent = FieldTileAccent::Obstacle;
            }
            tile->SetAccent(accent);
        }
}

void WaitingForPlayerActionState::SetActionTargets(BattleScene& battle) {
    ActionBase* action = battle.turns().currentAction.get();
    const Field* board = battle.field();
    if (!action || !board || !action->IsAvailable()) return;
    const ActionTargetType t = action->GetTargetType();
    // An action with a targeting component lets it change the highlight of the tiles it offers.
    auto* targeted = dynamic_cast<ITargetedAction*>(action);
    ActionTargetingBase* targeting = targeted ? targeted->GetTargeting() : nullptr;
    for (int x = 0; x < battle.search().mapWidth(); ++x)
        for (int y = 0; y < battle.search().mapHeight(); ++y) {
            FieldTile* tile = board->GetTileAtIndex(x, y);
            if (!tile || !battle.search().map().InGrid({x, y})) continue;
            // Taken by reference: the type and hint written below change the search map itself,
            // and TouchTile decides by that type.
            BattleTile& entry = battle.search().map().at({x, y});
            FieldTileAccent accent = tile->accent();
            const ActionTargetCheckInfo c = action->CheckTarget(tile);
            // MoveAndAction counts as a target just for a melee action, since that is the case in
            // which TouchTile can walk first and strike on the next run.
            if (c == ActionTargetCheckInfo::Action || c == ActionTargetCheckInfo::ActionHalf ||
                (c == ActionTargetCheckInfo::MoveAndAction && meleeAction_)) {
                switch (t) {
                    case ActionTargetType::Enemy:
                        accent = c == ActionTargetCheckInfo::ActionHalf ? FieldTileAccent::EnemyHalf
                                                                        : FieldTileAccent::Enemy;
                        // Action replaces the walk or object type the cell had, so a tap here is
                        // handled as a use of the action instead of a move.
                        entry.type = BattleTileType::Action;
                        SetDamageHint(tile);
                        break;
                    case ActionTargetType::Ally:
                        accent = FieldTileAccent::Ally;
                        entry.type = BattleTileType::Action;
                        break;
                    case ActionTargetType::AnyCreature:
                        accent = FieldTileAccent::Neutral;
                        entry.type = BattleTileType::Action;
                        break;
                    case ActionTargetType::FreeTile:
                    case ActionTargetType::AnyTile:
                        accent = FieldTileAccent::TargetTile;
                        entry.type = BattleTileType::Action;
                        break;
                    default: break;
                }
            } else if (c == ActionTargetCheckInfo::Hint) {
                accent = FieldTileAccent::MoveLast;
                // A hint changes the accent and sets this flag but leaves the type alone, so a tap
                // still does what the cell offered before.
                entry.hint = true;
            }
            // Runs after the accent is chosen, also for tiles that are no target, so the targeting
            // component has the last word before the accent is applied.
            if (targeting) targeting->ModifyTileAccent(tile, c, accent);
            tile->SetAccent(accent);
        }
}

void WaitingForPlayerActionState::RefreshBars() {
    // Two independent wishes share the bars. With the eye mode on, lifting a finger held beside
    // the board leaves this true, so the bars stay up.
    const bool wanted = showBarsByTap_ || showBarsEye_;
    // ShowBars and HideBars are called on a change of the combined wish, not on repeated requests.
    if (wanted == showBars_) return;
    showBars_ = wanted;
    BattleScene* battle = scene;
    if (!battle) return;
    if (wanted) battle->feedback().ShowBars();
    else battle->feedback().HideBars();
}

}  // namespace Kestrava
