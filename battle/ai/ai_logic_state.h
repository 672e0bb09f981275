// The computer player: the decision state that the battle asks for the stacks of every side it does not
// leave to a person (and, in autoplay, for the hero's side too). Like every decision state it only
// decides: it writes the battle's pending decision and target tile and returns, and the battle carries the
// decision out. One choice (a PossibleAction: walk, select the action, act) is therefore carried out over
// several calls; a routine kept between calls remembers where it stands.
//
// A decision gathers weighted candidates and draws one of them:
//   ai_logic_state.cpp   the life cycle, the execution of a choice, the top-level choice, the strength
//                        comparison, the offensive test and the weighted pick
//   ai_offensive.cpp     the target score, the offensive choice with its approach and flanking, and the
//                        retreat search of ranged stacks
//   ai_special.cpp       the stacks' special abilities, known by their class names
//   ai_scoring.h         the scores and weights over plain numbers, which the operations above gather
//
// Every draw from the random source is made in a fixed order, so a seed replays a battle decision for
// decision. Tests and benchmarks drive the operations directly on a battle whose stacks stand on the board.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/battle_state.h"
#include "battle/stack_roster.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "framework/int_vector2.h"
#include "model/catalogue/creature_attributes.h"
#include "model/rules/ai_scoring.h"

namespace Kestrava {

class ActionBase;
class ActionBuff;
class ActionHeal;
class ActionRanged;
class BattlePlayer;
class CreatureStack;
class FieldTile;
class IBattlePlayer;

// The kind of a choice: act on a target or just walk, wait, defend, or walk away (a retreat).
enum class PossibleActionSpecial : std::int32_t { None = 0, Wait = 1, Defend = 2, Escape = 3 };

// One candidate of a decision and its weight in the draw.
struct PossibleAction {
    PossibleActionSpecial special = PossibleActionSpecial::None;
    // The tile to act on, or none.
    engine::Ref<FieldTile> target;
    // A tile to walk to first, or none.
    engine::Ref<FieldTile> moveTo;
    // The action to use; none means the stack's default action.
    engine::Ref<ActionBase> action;
    // A tile whose occupant the stack keeps as its target for its next decision, or none.
    engine::Ref<FieldTile> memorize;
    std::int32_t priority = 0;
    // For diagnostics only.
    std::string debug;

    std::string ToString() const;
};

struct PossibleTarget {
    engine::Ref<FieldTile> target;
    std::int32_t priority = 0;
};

// The scores of one decision by tile index, so that each stack is scored once per decision.
using PriorityCache = std::unordered_map<VoTech::IntVector2, PriorityPair>;

class AILogicState final : public BattleStateBase {
public:
    // Script-data keys of a stack: one forced Defend, and the target kept for the next decision.
    static constexpr std::string_view DefendOnceKey = "defendOnce";
    static constexpr std::string_view MemorizedTargetKey = "memorizedTarget";
    // Fresh decisions one call may make (a retreat and the decision after it take two); reaching it is
    // logged and the stack skips.
    static constexpr int MaxDecisionsPerCall = 8;
    // A development switch: diagnostics of every decision go to the log. Nothing sets it; off when a run starts.
    static bool& debugAI();

    // The one computer player of the process.
    static AILogicState& instance();

    void NewCreature() override;
    engine::Routine Logic() override;

    // ---- The decision (ai_logic_state.cpp). ----
    // What Logic does in its one step: continues the choice in progress, or decides afresh (with Decide, or
    // the given decision maker) at most MaxDecisionsPerCall times.
    void Think();
    void Think(const std::function<PossibleAction()>& decide);
    // Skips the stack's turn: Defend when it already waits, else Wait.
    void Skip();
    bool IsAlly(const CreatureStack* stack) const;
    bool IsEnemy(const CreatureStack* stack) const;
    bool IsPlayerEnemy(const IBattlePlayer* player) const;
    // The share of the strength of the stacks passing `enemyCheck` that stands as shooters with a stack
    // passing `allyCheck` in reach (counted once per such target); 1 without such stacks.
    float ComputeRelativeStrength(const std::function<bool(const CreatureStack*)>& enemyCheck,
                                  const std::function<bool(const CreatureStack*)>& allyCheck);
    bool IsOffensive();
    // Gathers the candidates for the acting stack into possibleActions() and draws one.
    PossibleAction Decide();
    // The routine that carries one choice out over as many calls as it needs.
    engine::Routine ProcessAction(PossibleAction action);
    PossibleAction GetRandomAction();

    // ---- Targets, approach and retreat (ai_offensive.cpp). ----
    // What the target score reads of a target for this action, and the score (ScoreTarget) from the cache
    // or afresh. Neither changes any action's state: the decision brings every living stack's default action
    // up to date once, when it starts (PrepareFor).
    TargetNumbers TargetNumbersFor(const ActionBase& action, CreatureStack* target);
    PriorityPair CalculateTargetPriority(const ActionBase& action, CreatureStack* target, PriorityCache* cache);
    // Adds the offensive candidates; the main target's tile, or none.
    FieldTile* DecideOffensive();
    FieldTile* GetRandomTarget();
    bool CanGoToAct(FieldTile* tile);
    // The tile a ranged stack retreats to (its own tile when staying is best), or none.
    FieldTile* DecideRangedEscape(FieldTile* target, ActionRanged* ranged, std::int32_t actionPoints,
                                  std::string* debugString);

    // ---- Special abilities (ai_special.cpp). ----
    // Adds at most one candidate that uses the stack's first special action.
    void DecideSpecial(FieldTile* mainTarget);
    // Counts the allies a mass buff would help (all of them when it names no kinds; else those of its kinds
    // without its first effect), stopping at `minUnitsRequired`.
    std::int32_t FindMassBuffTargets(ActionBase* buff, std::int32_t minUnitsRequired);

    // The state of the decision being made (tests read it).
    CreatureStack* mover() const { return mover_.get(); }
    std::int32_t moverActionPoints() const { return moverActionPoints_; }
    bool waitAllowed() const { return wait_; }
    bool escaped() const { return escaped_; }
    bool decideEscape() const { return decideEscape_; }
    const std::vector<PossibleAction>& possibleActions() const { return possibleActions_; }
    const std::vector<PossibleTarget>& possibleTargets() const { return possibleTargets_; }
    // The living stacks of the mover's enemies (a snapshot).
    std::vector<CreatureStack*> enemies() const { return enemies_.stacks(); }
    // Sets up the mover's numbers as Decide does, without deciding (tests of single operations), and brings
    // the default action of every living stack up to date.
    void PrepareFor(CreatureStack* mover);
    void ClearCandidates();

private:
    // The acting stack's current action map trims the tile to the points; false when it cannot.
    bool Trim(FieldTile*& tile, std::int32_t points);
    FieldTile* moverTile() const;
    BattlePlayer* moverPlayer() const;
    // Whether a neighbour of the tile holds a living stack of another side than the mover's.
    bool HasEnemyNeighbour(const FieldTile* tile) const;
    void LogDecision(const PossibleAction& chosen) const;

    // Target scoring helpers (ai_offensive.cpp).
    // The turns the target's action needs to act on each living stack of the mover's side it can target.
    std::vector<std::int32_t> TurnsToActOnAllies(CreatureStack* target, ActionBase* targetAction);
    FieldTile* FlankingTile(FieldTile* mainTarget);
    void AddFiller(FieldTile* mainTarget);
    bool ShooterShouldWait(FieldTile* mainTarget);

    // Special-ability searches (ai_special.cpp).
    struct SpecialUse;
    bool DecideSpecialRow(ActionBase* special, FieldTile* mainTarget, SpecialUse& use);
    void BestScoreTarget(ActionBase* special, bool skipWalkingForShooter, SpecialUse& use);
    void DecideNeophyteBuff(ActionBase* special, SpecialUse& use);
    void DecideWave(ActionBase* special, FieldTile* mainTarget, SpecialUse& use);
    void DecideShipboyShot(ActionBase* special, SpecialUse& use);
    void DecideJarlCall(ActionBase* special, FieldTile* mainTarget, SpecialUse& use);
    void DecideChargeShot(SpecialUse& use);
    void DecideMeteor(ActionBase* special, SpecialUse& use);
    void DecideSummon(ActionBase* special, SpecialUse& use);
    void DecideSilence(ActionBase* special, SpecialUse& use);
    void DecideRaise(ActionBase* special, SpecialUse& use);
    // The stack's own moves (ai_special_moves.cpp).
    void DecideTeleport(FieldTile* mainTarget, ActionBase* special, SpecialUse& use);
    void DecideJump(FieldTile* mainTarget, ActionBase* special, SpecialUse& use);
    bool EnemyHasComingSpecial(CreatureStack* stack);
    // Support abilities (ai_special_support.cpp). DecideBuffRow is false for a special that is no buff.
    bool DecideBuffRow(ActionBase* special, FieldTile* mainTarget, SpecialUse& use);
    void DecideHeal(ActionHeal* heal, SpecialUse& use);
    // The mover's tile at 500 when its default action reaches an enemy in fewer than `reach` points (or in
    // exactly `reach` for a shooter, with shooterAtReach).
    void UseWhenEnemyInReach(std::int64_t reach, bool shooterAtReach, SpecialUse& use);
    void DecideFrozenSkin(ActionBuff* buff, SpecialUse& use);
    void DecideFreeze(ActionBase* special, SpecialUse& use);
    void DecideJinnSlash(ActionBase* special, SpecialUse& use);

    engine::Ref<CreatureStack> mover_;
    std::int32_t moverActionPoints_ = 0;
    GameData::CreatureAttributes moverAttributes_;
    StackRoster enemies_;
    engine::Ref<ActionBase> defaultAction_;
    bool wait_ = false;
    std::vector<PossibleTarget> possibleTargets_;
    std::vector<PossibleAction> possibleActions_;
    std::int32_t v_[6] = {};
    std::int32_t bestV_[6] = {};
    engine::Routine logic_;
    bool escaped_ = false;
    bool decideEscape_ = true;
    std::vector<FieldTile*> utilityList_;
};

}  // namespace Kestrava
