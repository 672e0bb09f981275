// BattleDecision: the decision channel's writes that name a tile.
#include "battle/battle_decision.h"

#include "model/board/field_tile.h"

namespace Kestrava {

void BattleDecision::Choose(BattleScenePlayerAction action, FieldTile* target) {
    action_ = action;
    target_ = target;
}

void BattleDecision::Aim(FieldTile* target) { target_ = target; }

}  // namespace Kestrava
