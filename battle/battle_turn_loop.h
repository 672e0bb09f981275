// BattleTurnLoop: the battle's round and turn loop and the carrying out of decisions. The loop plays the
// opening, then round after round: each side's new turn, the initiative line, each actor's effects passes
// and turn, and the decision loop, in which the side's decision state is asked (it writes the battle's one
// decision, BattleDecision) and the loop alone carries the decision out: selections, the hint mode, moves,
// waits, the defence, actions with the steps they queue (the action, the retaliation it provoked, the moves
// it forced), object activations, leaving the battle and the development kills. A winner is checked before
// every actor and every decision; the end of the battle goes through one hook, EndBattle.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "battle/battle_roster.h"
#include "battle/battle_state.h"
#include "battle/perimeter/range_perimeter.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class ActionBase;
class Activatable;
class AnimationSequence;
class BattlePlayer;
class BattleScene;
class CreatureStack;
class FieldTile;
class IBattleSceneActor;

class BattleTurnLoop {
public:
    explicit BattleTurnLoop(BattleScene& battle) : battle_(battle) {}

    // The decision makers: the player's input, the computer player (the battle's own unless one is set
    // before it starts), the walk of a stack and the hint mode.
    BattleStateBase* humanState = nullptr;
    BattleStateBase* computerState = nullptr;
    MoveStateBase* moveState = nullptr;
    BattleStateBase* helpState = nullptr;
    // Those not set by the scene's owner: the player's input, the computer player, the walk and the hint
    // mode.
    void InstallDecisionStates();
    // Each decision maker once.
    std::vector<BattleStateBase*> DecisionStates() const;

    // Authored: the wait's animation and the defence's spell.
    engine::Template waitAnimation;
    engine::Ref<ActionBase> defenseSpell;
    // The action selected for the acting stack, and that of the retaliation being played (else none).
    engine::Ref<ActionBase> currentAction;
    engine::Ref<ActionBase> retaliation;
    // Set once the opening pause is over: the field camera moves to the battle view.
    bool zoomIn = false;

    // The loop: the opening, then round after round until a side has no living stack.
    engine::Routine Logic();
    static std::int32_t CompareCreatureInitiative(IBattleSceneActor& a, IBattleSceneActor& b);
    void MakeInitiativeLine();
    void UpdateInitiativeLine();
    // Runs a decision state as a routine of the battle; with `newTurn` set, the state first hears of the new
    // actor and the flag is cleared.
    engine::WaitHandle ProcessState(BattleStateBase* state);
    engine::WaitHandle ProcessState(BattleStateBase* state, bool& newTurn);
    // Every living stack looks its default way.
    void RealignStacks();
    // The end of the battle: a side has won, or the player left it. The loop stops and the end runs once:
    // endRoutine when one is set, else the battle's own (Win, or Exit when the player left).
    void EndBattle(BattlePlayer* winner, bool left);
    std::function<engine::Routine(BattlePlayer* winner, bool left)> endRoutine;
    bool battleEnded() const { return battleEnded_; }

    // The outline of the selected action's reach: the person's choosing state shows it for its action
    // (ShowFor) and clears it when its run ends.
    RangePerimeter& rangeOutline() { return rangeOutline_; }

    // The action steps.
    engine::Routine ProcessDecision();
    // How many Skip answers in a row one stack's turn takes before the battle ends that turn itself.
    static constexpr std::int32_t MaxSkipsInARow = 10;
    // A Skip answer: the turn goes on later, unless the stack has answered Skip MaxSkipsInARow times in a row.
    void CountSkip();
    engine::Routine ActionCreatureAction();
    engine::Routine ActionRetaliate(CreatureStack* target);
    engine::Routine ActionMoveStack(CreatureStack* stack, FieldTile* target, bool useActionPoints);
    void AddMoveStackAction(CreatureStack* stack, FieldTile* target, bool useActionPoints);
    engine::Routine ActionDefenseStance(CreatureStack* stack, bool force);
    void AddDefenseStanceAction(CreatureStack* stack, bool force);
    // The activations of the objects on the stack's tile, one after another; none without an object there.
    engine::Routine CheckTileActions(CreatureStack* stack, AnimationSequence* sequence);
    engine::Routine ActivateFirstObject(Activatable* activatable, CreatureStack* stack, AnimationSequence* sequence);
    // Has the sequence wait for the activations on the stack's tile, run as a routine of the battle (a stack
    // that stops, is teleported or appears on a tile).
    void AnimateTileActions(CreatureStack* stack, AnimationSequence* sequence);
    // Every tile loses its accent and border.
    void ClearAccents();
    engine::Routine KillAll();
    engine::Routine Kill(CreatureStack* stack);

    // Lets the decision states go and forgets the outline (the battle's scene ends).
    void Clear();

private:
    // The loop's parts (battle_turn_loop.cpp).
    engine::Routine Round();
    engine::Routine ActorTurn();
    engine::Routine Turn();
    engine::Routine DecisionLoop();
    engine::Routine EffectsPass(CreatureStack* stack, bool beforeTurn);
    engine::Routine RunTurnScripts(bool start, CreatureStack* stack);
    // Ends the stack's turn: all its points spent, out of the line, finished.
    void EndTurn();
    void RemoveAndFinishActor();
    // The decision state of the side.
    BattleStateBase* DecisionStateFor(const BattlePlayer* player) const;

    // The decisions' parts (decisions.cpp).
    engine::Routine Move();
    engine::Routine WaitTurn();
    engine::Routine Defend();
    engine::Routine Action();
    engine::Routine Activate();
    engine::Routine RunActionQueue();
    void EndTurnBeforeAction();
    void SelectDefaultAction();
    // What a step that acts for another stack replaces, and puts back when it ends.
    struct KeptTurn {
        engine::Ref<CreatureStack> stack;
        engine::Ref<FieldTile> tile;
        engine::Ref<BattlePlayer> player;
        engine::Ref<ActionBase> action;
        ActorRef actor;
    };
    // Makes the stack the acting one, with its side and the target tile.
    KeptTurn MakeCurrent(CreatureStack* stack, FieldTile* target);
    void Restore(const KeptTurn& kept);

    BattleScene& battle_;
    std::deque<engine::Routine> actionQueue_;
    bool newTurn_ = false;
    bool logicEndTurn_ = false;
    bool logicEndBattle_ = false;
    bool battleEnded_ = false;
    bool noDecisionStateLogged_ = false;
    // The stack whose decisions answered Skip last, and how many times in a row.
    engine::Ref<CreatureStack> skippingStack_;
    std::int32_t skipsInARow_ = 0;
    RangePerimeter rangeOutline_;
};

}  // namespace Kestrava
