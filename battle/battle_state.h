// What a decision maker of the battle is: the player's input, the computer player, the walk of a stack and
// the hint mode are all decision states. The battle runs one when it needs a decision; the state writes the
// decision (BattleDecision: what to do and the tile it is aimed at; it may select the current action) and
// ends, and the battle alone carries it out. The decisions, and the phases the battle reports to a running
// tutorial, are numbered for every decision maker alike.
#pragma once

#include <cstdint>

#include "engine/core/routine.h"

namespace Kestrava {

class BattleScene;

enum class BattleScenePlayerAction : std::int32_t {
    None = 0,
    Exit = 1,
    Move = 2,
    Wait = 3,
    Defend = 4,
    Action = 5,
    SelectSpecialAction = 6,
    SelectDefaultAction = 7,
    SelectSpell = 8,
    Activate = 9,
    HintMode = 10,
    Skip = 11,
    // Development only: no decision state issues them.
    KillAll = 12,
    Kill = 13,
};

enum class BattleTutorialPhase : std::int32_t {
    None = 0,
    BattleStart = 1,
    RoundStart = 2,
    TurnStart = 3,
    Decide = 4,
    SelectStart = 5,
    SpecialPopupStart = 6,
    SpecialPopupEnd = 7,
    SelectEnd = 8,
    ActionStart = 9,
    ActionEnd = 10,
    TurnEnd = 11,
    RoundEnd = 12,
    BattleEnd = 13,
};

class BattleStateBase {
public:
    virtual ~BattleStateBase() = default;

    // Called once when a new actor's first decision is asked of this state.
    virtual void NewCreature() {}
    // Kept for states that want them; the battle never calls them.
    virtual void Enter() {}
    virtual void Leave() {}
    // The routine that comes to a decision; the base's ends at once.
    virtual engine::Routine Logic() { return {}; }
    // The battle that runs the state starts, and is over (decided, left or gone): a state that keeps
    // anything of a battle between its runs lets go of it here, so nothing reaches into the next battle.
    virtual void OnBattleStart(BattleScene& /*battle*/) {}
    virtual void OnBattleEnd() {}

    // The battle that runs the state, set each time it is run.
    BattleScene* scene = nullptr;
};

// The walk of a stack to the battle's target tile; `useActionPoints` decides whether the steps spend the
// stack's points.
class MoveStateBase : public BattleStateBase {
public:
    bool useActionPoints = true;
};

// What the battle asks of a running tutorial: each phase is reported, and the battle waits, asking again
// every frame, while the tutorial answers true. A tutorial may skip the current phase with skipPhase.
class IBattleTutorial {
public:
    virtual ~IBattleTutorial() = default;
    virtual bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase) = 0;
    // The battle was won or lost (not left) before the tutorial ran to its end: a lesson counts as done.
    virtual void OnBattleDecided() {}
};

}  // namespace Kestrava
