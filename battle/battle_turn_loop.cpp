// BattleTurnLoop: the opening, the rounds with the players' turns and the initiative line, each actor's
// effects passes and turn, and the decision loop in which a decision state is asked and its decision carried
// out, with a winner check before every actor and every decision; the decision states it installs.
#include "battle/battle_turn_loop.h"

#include <algorithm>
#include <string>

#include "battle/ai/ai_logic_state.h"
#include "battle/battle_hand_over.h"
#include "battle/battle_hud_presenter.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/components/script_runner.h"
#include "battle/hud/action_button.h"
#include "battle/hud/help_state.h"
#include "battle/hud/rage_button.h"
#include "battle/input/move_to_tile_state.h"
#include "battle/input/waiting_for_player_action_state.h"
#include "battle/log/battle_log.h"
#include "battle/scene_scripts.h"
#include "engine/core/log.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/effects/effect_rules.h"

namespace Kestrava {
namespace {

using GameData::CreatureAttributes;

// The pauses of the opening: before the camera moves to the battle view, and after.
constexpr float OpeningPause = 0.5f;

// Reads the effective attributes on each call, so the answer can change in the middle of a turn.
// The stack must not be null.
bool SkipsTurn(CreatureStack* stack) { return stack->GetEffectiveAttributes().IsSet(CreatureAttributes::SkipTurn); }

// Null comes back for a null actor, for an actor type outside the two cases and for a failed cast.
// ActorTurn takes null to mean that the entry has no turn to play and drops it from the line.
CreatureStack* StackOf(IBattleSceneActor* actor) {
    if (!actor) return nullptr;
    switch (actor->actorType()) {
        case BattleSceneActorType::Creature: return dynamic_cast<CreatureStack*>(actor);
        case BattleSceneActorType::InstantCreature: return static_cast<InstantCreatureActor*>(actor)->stack();
    }
    return nullptr;
}

}  // namespace

// The namespace in the call is needed: without it the name would find this method itself, and the
// call would recurse without end.
std::int32_t BattleTurnLoop::CompareCreatureInitiative(IBattleSceneActor& a, IBattleSceneActor& b) {
    return Kestrava::CompareCreatureInitiative(a, b);
}

// The line is made from pointers to the armies, so `stacks` is filled completely before any
// address is taken; another push_back could move the vectors and leave the pointers dangling. The
// vectors are locals, so those addresses hold only until this method returns.
void BattleTurnLoop::MakeInitiativeLine() {
    std::vector<std::vector<CreatureStack*>> stacks;
    for (const auto& player : battle_.roster().players)
        if (BattlePlayer* p = player.get()) stacks.push_back(p->totalArmy());
    std::vector<const std::vector<CreatureStack*>*> armies;
    for (const auto& army : stacks) armies.push_back(&army);
    battle_.roster().initiativeLine.Make(armies);
}

void BattleTurnLoop::UpdateInitiativeLine() { battle_.roster().initiativeLine.Update(); }

// A null state gives an empty handle and starts nothing. The scene is set before Logic() is
// called, so the state's routine can rely on it from its first line.
engine::WaitHandle BattleTurnLoop::ProcessState(BattleStateBase* state) {
    if (!state) return {};
    state->scene = &battle_;
    return battle_.StartRoutine(state->Logic());
}

// With a null state the flag stays set, so the next state that is run still hears of the new
// actor. NewCreature comes before the scene is set for this run, so an override can't count on
// `scene` being current.
engine::WaitHandle BattleTurnLoop::ProcessState(BattleStateBase* state, bool& newTurn) {
    if (state && newTurn) {
        state->NewCreature();
        newTurn = false;
    }
    return ProcessState(state);
}

// Walks a list taken up front, from its last stack to its first.
void BattleTurnLoop::RealignStacks() {
    const std::vector<CreatureStack*> living = battle_.roster().LivingStacks();
    for (auto it = living.rbegin(); it != living.rend(); ++it)
        if (Creature* c = (*it)->creature()) c->LookDefault();
}

// The first call settles the winner and whether the battle was left; later ones return at once.
// The flag is raised before the states are told, so a state that calls back into EndBattle from
// OnBattleEnd changes nothing.
void BattleTurnLoop::EndBattle(BattlePlayer* winner, bool left) {
    if (battleEnded_) return;
    battleEnded_ = true;
    for (BattleStateBase* state : DecisionStates()) state->OnBattleEnd();
    // A lesson whose battle was won or lost before its last step is done all the same; one that was left is not.
    if (IBattleTutorial* tutorial = battle_.tutorials().tutorial; tutorial && !left) tutorial->OnBattleDecided();
    engine::Log::Info(
        std::string("battle: over in round ") + std::to_string(battle_.currentRound()) + ", " +
        (left ? "the player left" : (winner && winner == battle_.userPlayer() ? "the player won" : "the player lost")));
    // A set endRoutine replaces the battle's own end entirely: if it hands back no valid routine,
    // neither Win nor Exit runs. The end is started as a separate routine and not waited for here,
    // so the turn loop can run out on its own battleEnded_ checks.
    if (endRoutine) {
        if (engine::Routine end = endRoutine(winner, left); end.valid())
            battle_.StartRoutine(std::move(end), "EndBattle");
    } else if (left) {
        battle_.outcome().Exit();
    } else {
        battle_.StartRoutine(battle_.outcome().Win(winner), "Win");
    }
}

// The order matters: autoplay gives even a human side to the computer, then a two-player battle
// gives both sides to the human state. A null player in a one-player battle falls to the computer.
// The result is null when the chosen slot is empty, which DecisionLoop handles.
BattleStateBase* BattleTurnLoop::DecisionStateFor(const BattlePlayer* player) const {
    if (BattleHandOver::autoplay()) return computerState;
    if (battle_.roster().twoPlayer || (player && player->playerSide() == PlayerSide::Player)) return humanState;
    return computerState;
}

engine::Routine BattleTurnLoop::Logic() {
    battle_.roster().actionNumber = 0;
    co_yield engine::WaitSeconds{OpeningPause};
    // Raised between the two pauses, so the camera has the second one to move before the
    // indication and the tutorial's first phase.
    zoomIn = true;
    co_yield engine::WaitSeconds{OpeningPause};
    battle_.feedback().ShowIndication();
    co_yield battle_.tutorials().Phase(BattleTutorialPhase::BattleStart);
    if (RageButton* rage = battle_.hud().rageButton.get()) {
        BattlePlayer* user = battle_.userPlayer();
        if (user && user->hasSpecialButton()) {
            user->RefreshSpecialButton();
            rage->Show();
        } else {
            rage->Hide();
        }
    }
    battle_.hud().ShowGamepadIconByMode();
    while (!battleEnded_) co_yield Round();
}

// The round number goes up first, so the log line, the sides' new turns and the effects passes all
// see the new round.
engine::Routine BattleTurnLoop::Round() {
    ++battle_.roster().currentRound;
    engine::Log::Info("battle: round " + std::to_string(battle_.roster().currentRound) + " begins");
    // A copy: a side's turn may change the list of sides.
    const std::vector<engine::Ref<BattlePlayer>> sides = battle_.roster().players;
    // The sides start one after another, each routine being waited for before the next side
    // begins. An invalid routine costs no wait.
    for (const auto& player : sides)
        if (BattlePlayer* p = player.get())
            if (engine::Routine turn = p->StartNewTurn(); turn.valid()) co_yield std::move(turn);
    // The living stacks are asked for only after the sides' turns, and start their own new turn
    // before the initiative line is made from the armies.
    for (CreatureStack* stack : battle_.roster().LivingStacks()) stack->NewTurn();
    MakeInitiativeLine();
    if (battle_.roster().initiativeLine.empty()) {
        // Nobody is left to act (both sides lost their last stacks): the battle is decided now.
        EndBattle(battle_.outcome().CheckWinConditions(), false);
        co_return;
    }
    co_yield battle_.tutorials().Phase(BattleTutorialPhase::RoundStart);
    // The line is updated before each actor, so what the last turn changed counts for who comes
    // next. An empty line here only ends the round, while an empty one at the start of the round
    // ends the battle.
    while (!battleEnded_) {
        UpdateInitiativeLine();
        if (battle_.roster().initiativeLine.empty()) break;
        co_yield ActorTurn();
    }
    if (battleEnded_) co_return;
    co_yield battle_.tutorials().Phase(BattleTutorialPhase::RoundEnd);
}

// Plays one entry at the front of the line. Leaving early after EndBattle keeps the actor in the
// line, which does no harm because Round stops on battleEnded_.
engine::Routine BattleTurnLoop::ActorTurn() {
    newTurn_ = true;
    IBattleSceneActor* actor = battle_.roster().initiativeLine.front();
    battle_.roster().currentActor = actor;
    CreatureStack* stack = actor && !actor->expired() ? StackOf(actor) : nullptr;
    if (!stack) {
        // The entry is removed without FinishTurn, since an expired actor must not be called.
        battle_.roster().initiativeLine.Remove(actor);
        co_return;
    }
    battle_.roster().currentStack = stack;
    battle_.roster().currentPlayer = dynamic_cast<BattlePlayer*>(stack->player());
    if (battle_.roster().twoPlayer) battle_.hud().ShowGamepadIconByMode();
    if (BattlePlayer* won = battle_.outcome().CheckWinConditions()) {
        EndBattle(won, false);
        co_return;
    }
    actor->StartTurn();
    // The effects and the turn run over many frames, in which the stack may go away. `held` then
    // tests false, so it is checked before the raw pointer is used again.
    const engine::Ref<CreatureStack> held = stack;
    const bool isStack = actor->actorType() == BattleSceneActorType::Creature;
    if (isStack) {
        if (stack->hasEffects()) {
            co_yield EffectsPass(stack, true);
            // The effects killed the stack before it could act, so its turn is finished here and
            // Turn() is not reached. The next winner check comes with the next actor or round.
            if (!held || stack->isDead) {
                actor->FinishTurn();
                battle_.roster().initiativeLine.Remove(actor);
                co_return;
            }
            if (BattlePlayer* won = battle_.outcome().CheckWinConditions()) {
                EndBattle(won, false);
                co_return;
            }
        }
        // A stack marked as waiting keeps the turn state it has instead of being initialized
        // again.
        if (!stack->isWaiting) stack->InitializeTurn();
    }
    co_yield Turn();
    if (battleEnded_ || logicEndBattle_) co_return;
    co_yield battle_.tutorials().Phase(BattleTutorialPhase::TurnEnd);
    // The closing pass needs hasFinishedTurn, so a stack that leaves its turn without finishing it
    // gets no pass yet. Instant creatures get neither pass.
    if (isStack && held && stack->hasFinishedTurn && stack->hasEffects()) co_yield EffectsPass(stack, false);
}

// The current actor may be gone by now, so it is tested before FinishTurn; the line is asked to
// remove it either way.
void BattleTurnLoop::RemoveAndFinishActor() {
    IBattleSceneActor* actor = battle_.roster().currentActor.get();
    battle_.roster().initiativeLine.Remove(actor);
    if (actor) actor->FinishTurn();
}

// Spending the full effective speed leaves no movement: with speed 5, the points spent become 5
// and DecisionLoop would work out a range of 0.
void BattleTurnLoop::EndTurn() {
    if (CreatureStack* stack = battle_.roster().currentStack.get())
        stack->actionPointsSpent = stack->GetEffectiveAttributes().effectiveSpeed();
    RemoveAndFinishActor();
}

void BattleTurnLoop::SelectDefaultAction() {
    if (ActionButton* special = battle_.hud().specialButton.get()) special->SetSelected(false);
    if (RageButton* rage = battle_.hud().rageButton.get()) rage->Unselect();
    CreatureStack* stack = battle_.roster().currentStack.get();
    Creature* c = stack ? stack->creature() : nullptr;
    currentAction = c ? static_cast<ActionBase*>(c->GetDefaultAction()) : nullptr;
}

// An effect that skips the turn is tested first, so the tutorial gets no TurnStart for such a
// stack. The start scripts run after the default action is selected and the buttons are reset,
// just before the first decision.
engine::Routine BattleTurnLoop::Turn() {
    CreatureStack* stack = battle_.roster().currentStack.get();
    if (SkipsTurn(stack)) {
        EndTurn();
        co_return;
    }
    // Cleared before the phase is reported, because the tutorial raises it during Phase and a
    // value left from an earlier phase would skip this turn.
    battle_.tutorials().skipPhase = false;
    co_yield battle_.tutorials().Phase(BattleTutorialPhase::TurnStart);
    if (battle_.tutorials().skipPhase) {
        EndTurn();
        co_return;
    }
    RealignStacks();
    const std::vector<CreatureStack*> living = battle_.roster().LivingStacks();
    for (auto it = living.rbegin(); it != living.rend(); ++it) (*it)->NextCreatureTurn(stack);
    SelectDefaultAction();
    Creature* creature = stack->creature();
    if (creature) creature->SetIdle();
    // The button carries the first special action only; a creature without one gives it a null
    // action.
    if (ActionButton* special = battle_.hud().specialButton.get()) {
        special->SetAction(creature && !creature->specialActions.empty() ? creature->specialActions.front().get()
                                                                         : nullptr);
        special->SetSelected(false);
    }
    if (RageButton* rage = battle_.hud().rageButton.get()) rage->Unselect();
    co_yield RunTurnScripts(true, stack);
    co_yield DecisionLoop();
    if (logicEndBattle_ || battleEnded_) co_return;
    co_yield RunTurnScripts(false, stack);
}

// Each pass is one decision and its execution. The loop ends when the battle is over, the stack is
// dead or gone, the decision ended the turn, or an effect now makes the stack skip.
engine::Routine BattleTurnLoop::DecisionLoop() {
    const engine::Ref<CreatureStack> held = battle_.roster().currentStack;
    for (;;) {
        // Ended from outside the loop (left through the settings): nothing more is decided.
        if (battleEnded_) co_return;
        if (BattlePlayer* won = battle_.outcome().CheckWinConditions()) {
            EndBattle(won, false);
            co_return;
        }
        CreatureStack* stack = held.get();
        if (!stack || stack->isDead) co_return;
        // Read again on each pass, so a stack that changed sides during its last action is decided
        // for by its new owner.
        battle_.roster().currentPlayer = dynamic_cast<BattlePlayer*>(stack->player());
        battle_.hud().SwitchDuelGamepad(battle_.roster().currentPlayer.get());
        ++battle_.roster().actionNumber;
        const std::int32_t speed = stack->GetEffectiveAttributes().effectiveSpeed();
        // The range is what is left of the speed: speed 6 with 4 spent gives 2. If an effect cuts
        // the speed to 3 after 4 were spent, the result of -1 is raised to 0.
        battle_.search().CalculateActionMap(std::max(0, speed - stack->actionPointsSpent));
        if (Creature* c = stack->creature()) {
            if (CreatureAction* action = c->GetDefaultAction()) action->UpdateState();
            for (const auto& special : c->specialActions)
                if (CreatureAction* action = special.get()) action->UpdateState();
        }
        if (engine::WaitHandle buttons = battle_.hud().EnableBottomButtons(); !buttons.finished()) co_yield buttons;
        // Reset so that a state that ends without choosing, or a skipped phase, can't repeat the
        // previous decision. When the tutorial skips the phase, ProcessDecision still runs, on
        // None or on whatever was chosen meanwhile.
        battle_.decision().Choose(BattleScenePlayerAction::None);
        battle_.tutorials().skipPhase = false;
        co_yield battle_.tutorials().Phase(BattleTutorialPhase::Decide);
        if (!battle_.tutorials().skipPhase) {
            BattleStateBase* state = DecisionStateFor(battle_.roster().currentPlayer.get());
            if (!state) {
                // Nobody can decide for this side: the stack defends a frame later, so the battle goes on
                // at the pace of the frames.
                if (!noDecisionStateLogged_)
                    engine::Log::Error("battle: a side has no decision state; its stacks defend");
                noDecisionStateLogged_ = true;
                co_yield engine::NextFrame{};
                battle_.decision().Choose(BattleScenePlayerAction::Defend);
            } else {
                co_yield ProcessState(state, newTurn_);
            }
        }
        co_yield battle_.tutorials().Phase(BattleTutorialPhase::ActionStart);
        // Both flags are cleared just before the decision is carried out and read right after it,
        // so they speak of this decision alone.
        logicEndTurn_ = false;
        logicEndBattle_ = false;
        const BattleLog::Before logged = BattleLog::Take(battle_);
        co_yield ProcessDecision();
        BattleLog::Write(battle_, logged);
        if (logicEndBattle_) co_return;
        co_yield battle_.tutorials().Phase(BattleTutorialPhase::ActionEnd);
        if (logicEndTurn_) co_return;
        // The action itself may have put a turn-skipping effect on the stack, in which case its
        // remaining points are forfeited.
        if (held && SkipsTurn(held.get())) {
            EndTurn();
            co_return;
        }
    }
}

// The scripts' routines are waited for one at a time, so a later script starts after the earlier
// one is done.
engine::Routine BattleTurnLoop::RunTurnScripts(bool start, CreatureStack* stack) {
    BattleScriptRunner2<CreatureStack*> runner(
        battle_.roster().scripts,
        [start](BattleSceneScriptBase* script, CreatureStack* s) {
            return start ? script->OnStartTurn(s) : script->OnEndTurn(s);
        },
        stack);
    while (runner.MoveNext()) co_yield runner.TakeCurrent();
}

engine::Routine BattleTurnLoop::EffectsPass(CreatureStack* stack, bool beforeTurn) {
    // Never read, but its lifetime matters: it lives in the coroutine until the pass has finished
    // playing.
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    if (engine::Routine pass = EffectRules::TickEffects(stack, beforeTurn, battle_.roster().currentRound); pass.valid())
        co_yield std::move(pass);
}

// Fills empty slots only, so a state set beforehand stays. The defaults are shared instances that
// outlive the battle, which is why EndBattle tells them to let go of it.
void BattleTurnLoop::InstallDecisionStates() {
    WaitingForPlayerActionState& player = WaitingForPlayerActionState::instance();
    if (!humanState) humanState = &player;
    if (!computerState) computerState = &AILogicState::instance();
    if (!moveState) moveState = &MoveToTileState::instance();
    if (!helpState) {
        helpState = &HelpState::instance();
        HelpState::instance().input = &player;
    }
}

// Empty slots are left out and a state in two slots is listed once, so EndBattle notifies it once.
// With one state as both human and computer, four filled slots give three entries.
std::vector<BattleStateBase*> BattleTurnLoop::DecisionStates() const {
    std::vector<BattleStateBase*> states;
    for (BattleStateBase* state : {humanState, computerState, static_cast<BattleStateBase*>(moveState), helpState})
        if (state && std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
    return states;
}

void BattleTurnLoop::Clear() { rangeOutline_.Clear(); }

}  // namespace Kestrava
