// The creature's side of the battle's actions.
#include "model/creatures/creature_action.h"

#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"

namespace Kestrava {

void ActionBase::Fields(engine::FieldSet& f) {
    f("className", className)("iconSpriteBundle", iconSpriteBundle)("iconSprite", iconSprite)("isLocked", isLocked);
}

void ActionBase::SetOwner(CreatureStack* stack) { owner_ = stack; }

void ActionBase::SetPlayer(IBattlePlayer* player) { player_ = player; }

bool ActionBase::CanTarget(FieldTile* tile) {
    const ActionTargetCheckInfo check = CheckTarget(tile);
    return check == ActionTargetCheckInfo::Action || check == ActionTargetCheckInfo::ActionHalf;
}

}  // namespace Kestrava
