// BattleDecision: the battle's one decision channel. A decision maker (the player's input, the computer
// player, the hint mode, a tutorial, a test) writes one decision, what to do and, where it has one, the tile
// it is aimed at; the battle reads it and alone carries it out. A decision without a tile leaves the tile
// written before in place (the walk reads the tile of the move that was chosen).
#pragma once

#include "battle/battle_state.h"
#include "engine/core/instance.h"

namespace Kestrava {

class FieldTile;

class BattleDecision {
public:
    BattleScenePlayerAction action() const { return action_; }
    FieldTile* target() const { return target_.get(); }
    const engine::Ref<FieldTile>& targetRef() const { return target_; }
    // Whether a decision is waiting to be carried out.
    bool made() const { return action_ != BattleScenePlayerAction::None; }

    void Choose(BattleScenePlayerAction action) { action_ = action; }
    void Choose(BattleScenePlayerAction action, FieldTile* target);
    void Aim(FieldTile* target);
    void Aim(const engine::Ref<FieldTile>& target) { target_ = target; }
    // No decision is waiting (the tile stays).
    void Clear() { action_ = BattleScenePlayerAction::None; }

private:
    BattleScenePlayerAction action_ = BattleScenePlayerAction::None;
    engine::Ref<FieldTile> target_;
};

}  // namespace Kestrava
