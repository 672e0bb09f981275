// BattlePlayer: one side of a battle, a component on the army's scene object. It owns the side's stacks
// (every stack built for it or joining it later, and those it controls and that live), builds them from the
// stack builders under its object, scales the enemy army to the campaign's difficulty, and answers the
// battle's questions about the side through virtual hooks whose plain forms do nothing. A campaign's hero
// side derives from it.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/stack_roster.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/routine.h"
#include "model/board/battle_seam.h"
#include "model/board/player_side.h"
#include "model/data/tables.h"

namespace Kestrava {

class AnimationSequence;
class CreatureStack;
class RageButton;
class Spell;
class WaitingForPlayerActionState;

class BattlePlayer : public engine::Component, public IBattlePlayer {
public:
    void Fields(engine::FieldSet& f) override;

    // The seam the board and the stacks see.
    int side() const override { return static_cast<int>(side_); }
    bool onRightSide() const override { return onRightSide_; }
    void AddToArmy(CreatureStack* stack) override;
    bool RemoveFromArmy(CreatureStack* stack) override;
    void AddToAliveArmy(CreatureStack* stack) override;
    bool RemoveFromAliveArmy(CreatureStack* stack) override;

    PlayerSide playerSide() const { return side_; }
    void SetSide(PlayerSide side) { side_ = side; }
    void SetOnRightSide(bool right) { onRightSide_ = right; }

    // Hooks of the battle, in the order it asks them.
    virtual bool hasSpecialButton() const { return false; }
    virtual bool isSpecialButtonAvailable() const { return false; }
    virtual bool adjustArmyToDifficulty() const { return side_ == PlayerSide::Enemy; }
    virtual void Initialize(RageButton* /*specialButton*/) {}
    // Empty routines mean none.
    virtual engine::Routine ProcessSpecialButton(WaitingForPlayerActionState* /*state*/) { return {}; }
    virtual void RefreshSpecialButton() {}
    virtual void OnCreatureDamageTaken(CreatureStack* /*target*/, ActionBase* /*action*/, CreatureStack* /*attacker*/,
                                       bool /*critical*/, AnimationSequence* /*sequence*/) {}
    virtual void OnCreatureDamageDealt(CreatureStack* /*dealer*/, ActionBase* /*action*/, CreatureStack* /*receiver*/,
                                       bool /*critical*/, AnimationSequence* /*sequence*/) {}
    bool CheckSpellAvailable(Spell* /*spell*/) override { return false; }
    void ConsumeSpell(Spell* /*spell*/) override {}
    // A routine the battle runs to its end before the next side's; an empty one (none) by default.
    virtual engine::Routine StartNewTurn() { return {}; }
    virtual void AddCreatureEffects(CreatureStack* /*stack*/) {}

    // Builds the side's stacks from the active stack builders under its object, in hierarchy order, scales
    // them to the difficulty when the side asks for it, and initializes each for this side.
    void LoadArmy();
    // A stack that joins during the battle (summoned or raised): it moves under this side's object and is
    // initialized for it.
    void AddCreature(CreatureStack* stack);

    // Snapshots of the armies: a destroyed stack is in neither.
    std::vector<CreatureStack*> totalArmy() const { return totalArmy_.stacks(); }
    std::vector<CreatureStack*> aliveArmy() const { return aliveArmy_.stacks(); }
    // Forgets the stacks that were destroyed.
    void PruneArmies() {
        totalArmy_.Prune();
        aliveArmy_.Prune();
    }

private:
    void AdjustArmyForDifficulty();

    PlayerSide side_ = PlayerSide::Player;
    bool onRightSide_ = false;
    StackRoster totalArmy_;
    StackRoster aliveArmy_;
};

// The difficulty scaling of an army, apart from any scene: `heroLeadership` is the hero's current
// Leadership. Counts change one creature at a time on the weakest (strengthening) or strongest (weakening)
// stack that may change; bosses change only their hit points, single-unit stacks not at all. A stack whose
// kind has a leadership of 0 or less never changes and is logged. Returns the leadership change D that the
// army was scaled by (0 when it was left as it is).
std::int32_t AdjustArmyForDifficulty(const std::vector<CreatureStack*>& army, const GameData::DifficultyInfo& row,
                                     std::int32_t heroLeadership);

}  // namespace Kestrava
