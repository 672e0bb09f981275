// BattleTurnLoop's decisions: the loop carries out what its decision states decide: selections, the hint
// mode, moves, waits, the defence, actions with the steps they queue (the action, the retaliation it
// provoked, the moves it forced), object activations, leaving the battle and the development kills.
#include "battle/battle_turn_loop.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/battle_hud_presenter.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "battle/log/battle_log.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/animation/enumerator_animation.h"
#include "model/board/activatables/activatable.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {
namespace {

using GameData::CreatureAttributes;

// A hit no stack survives.
constexpr std::int32_t OverwhelmingDamage = std::numeric_limits<std::int32_t>::max() / 2;

// Goes by the tile's own order of placeables; null both for no tile and for a tile that holds
// nothing to activate.
Activatable* FirstActivatable(const FieldTile* tile) {
    if (!tile) return nullptr;
    for (const auto& p : tile->placeables())
        if (auto* activatable = dynamic_cast<Activatable*>(p.get())) return activatable;
    return nullptr;
}

// The grid test has to come before the lookup, since the map is indexed with the tile's own index.
// Any other tile type, and a missing tile, counts as out of reach.
bool ReachableStop(const ActionMap& map, const FieldTile* tile) {
    if (!tile || !map.InGrid(tile->index())) return false;
    const BattleTileType type = map.at(tile->index()).type;
    return type == BattleTileType::Move || type == BattleTileType::MoveLast || type == BattleTileType::MoveActivate;
}

// Overwhelming hits without attacker or action until the stack is dead (a few at most).
void HitUntilDead(CreatureStack* stack, AnimationSequence* sequence) {
    // The reference turns false once the stack is destroyed, so a hit that removes the victim ends
    // the loop instead of leaving a dangling pointer.
    const engine::Ref<CreatureStack> victim = stack;
    const ActionDamage hit{ActionDamageType::Raw, OverwhelmingDamage, OverwhelmingDamage, 0};
    // Eight tries bound the loop: a stack that somehow outlives the hits cannot hold up the
    // battle.
    for (int tries = 0; victim && !victim->isDead && tries < 8; ++tries)
        victim->TakeActionDamage(nullptr, nullptr, hit, 1.0f, sequence);
}

// Sets the defence spell's animation aside while it runs, without any for a creature that waits and defends
// without one, and puts it back however the run ends.
class SpellAnimationAside {
public:
    // A null spell, or one that is not an AnimatedActionBase, leaves the guard empty, and then the
    // destructor has nothing to put back.
    SpellAnimationAside(ActionBase* spell, const CreatureStack* stack)
        : spell_(dynamic_cast<AnimatedActionBase*>(spell)) {
        if (!spell_) return;
        // Kept before the line below may clear it. The destructor writes it back in both cases,
        // which changes nothing when the animation was left in place.
        kept_ = spell_->actionAnimation;
        const Creature* creature = stack ? stack->creature() : nullptr;
        if (creature && creature->hideWaitAndDefend) spell_->actionAnimation = nullptr;
    }
    // Also runs when the routine that holds the guard is dropped halfway. The spell is asked for
    // through its reference, since it may have been destroyed in the meantime.
    ~SpellAnimationAside() {
        if (AnimatedActionBase* spell = spell_.get()) spell->actionAnimation = kept_;
    }
    // A copy would put the animation back a second time, possibly while another guard still needs
    // it gone.
    SpellAnimationAside(const SpellAnimationAside&) = delete;
    SpellAnimationAside& operator=(const SpellAnimationAside&) = delete;

private:
    engine::Ref<AnimatedActionBase> spell_;
    engine::Ref<AnimationBase> kept_;
};

}  // namespace

void BattleTurnLoop::ClearAccents() {
    Field* board = battle_.roster().field.get();
    if (!board) return;
    for (FieldTile* tile : board->tiles()) {
        tile->SetAccent(FieldTileAccent::None);
        tile->SetBorder(FieldTileBorder::None);
    }
}

void BattleTurnLoop::CountSkip() {
    logicEndTurn_ = true;
    CreatureStack* stack = battle_.roster().currentStack.get();
    // The count belongs to one stack, so a different stack starts again from zero. Without a
    // current stack it starts over at every call, and such skips do not add up.
    if (!stack || skippingStack_.get() != stack) {
        skippingStack_ = stack;
        skipsInARow_ = 0;
    }
    // The actor keeps its place and is asked again; a decider that answers Skip every time would be asked
    // for ever.
    if (++skipsInARow_ < MaxSkipsInARow) return;
    engine::Log::Warning("battle: " + BattleLog::NameOf(battle_, stack) + " answered Skip " +
                         std::to_string(skipsInARow_) + " times in a row; its turn ends");
    // Cleared before EndTurn, so that the same stack starts a fresh count when it is asked again
    // later.
    skippingStack_ = nullptr;
    skipsInARow_ = 0;
    EndTurn();
}

// Two switches in a row: the first deals with decisions that leave the bottom buttons as they are
// (selections, the hint mode, skips and the development kills) and returns; what falls through has
// the buttons disabled before it is carried out. Any decision but Skip breaks a row of skips.
engine::Routine BattleTurnLoop::ProcessDecision() {
    if (battle_.decision().action() != BattleScenePlayerAction::Skip) skipsInARow_ = 0;
    switch (battle_.decision().action()) {
        case BattleScenePlayerAction::None: co_return;
        case BattleScenePlayerAction::SelectSpecialAction: {
            ActionButton* button = battle_.hud().specialButton.get();
            CreatureAction* special = button ? button->action() : nullptr;
            // An unavailable special action leaves the current action as it was, though the rage
            // button is unselected all the same.
            if (special && special->IsAvailable()) {
                button->SetSelected(true);
                currentAction = special;
            }
            if (RageButton* rage = battle_.hud().rageButton.get()) rage->Unselect();
            co_return;
        }
        case BattleScenePlayerAction::SelectDefaultAction: SelectDefaultAction(); co_return;
        case BattleScenePlayerAction::SelectSpell:
            if (ActionButton* special = battle_.hud().specialButton.get()) special->SetSelected(false);
            if (RageButton* rage = battle_.hud().rageButton.get()) rage->Select();
            // The spell must already be in currentAction when this decision arrives. It gets its
            // player before UpdateState, so that the update works with the side whose turn it is.
            if (ActionBase* spell = currentAction.get()) {
                spell->SetPlayer(battle_.roster().currentPlayer.get());
                spell->UpdateState();
            }
            co_return;
        case BattleScenePlayerAction::HintMode:
            ClearAccents();
            if (HelpButton* help = battle_.hud().helpButton.get()) help->SetSelected(true);
            if (helpState) co_yield ProcessState(helpState, newTurn_);
            co_return;
        case BattleScenePlayerAction::Skip: CountSkip(); co_return;
        case BattleScenePlayerAction::KillAll:
            ClearAccents();
            co_yield KillAll();
            co_return;
        case BattleScenePlayerAction::Kill: {
            ClearAccents();
            FieldTile* tile = battle_.decision().target();
            CreatureStack* victim = tile ? tile->creature.get() : nullptr;
            // The victim is taken from the tile first, because aiming at null drops the target.
            battle_.decision().Aim(nullptr);
            if (victim && !victim->isDead) co_yield Kill(victim);
            co_return;
        }
        default: break;
    }
    battle_.hud().DisableBottomButtons();
    switch (battle_.decision().action()) {
        case BattleScenePlayerAction::Exit:
            EndBattle(battle_.cpuPlayer(), true);
            logicEndBattle_ = true;
            co_return;
        case BattleScenePlayerAction::Move: co_yield Move(); co_return;
        case BattleScenePlayerAction::Wait: co_yield WaitTurn(); co_return;
        case BattleScenePlayerAction::Defend: co_yield Defend(); co_return;
        case BattleScenePlayerAction::Action: co_yield Action(); co_return;
        case BattleScenePlayerAction::Activate: co_yield Activate(); co_return;
        default: co_return;
    }
}

engine::Routine BattleTurnLoop::Move() {
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    CreatureStack* stack = battle_.roster().currentStack.get();
    // Only a tile the action map reaches within the points left is a place to walk to.
    if (!stack || !ReachableStop(battle_.search().map(), battle_.decision().target())) {
        engine::Log::Warning("battle: a move to a tile out of reach is ignored");
        co_return;
    }
    co_yield engine::NextFrame{};
    if (moveState) {
        // The walk state is shared with ActionMoveStack, which may switch the points off for a
        // forced move, so the stack's own walk asks for them explicitly.
        moveState->useActionPoints = true;
        co_yield ProcessState(moveState);
    } else {
        engine::Log::Error("battle: no walk state, so the stack stays where it is");
    }
    // The speed is read after the walk, so a change on the way counts. With an effective speed of
    // 5, a stack that has spent 5 points is finished here; one that has spent 4 keeps its turn and
    // can decide again.
    if (stack->actionPointsSpent >= stack->GetEffectiveAttributes().effectiveSpeed()) {
        RemoveAndFinishActor();
        logicEndTurn_ = true;
    }
}

engine::Routine BattleTurnLoop::WaitTurn() {
    CreatureStack* stack = battle_.roster().currentStack.get();
    if (!stack) co_return;
    const IBattleSceneActor* actor = battle_.roster().currentActor.get();
    // A stack whose waiting flag is still set cannot wait again, and an instant creature cannot
    // wait at all; both defend instead.
    if ((actor && actor->actorType() == BattleSceneActorType::InstantCreature) || stack->isWaiting) {
        co_yield Defend();
        co_return;
    }
    ClearAccents();
    // Set before the first yield and before the early return below, so the wait counts even when
    // there is no animation to show. Unlike Defend, this method does not take the actor out of the
    // initiative line.
    logicEndTurn_ = true;
    stack->isWaiting = true;
    const Creature* creature = stack->creature();
    if ((creature && creature->hideWaitAndDefend) || waitAnimation.empty()) co_return;
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    co_yield engine::NextFrame{};
    FieldTile* tile = stack->tile();
    const engine::Vec3 at = tile ? tile->transform().position() : stack->transform().position();
    const engine::Ref<engine::Object> made = engine::Engine::current().Instantiate(waitAnimation, at);
    AnimationBase* animation = made ? made->GetComponentInChildren<AnimationBase>(true) : nullptr;
    if (animation) {
        animation->SetTarget(tile);
        animation->Play();
        // The reference goes false if the animation is destroyed while it plays; a raw pointer
        // would then be read after its end.
        const engine::Ref<AnimationBase> playing = animation;
        while (playing && !playing->isFinished()) co_yield engine::NextFrame{};
    }
    if (engine::Object* copy = made.get()) engine::Destroy(copy);
}

// Spends all points, plays the defence spell on the stack's own tile and finishes the actor.
// WaitTurn comes here too when a wait is not possible. Without a defence spell the turn still
// ends, only without a stance.
engine::Routine BattleTurnLoop::Defend() {
    CreatureStack* stack = battle_.roster().currentStack.get();
    if (!stack) co_return;
    battle_.decision().Aim(stack->tile());
    currentAction = defenseSpell.get();
    stack->actionPointsSpent = stack->GetEffectiveAttributes().effectiveSpeed();
    ClearAccents();
    if (ActionBase* spell = defenseSpell.get()) {
        // One defence spell serves every stack that defends, so it must be given its owner, and
        // then updated, before each use.
        spell->SetOwner(stack);
        spell->UpdateState();
        const SpellAnimationAside aside(spell, stack);
        const BattleHudPresenter::PlayedStep step(battle_.hud());
        co_yield engine::NextFrame{};
        if (engine::Routine stance = spell->Logic(battle_.decision().target()); stance.valid())
            co_yield std::move(stance);
    }
    RemoveAndFinishActor();
    logicEndTurn_ = true;
}

// Finishes the actor before its action plays, where Move and Defend do so afterwards. Actor and
// stack are tested separately because either may be missing; a stack counts as having spent all
// its points.
void BattleTurnLoop::EndTurnBeforeAction() {
    CreatureStack* stack = battle_.roster().currentStack.get();
    IBattleSceneActor* actor = battle_.roster().currentActor.get();
    battle_.roster().initiativeLine.Remove(actor);
    if (stack) stack->actionPointsSpent = stack->GetEffectiveAttributes().effectiveSpeed();
    if (actor) actor->FinishTurn();
}

engine::Routine BattleTurnLoop::Action() {
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    ActionBase* action = currentAction.get();
    if (!action) co_return;
    ClearAccents();
    // Consume stands on the left of the `||` so that it runs each time. The other way round, a
    // flag that is already set would skip it and the action would cost nothing.
    logicEndTurn_ = action->Consume() || logicEndTurn_;
    // With two players the button belongs to the side whose turn it is; otherwise the user's
    // button is refreshed, even while the computer acts.
    if (BattlePlayer* side = battle_.roster().twoPlayer ? battle_.roster().currentPlayer.get() : battle_.userPlayer())
        side->RefreshSpecialButton();
    if (logicEndTurn_) EndTurnBeforeAction();
    // Read before the action runs. An action without an owner belongs to no stack, and the
    // selection at the end of this method depends on that.
    const bool heroSpell = action->owner() == nullptr;
    co_yield engine::NextFrame{};
    // Each action starts with an empty queue, so only steps added from here on are played with it.
    actionQueue_.clear();
    actionQueue_.push_back(ActionCreatureAction());
    co_yield RunActionQueue();
    UpdateInitiativeLine();
    // The default action is selected again when the turn goes on, and after an action without an
    // owner in any case. A stack's own action that ends the turn leaves the selection alone.
    if (!logicEndTurn_ || heroSpell) SelectDefaultAction();
}

// Each step is moved out and popped before it runs, so a running step may add others to the queue
// without disturbing itself. The loop ends once those have run as well.
engine::Routine BattleTurnLoop::RunActionQueue() {
    while (!actionQueue_.empty()) {
        engine::Routine step = std::move(actionQueue_.front());
        actionQueue_.pop_front();
        if (step.valid()) co_yield std::move(step);
    }
}

engine::Routine BattleTurnLoop::ActionCreatureAction() {
    FieldTile* tile = battle_.decision().target();
    CreatureStack* target = tile ? tile->creature.get() : nullptr;
    if (ActionBase* action = currentAction.get())
        if (engine::Routine logic = action->Logic(tile); logic.valid()) co_yield std::move(logic);
    // Queued only after the action's logic, so moves the action forced stand ahead of the answer:
    // if the logic adds one move, the queue holds the move and then the retaliation.
    actionQueue_.push_back(ActionRetaliate(target));
}

// Lets the target answer the acting stack, if every condition holds. It queues no further
// retaliation, so an answer is not answered in turn.
engine::Routine BattleTurnLoop::ActionRetaliate(CreatureStack* target) {
    const engine::Ref<CreatureStack> held = target;
    if (!held || target->isDead) co_return;
    const FieldTile* tile = battle_.decision().target();
    // A target that no longer stands on the aimed tile, for instance after a forced move, gives no
    // answer. ActionMoveStack puts the aim back when it is done, so this is still the tile the
    // action was aimed at.
    if (!tile || !tile->creature.Is(target)) co_return;
    ActionBase* action = currentAction.get();
    CreatureStack* attacker = battle_.roster().currentStack.get();
    // The action must belong to the acting stack; one without an owner therefore provokes nothing.
    if (!action || !attacker || action->owner() != attacker) co_return;
    if (target->GetEffectiveAttributes().IsSet(CreatureAttributes::CantRetaliate)) co_return;
    if (!action->CanProvokeRetaliation(target)) co_return;
    if (attacker->isDead || attacker->GetEffectiveAttributes().IsSet(CreatureAttributes::NoEnemyRetaliation)) co_return;
    CreatureAction* answer = target->Retaliate(attacker);
    if (!answer) co_return;
    // The result is ignored on purpose of the turn's logic: whatever the answer costs its own
    // stack, it does not end the attacker's turn.
    answer->Consume();
    // Holds the answer while its logic runs and is null again afterwards.
    retaliation = answer;
    if (engine::Routine logic = answer->Logic(attacker->tile()); logic.valid()) co_yield std::move(logic);
    retaliation = nullptr;
}

// Makes another stack the current one for a single step, so that states and spells which work on
// the roster's current stack can act for it. The stack must not be null, and the caller has to
// hand the result to Restore when the step is over. The current action is kept too but not
// replaced here; ActionDefenseStance does that itself.
BattleTurnLoop::KeptTurn BattleTurnLoop::MakeCurrent(CreatureStack* stack, FieldTile* target) {
    KeptTurn kept{battle_.roster().currentStack, battle_.decision().targetRef(), battle_.roster().currentPlayer,
                  currentAction, battle_.roster().currentActor};
    battle_.roster().currentStack = stack;
    // A player that is not a BattlePlayer leaves the current player null for the length of the
    // step.
    battle_.roster().currentPlayer = dynamic_cast<BattlePlayer*>(stack->player());
    battle_.roster().currentActor = stack;
    battle_.decision().Aim(target);
    return kept;
}

void BattleTurnLoop::Restore(const KeptTurn& kept) {
    battle_.roster().currentStack = kept.stack;
    battle_.decision().Aim(kept.tile);
    battle_.roster().currentPlayer = kept.player;
    currentAction = kept.action;
    battle_.roster().currentActor = kept.actor;
}

engine::Routine BattleTurnLoop::ActionMoveStack(CreatureStack* stack, FieldTile* target, bool useActionPoints) {
    // A dead or destroyed stack, or a tile that is not free for this creature, drops the move
    // before anything of the current turn is touched.
    if (!engine::Ref<CreatureStack>(stack) || stack->isDead || !target || !target->IsFreeForCreature(stack->creature()))
        co_return;
    const KeptTurn kept = MakeCurrent(stack, target);
    if (moveState) {
        moveState->useActionPoints = useActionPoints;
        co_yield ProcessState(moveState);
        // Switched back on so that the next user of the shared state finds the points counting.
        moveState->useActionPoints = true;
    }
    Restore(kept);
}

void BattleTurnLoop::AddMoveStackAction(CreatureStack* stack, FieldTile* target, bool useActionPoints) {
    actionQueue_.push_back(ActionMoveStack(stack, target, useActionPoints));
}

engine::Routine BattleTurnLoop::ActionDefenseStance(CreatureStack* stack, bool force) {
    if (!engine::Ref<CreatureStack>(stack) || stack->isDead) co_return;
    // Without `force`, a stack that already carries the standard defence is left alone and keeps
    // its points and its place in the line. Empty entries in the effect list are passed over.
    if (!force && std::any_of(stack->effects.begin(), stack->effects.end(),
                              [](const auto& effect) { return effect && effect->id() == "StandardDefense"; }))
        co_return;
    const KeptTurn kept = MakeCurrent(stack, stack->tile());
    currentAction = defenseSpell.get();
    stack->actionPointsSpent = stack->GetEffectiveAttributes().effectiveSpeed();
    if (ActionBase* spell = defenseSpell.get()) {
        spell->SetOwner(stack);
        spell->UpdateState();
        const SpellAnimationAside aside(spell, stack);
        if (engine::Routine stance = spell->Logic(battle_.decision().target()); stance.valid())
            co_yield std::move(stance);
    }
    // Taken out by the stack itself while it still stands in for the current actor. logicEndTurn_
    // is left alone, unlike in Defend, because the turn that Restore brings back is another
    // matter.
    battle_.roster().initiativeLine.Remove(stack);
    stack->FinishTurn();
    Restore(kept);
}

void BattleTurnLoop::AddDefenseStanceAction(CreatureStack* stack, bool force) {
    actionQueue_.push_back(ActionDefenseStance(stack, force));
}

engine::Routine BattleTurnLoop::Activate() {
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    Activatable* activatable = FirstActivatable(battle_.decision().target());
    CreatureStack* stack = battle_.roster().currentStack.get();
    // With nothing to activate the method returns before EndTurnBeforeAction, so the stack loses
    // neither points nor turn.
    if (!activatable || !stack) co_return;
    ClearAccents();
    EndTurnBeforeAction();
    co_yield engine::NextFrame{};
    {
        const AnimationSequence::Held held;
        if (engine::Routine activation = activatable->Activate(held.sequence, stack); activation.valid())
            co_yield std::move(activation);
        // Runs after the activation, so that what the activation added to the sequence is waited
        // for before the turn is marked as ended.
        co_yield held.sequence->Run();
    }
    logicEndTurn_ = true;
}

// Follows the stack from object to object. If the object on one tile moves the stack to a second
// tile with another object, that one is activated next; the chain ends on a tile without an object
// or with the one just used.
engine::Routine BattleTurnLoop::ActivateFirstObject(Activatable* activatable, CreatureStack* stack,
                                                    AnimationSequence* sequence) {
    const engine::Ref<CreatureStack> held = stack;
    engine::Ref<Activatable> current = activatable;
    while (Activatable* object = current.get()) {
        if (engine::Routine activation = object->Activate(sequence, stack); activation.valid())
            co_yield std::move(activation);
        // The activation may have destroyed the stack, so the reference is tested before the raw
        // pointer is used again.
        if (!held) co_return;
        Activatable* next = FirstActivatable(stack->tile());
        if (!next || next == object) co_return;
        current = next;
    }
}

// Not a routine itself: it looks at the tile at once and returns an empty routine when there is
// nothing to activate, which a caller can tell by `valid()` without spending a frame.
engine::Routine BattleTurnLoop::CheckTileActions(CreatureStack* stack, AnimationSequence* sequence) {
    Activatable* first = stack ? FirstActivatable(stack->tile()) : nullptr;
    if (!first) return {};
    return ActivateFirstObject(first, stack, sequence);
}

// For callers that cannot wait themselves: the activations are wrapped in an animation that the
// sequence monitors, while the battle runs them as a routine. Without a sequence nothing is
// activated.
void BattleTurnLoop::AnimateTileActions(CreatureStack* stack, AnimationSequence* sequence) {
    engine::Routine activations = CheckTileActions(stack, sequence);
    if (!activations.valid() || !sequence) return;
    EnumeratorAnimation* wait = EnumeratorAnimation::Acquire(std::move(activations));
    // Monitored before it is started, so the sequence knows of it from the first step.
    sequence->Monitor(wait);
    battle_.StartRoutine(wait->Run(), "TileActions");
    wait->Release();
}

engine::Routine BattleTurnLoop::KillAll() {
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    co_yield engine::NextFrame{};
    const AnimationSequence::Held held;
    BattlePlayer* computer = battle_.cpuPlayer();
    // A copy: the dead leave the living army.
    const std::vector<CreatureStack*> living = computer ? computer->aliveArmy() : std::vector<CreatureStack*>{};
    // All hits share one sequence, which is run once after the loop; there is no wait between one
    // stack and the next.
    for (CreatureStack* stack : living) HitUntilDead(stack, held.sequence);
    co_yield held.sequence->Run();
}

engine::Routine BattleTurnLoop::Kill(CreatureStack* stack) {
    const BattleHudPresenter::PlayedStep step(battle_.hud());
    co_yield engine::NextFrame{};
    const AnimationSequence::Held held;
    HitUntilDead(stack, held.sequence);
    co_yield held.sequence->Run();
}

}  // namespace Kestrava
