// The battle's round and turn loop: the opening, the rounds with the players' turns and the initiative
// line, each actor's effects passes and turn, and the decision loop in which a decision state is asked
// and its decision carried out, with a winner check before every actor and every decision.
#include <algorithm>
#include <string>

#include "battle/battle_scene.h"
#include "battle/components/script_runner.h"
#include "battle/hud/action_button.h"
#include "battle/hud/rage_button.h"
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

bool SkipsTurn(CreatureStack* stack) { return stack->GetEffectiveAttributes().IsSet(CreatureAttributes::SkipTurn); }

// A Creature actor is the stack itself, while an InstantCreature actor only refers to one. For any
// other actor the result is null, which ActorTurn takes as a reason to drop it from the line.
CreatureStack* StackOf(IBattleSceneActor* actor) {
    if (!actor) return nullptr;
    switch (actor->actorType()) {
        case BattleSceneActorType::Creature: return dynamic_cast<CreatureStack*>(actor);
        case BattleSceneActorType::InstantCreature: return static_cast<InstantCreatureActor*>(actor)->stack();
    }
    return nullptr;
}

}  // namespace

std::int32_t BattleScene::CompareCreatureInitiative(IBattleSceneActor& a, IBattleSceneActor& b) {
    // The qualification selects the free function. Without it the name would find this member and
    // the call would recurse.
    return Kestrava::CompareCreatureInitiative(a, b);
}

void BattleScene::MakeInitiativeLine() {
    std::vector<std::vector<CreatureStack*>> stacks;
    for (const auto& player : players_)
        if (BattlePlayer* p = player.get()) stacks.push_back(p->totalArmy());
    std::vector<const std::vector<CreatureStack*>*> armies;
    // The addresses are taken in a second loop, once the outer vector has stopped growing; a
    // push_back could move the lists and leave earlier pointers dangling.
    for (const auto& army : stacks) armies.push_back(&army);
    initiativeLine_.Make(armies);
}

void BattleScene::UpdateInitiativeLine() { initiativeLine_.Update(); }

// A null state gives an empty handle. Otherwise the state is given its scene before its routine
// starts.
engine::WaitHandle BattleScene::ProcessState(BattleStateBase* state) {
    if (!state) return {};
    state->scene = this;
    return StartRoutine(state->Logic());
}

// NewCreature is called for the first decision of an actor's turn only: ActorTurn raises the flag
// and this call clears it. A null state leaves the flag raised.
engine::WaitHandle BattleScene::ProcessState(BattleStateBase* state, bool& newTurn) {
    if (state && newTurn) {
        state->NewCreature();
        newTurn = false;
    }
    return ProcessState(state);
}

std::vector<CreatureStack*> BattleScene::LivingStacks() const {
    std::vector<CreatureStack*> out;
    for (const auto& player : players_)
        if (const BattlePlayer* p = player.get())
            for (CreatureStack* stack : p->aliveArmy())
                if (!stack->isDead) out.push_back(stack);
    return out;
}

void BattleScene::RealignStacks() {
    const std::vector<CreatureStack*> living = LivingStacks();
    for (auto it = living.rbegin(); it != living.rend(); ++it)
        if (Creature* c = (*it)->creature()) c->LookDefault();
}

// Can be called from several places in the loop and from outside it. battleEnded_ is raised before
// anything else, so a second call, even one made from within OnBattleEnd, returns at once.
void BattleScene::EndBattle(BattlePlayer* winner, bool left) {
    if (battleEnded_) return;
    battleEnded_ = true;
    for (BattleStateBase* state : DecisionStates()) state->OnBattleEnd();
    // A lesson whose battle was won or lost before its last step is done all the same; one that was left is not.
    if (tutorial && !left) tutorial->OnBattleDecided();
    engine::Log::Info(std::string("battle: over in round ") + std::to_string(currentRound()) + ", " +
                      (left ? "the player left" : (winner && winner == userPlayer() ? "the player won" : "the player lost")));
    // A set endRoutine replaces both Exit and Win, even when it returns no valid routine; in that
    // case nothing is started here.
    if (endRoutine) {
        if (engine::Routine end = endRoutine(winner, left); end.valid()) StartRoutine(std::move(end), "EndBattle");
    } else if (left) {
        Exit();
    } else {
        StartRoutine(Win(winner), "Win");
    }
}

// Autoplay is tested first, so it gives even the user's side to the computer. In a two-player
// battle both sides get the human state. The result may be null, and DecisionLoop handles that
// case.
BattleStateBase* BattleScene::DecisionStateFor(const BattlePlayer* player) const {
    if (autoplay) return computerState;
    if (twoPlayer || (player && player->playerSide() == PlayerSide::Player)) return humanState;
    return computerState;
}

// Asks the tutorial once a frame until it lets the phase pass. The pointer is tested on every turn
// of the loop because the tutorial may go away during the wait.
engine::Routine BattleScene::Phase(BattleTutorialPhase phase) {
    if (!tutorial) co_return;
    while (tutorial && tutorial->ProcessPhase(*this, phase)) co_yield engine::NextFrame{};
}

engine::Routine BattleScene::Logic() {
    actionNumber_ = 0;
    co_yield engine::WaitSeconds{OpeningPause};
    // The camera flag is raised between the two pauses, so the indication appears one second after
    // the routine starts.
    zoomIn = true;
    co_yield engine::WaitSeconds{OpeningPause};
    ShowIndication();
    co_yield Phase(BattleTutorialPhase::BattleStart);
    if (RageButton* rage = rageButton.get()) {
        BattlePlayer* user = userPlayer();
        if (user && user->hasSpecialButton()) {
            user->RefreshSpecialButton();
            rage->Show();
        } else {
            rage->Hide();
        }
    }
    ShowGamepadIconByMode();
    while (!battleEnded_) co_yield Round();
}

// Plays one round: the sides start their turns, the living stacks are told of the new turn, and
// then the initiative line is built and worked off. The living are gathered after the sides'
// turns, so stacks lost or gained there are accounted for.
engine::Routine BattleScene::Round() {
    ++currentRound_;
    engine::Log::Info("battle: round " + std::to_string(currentRound_) + " begins");
    // A copy: a side's turn may change the list of sides.
    const std::vector<engine::Ref<BattlePlayer>> sides = players_;
    for (const auto& player : sides)
        if (BattlePlayer* p = player.get())
            if (engine::Routine turn = p->StartNewTurn(); turn.valid()) co_yield std::move(turn);
    for (CreatureStack* stack : LivingStacks()) stack->NewTurn();
    MakeInitiativeLine();
    if (initiativeLine_.empty()) {
        // Nobody is left to act (both sides lost their last stacks): the battle is decided now.
        EndBattle(CheckWinConditions(), false);
        co_return;
    }
    co_yield Phase(BattleTutorialPhase::RoundStart);
    // The line is brought up to date before each actor, so a change made by the previous one
    // counts at once. The round lasts until the line is empty or the battle has ended.
    while (!battleEnded_) {
        UpdateInitiativeLine();
        if (initiativeLine_.empty()) break;
        co_yield ActorTurn();
    }
    if (battleEnded_) co_return;
    co_yield Phase(BattleTutorialPhase::RoundEnd);
}

// Takes the actor at the front of the line through its effects, its turn and its closing effects.
// Whenever the battle is decided on the way, the routine returns at once and leaves the rest out.
engine::Routine BattleScene::ActorTurn() {
    newTurn_ = true;
    IBattleSceneActor* actor = initiativeLine_.front();
    currentActor = actor;
    // An expired actor, or one without a stack, is taken off the line without StartTurn, and Round
    // moves on to the next.
    CreatureStack* stack = actor && !actor->expired() ? StackOf(actor) : nullptr;
    if (!stack) {
        initiativeLine_.Remove(actor);
        co_return;
    }
    currentStack = stack;
    currentPlayer_ = dynamic_cast<BattlePlayer*>(stack->player());
    if (twoPlayer) ShowGamepadIconByMode();
    // Checked before StartTurn, so no actor begins a turn in a battle that is already decided.
    if (BattlePlayer* won = CheckWinConditions()) {
        EndBattle(won, false);
        co_return;
    }
    actor->StartTurn();
    const engine::Ref<CreatureStack> held = stack;
    const bool isStack = actor->actorType() == BattleSceneActorType::Creature;
    // An InstantCreature actor gets neither effects pass and no InitializeTurn; it goes straight
    // to Turn.
    if (isStack) {
        if (stack->hasEffects()) {
            co_yield EffectsPass(stack, true);
            if (!held || stack->isDead) {
                actor->FinishTurn();
                initiativeLine_.Remove(actor);
                co_return;
            }
            if (BattlePlayer* won = CheckWinConditions()) {
                EndBattle(won, false);
                co_return;
            }
        }
        // A waiting stack is not set up a second time, so it resumes with the values it already
        // has.
        if (!stack->isWaiting) stack->InitializeTurn();
    }
    co_yield Turn();
    if (battleEnded_ || logicEndBattle_) co_return;
    co_yield Phase(BattleTutorialPhase::TurnEnd);
    // The stack may have been destroyed during its turn, so the handle is tested before the
    // pointer is followed. While hasFinishedTurn is false, the closing pass is left out.
    if (isStack && held && stack->hasFinishedTurn && stack->hasEffects()) co_yield EffectsPass(stack, false);
}

void BattleScene::RemoveAndFinishActor() {
    IBattleSceneActor* actor = currentActor;
    initiativeLine_.Remove(actor);
    if (actor) actor->FinishTurn();
}

// Marks the whole speed as spent: with a speed of 5, actionPointsSpent becomes 5 and nothing is
// left to move with. The actor is then taken off the line and finished.
void BattleScene::EndTurn() {
    if (CreatureStack* stack = currentStack.get()) stack->actionPointsSpent = stack->GetEffectiveAttributes().effectiveSpeed();
    RemoveAndFinishActor();
}

// Both buttons are released so that neither shows a choice that currentAction no longer holds.
// Without a stack or creature the action is null.
void BattleScene::SelectDefaultAction() {
    if (ActionButton* special = specialButton.get()) special->SetSelected(false);
    if (RageButton* rage = rageButton.get()) rage->Unselect();
    CreatureStack* stack = currentStack.get();
    Creature* c = stack ? stack->creature() : nullptr;
    currentAction = c ? static_cast<ActionBase*>(c->GetDefaultAction()) : nullptr;
}

// Works on currentStack, which ActorTurn has set. A stack that skips its turn ends it before the
// tutorial phase and the turn scripts, so neither sees it.
engine::Routine BattleScene::Turn() {
    CreatureStack* stack = currentStack.get();
    if (SkipsTurn(stack)) {
        EndTurn();
        co_return;
    }
    // Cleared before the phase, since a true left from earlier would end this turn unasked.
    skipPhase = false;
    co_yield Phase(BattleTutorialPhase::TurnStart);
    if (skipPhase) {
        EndTurn();
        co_return;
    }
    RealignStacks();
    const std::vector<CreatureStack*> living = LivingStacks();
    for (auto it = living.rbegin(); it != living.rend(); ++it) (*it)->NextCreatureTurn(stack);
    SelectDefaultAction();
    Creature* creature = stack->creature();
    if (creature) creature->SetIdle();
    if (ActionButton* special = specialButton.get()) {
        // The button offers the first special action, or none when the creature has no special
        // action.
        special->SetAction(creature && !creature->specialActions.empty() ? creature->specialActions.front().get() : nullptr);
        special->SetSelected(false);
    }
    if (RageButton* rage = rageButton.get()) rage->Unselect();
    co_yield RunTurnScripts(true, stack);
    co_yield DecisionLoop();
    // The end-of-turn scripts are left out once the battle is over.
    if (logicEndBattle_ || battleEnded_) co_return;
    co_yield RunTurnScripts(false, stack);
}

// Each pass is one decision, and a stack can make several in a turn. The loop ends when the turn
// or the battle ends, when the stack is gone or dead, or when it has come to skip its turn.
engine::Routine BattleScene::DecisionLoop() {
    const engine::Ref<CreatureStack> held = currentStack;
    for (;;) {
        // Ended from outside the loop (left through the settings): nothing more is decided.
        if (battleEnded_) co_return;
        if (BattlePlayer* won = CheckWinConditions()) {
            EndBattle(won, false);
            co_return;
        }
        CreatureStack* stack = held.get();
        if (!stack || stack->isDead) co_return;
        // Read again for each decision, so a stack whose player has changed is decided by the new
        // side.
        currentPlayer_ = dynamic_cast<BattlePlayer*>(stack->player());
        SwitchDuelGamepad(currentPlayer_.get());
        ++actionNumber_;
        const std::int32_t speed = stack->GetEffectiveAttributes().effectiveSpeed();
        // A speed of 6 with 4 points spent leaves 2. If the speed has dropped to 3 after 4 were
        // spent, the difference is -1 and the map is made for 0.
        CalculateActionMap(std::max(0, speed - stack->actionPointsSpent));
        if (Creature* c = stack->creature()) {
            if (CreatureAction* action = c->GetDefaultAction()) action->UpdateState();
            for (const auto& special : c->specialActions)
                if (CreatureAction* action = special.get()) action->UpdateState();
        }
        if (engine::WaitHandle buttons = EnableBottomButtons(); !buttons.finished()) co_yield buttons;
        // Cleared so that the previous decision is not carried out again. If the Decide phase sets
        // skipPhase, no state is asked, and ProcessDecision works with what that phase chose, or
        // with None.
        playerAction = BattleScenePlayerAction::None;
        skipPhase = false;
        co_yield Phase(BattleTutorialPhase::Decide);
        if (!skipPhase) {
            BattleStateBase* state = DecisionStateFor(currentPlayer_.get());
            if (!state) {
                // Nobody can decide for this side: the stack defends a frame later, so the battle goes on
                // at the pace of the frames.
                if (!noDecisionStateLogged_)
                    engine::Log::Error("battle: a side has no decision state; its stacks defend");
                // Keeps the error to a single message, however many decisions follow.
                noDecisionStateLogged_ = true;
                co_yield engine::NextFrame{};
                playerAction = BattleScenePlayerAction::Defend;
            } else {
                co_yield ProcessState(state, newTurn_);
            }
        }
        co_yield Phase(BattleTutorialPhase::ActionStart);
        // Both flags are cleared right before the decision is carried out, so what is read after
        // it belongs to this decision. logicEndBattle_ is read again by Turn and ActorTurn on the
        // way out.
        logicEndTurn_ = false;
        logicEndBattle_ = false;
        // The state is taken before the decision and handed to Write afterwards. Write comes
        // before the end checks, so a decision that ends the battle is logged too.
        const BattleLog::Before logged = BattleLog::Take(*this);
        co_yield ProcessDecision();
        BattleLog::Write(*this, logged);
        if (logicEndBattle_) co_return;
        co_yield Phase(BattleTutorialPhase::ActionEnd);
        if (logicEndTurn_) co_return;
        // The decision itself may have left the stack skipping its turn; it is then ended here
        // without another decision.
        if (held && SkipsTurn(held.get())) {
            EndTurn();
            co_return;
        }
    }
}

// Serves both hooks, with start choosing between OnStartTurn and OnEndTurn. The scripts' routines
// are waited for one after another.
engine::Routine BattleScene::RunTurnScripts(bool start, CreatureStack* stack) {
    ScriptRunner2<CreatureStack*> runner(
        scripts_,
        [start](BattleSceneScriptBase* script, CreatureStack* s) { return start ? script->OnStartTurn(s) : script->OnEndTurn(s); },
        stack);
    while (runner.MoveNext()) co_yield runner.TakeCurrent();
}

engine::Routine BattleScene::EffectsPass(CreatureStack* stack, bool beforeTurn) {
    // Lives in the routine's frame, so it covers the whole pass and is released even if the
    // routine is ended midway.
    const PlayedStep step(*this);
    if (engine::Routine pass = EffectRules::TickEffects(stack, beforeTurn, currentRound_); pass.valid())
        co_yield std::move(pass);
}

}  // namespace Kestrava
