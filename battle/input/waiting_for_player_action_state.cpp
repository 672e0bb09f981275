// The player's input state: one run from its start to its decision, the frame loop, the tutorial's two
// phases, and what a battle's start and end let go of.
#include "battle/input/waiting_for_player_action_state.h"

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/help_button.h"
#include "battle/stack_builders.h"
#include "battle/state_end.h"
#include "engine/core/engine.h"
#include "engine/core/run_context.h"
#include "framework/input/vo_input_manager.h"
#include "model/actions/action_melee.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/spell.h"
#include "ui/alert_popup.h"
#include "ui/prompt_popup.h"
#include "ui/unit_info_full_popup.h"

namespace Kestrava {
// Runs the player's choice from the moment input opens until a decision stands. Logic first tries
// to finish a step stored by the previous run; failing that, BeginRun prepares the board, and the
// loop reads buttons, touches and pad once a frame until finish_ is set. SelectStart and SelectEnd
// let a tutorial hold, replace or skip the choice around that loop, and FinishLogic undoes what
// BeginRun set up. The object is shared by successive runs, so the stored step and the cursor's
// place carry over, while Forget clears everything between battles.
WaitingForPlayerActionState& WaitingForPlayerActionState::instance() {
    static engine::RunScoped<WaitingForPlayerActionState> state;
    return state.get();
}

// A stored strike or activation belongs to the stack that walked for it; clearing it here keeps
// the next stack from inheriting it.
void WaitingForPlayerActionState::NewCreature() {
    storedTarget_ = nullptr;
    storedAction_ = BattleScenePlayerAction::None;
    gamepadKeepPosition_ = false;
}

// Forget comes first because it also clears battle_.
void WaitingForPlayerActionState::OnBattleStart(BattleScene& battle) {
    Forget();
    battle_ = &battle;
}

void WaitingForPlayerActionState::OnBattleEnd() { Forget(); }

// The fields are reset even when the touch object is already gone. A frame of -1 matches no
// running frame, so no long press can start from a released touch.
void WaitingForPlayerActionState::ReleaseTouch() {
    if (VoTech::VoTouchInfo* held = touch_.get()) held->Release();
    touch_ = nullptr;
    touchedTile_ = nullptr;
    touchFrame_ = -1;
}

void WaitingForPlayerActionState::ReleaseInfoTouch() {
    if (VoTech::VoTouchInfo* held = infoTouch_.get()) held->Release();
    infoTouch_ = nullptr;
    infoTouchStack_ = nullptr;
    infoTouchTimeLeft_ = 0;
}

// Gives both touch holds back before the rest is reset. The hovered tile is simply let go, without
// touching its border, so nothing is asked of a tile from a battle that is over.
void WaitingForPlayerActionState::Forget() {
    ReleaseTouch();
    ReleaseInfoTouch();
    modeChanged_ = {};
    battle_ = nullptr;
    hoverTile_ = nullptr;
    info_ = nullptr;
    escape_ = nullptr;
    storedAction_ = BattleScenePlayerAction::None;
    storedTarget_ = nullptr;
    currentAction_ = nullptr;
    previousPlayer_ = nullptr;
    allowMovement_ = meleeAction_ = waitForRage_ = finish_ = openPlayerSpecial_ = false;
    showBars_ = showBarsByTap_ = showBarsEye_ = firedWaitState_ = gamepadKeepPosition_ = false;
    gamepadBorder_ = {};
}

void WaitingForPlayerActionState::OnPlayerSpellSelect(Spell* spell) {
    BattleScene* battle = scene;
    if (battle) {
        battle->turns().currentAction = spell;
        // A spell that needs a target starts another round of selection with SelectSpell; one that
        // needs none is decided at once as an Action with no target.
        const bool targeted = spell && spell->RequiresTargeting();
        battle->decision().Choose(targeted ? BattleScenePlayerAction::SelectSpell : BattleScenePlayerAction::Action);
        if (!targeted) battle->decision().Aim(nullptr);
    }
    // Makes the loop leave on its next check. Logic tests this flag after the spell window's
    // routine returns and then skips the frame's touches.
    finish_ = true;
    waitForRage_ = false;
}

// Second half of a walk-then-act order. True means the decision now stands and Logic ends without
// opening input; false opens a normal run.
bool WaitingForPlayerActionState::CompleteStoredStep(BattleScene& battle) {
    FieldTile* target = storedTarget_.get();
    if (!target) {
        storedTarget_ = nullptr;
        return false;
    }
    // Cleared before the outcome is known, so a step that can no longer be done is dropped instead
    // of tried again on the next run.
    storedTarget_ = nullptr;
    bool complete = false;
    CreatureStack* stack = battle.roster().currentStack.get();
    FieldTile* at = stack ? stack->tile() : nullptr;
    if (storedAction_ == BattleScenePlayerAction::Activate) {
        // Only from the object's own tile or one next to it: a walk that stopped short (on a trap) drops it.
        IntVector2 prev;
        // A stack without a tile gets -1, which fails the test below.
        const std::int32_t d = at ? battle.search().GetDistance(at->index(), target->index(), prev, false) : -1;
        complete = d == 0 || d == 1;
    } else if (storedAction_ == BattleScenePlayerAction::Action) {
        if (ActionBase* action = battle.turns().currentAction.get()) {
            action->UpdateState();
            if (action->IsAvailable()) {
                const ActionTargetCheckInfo check = action->CheckTarget(target);
                // MoveAndAction is not enough here: the walk has been made, so the action has to
                // reach the target from where the stack now stands.
                complete = check == ActionTargetCheckInfo::Action || check == ActionTargetCheckInfo::ActionHalf;
            }
        }
    }
    if (!complete) return false;
    battle.decision().Aim(target);
    battle.decision().Choose(storedAction_);
    return true;
}

// Plays the banner in two-player battles when the acting player differs from the one last
// announced. Several stacks of one player in a row bring a single banner, and the very first one
// is flagged as such.
void WaitingForPlayerActionState::AnnouncePlayer(BattleScene& battle) {
    DuelNextPlayerIndicatorBase* banner = battle.hud().nextPlayerIndicator.get();
    BattlePlayer* current = battle.roster().currentPlayer.get();
    if (!battle.roster().twoPlayer || !banner || !current) return;
    const bool first = !previousPlayer_;
    if (!first && previousPlayer_.get() == current) return;
    previousPlayer_ = current;
    banner->Play(current == battle.cpuPlayer(), first);
}

// The order matters. SetAccents wipes the borders and base accents, SetActionTargets builds on
// them, and PlaceGamepadCursor comes later because the hover border it may set would otherwise be
// wiped.
void WaitingForPlayerActionState::BeginRun(BattleScene& battle) {
    AnnouncePlayer(battle);
    battle.turns().RealignStacks();
    // Set directly instead of through SetHover, as SetAccents is about to clear the borders
    // anyway.
    hoverTile_ = nullptr;

    CreatureStack* stack = battle.roster().currentStack.get();
    const Creature* creature = stack ? stack->creature() : nullptr;
    ActionBase* action = battle.turns().currentAction.get();
    const ActionButton* special = battle.hud().specialButton.get();
    // Walking is offered with the creature's default action alone. A spell, a rage action or a
    // selected special button turns it off, and TouchTile then ignores walk and object tiles.
    allowMovement_ = creature && action && action == static_cast<ActionBase*>(creature->GetDefaultAction()) &&
                     !(special && special->isSelected());
    meleeAction_ = dynamic_cast<ActionMelee*>(action) != nullptr;
    SetAccents(battle);
    SetActionTargets(battle);
    if (action) action->StartWaitingState(this);
    // Remembers that the action was told to wait, so FinishLogic tells it to stop just when there
    // was a start.
    firedWaitState_ = true;
    // An action with a limited reach has it outlined around its owner.
    battle.turns().rangeOutline().ShowFor(battle, action);
    if (const Field* board = battle.field()) gamepadBorder_ = board->GetBoundingRect();

    PlaceGamepadCursor(battle);
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current())
        modeChanged_ = input->modeChanged.Listen({this, &WaitingForPlayerActionState::OnInputModeChanged});

    battle.feedback().ShowIndication();
    waitForRage_ = false;
    finish_ = false;
    ReleaseInfoTouch();
    const HelpButton* eye = battle.hud().eyeButton.get();
    // The button's own selection is the source where the button exists; the stored eye mode stands
    // in otherwise.
    showBarsEye_ = eye ? eye->isSelected() : battle.hud().eyeMode();
    RefreshBars();
}

engine::Routine WaitingForPlayerActionState::SelectStart(BattleScene& battle) {
    // Cleared first so that a skip from an earlier phase can't end this one.
    battle.tutorials().skipPhase = false;
    if (!battle.tutorials().tutorial) co_return;
    while (battle.tutorials().tutorial &&
           battle.tutorials().tutorial->ProcessPhase(battle, BattleTutorialPhase::SelectStart))
        co_yield engine::NextFrame{};
    // A skipped phase means there is nothing left for the player to choose; the loop goes straight
    // to SelectEnd with the decision as it stands.
    if (battle.tutorials().skipPhase) finish_ = true;
}

engine::Routine WaitingForPlayerActionState::SelectEnd(BattleScene& battle) {
    // The tutorial sees the whole intent: a walk that strikes or activates afterwards shows as that.
    const bool stored = storedTarget_.get() != nullptr;
    // Copies are needed because the swap below overwrites the decision. For a tap on an enemy out
    // of reach, the decision is Move to a nearby tile and the stored step is Action on the enemy;
    // the tutorial is shown the Action.
    const BattleScenePlayerAction tempAction = battle.decision().action();
    const engine::Ref<FieldTile> tempTarget = battle.decision().targetRef();
    const BattleScenePlayerAction storedAction = storedAction_;
    const engine::Ref<FieldTile> storedTarget = storedTarget_;
    if (stored) {
        battle.decision().Choose(storedAction);
        battle.decision().Aim(storedTarget);
    }
    while (battle.tutorials().tutorial &&
           battle.tutorials().tutorial->ProcessPhase(battle, BattleTutorialPhase::SelectEnd))
        co_yield engine::NextFrame{};
    if (!stored) co_return;
    // Unchanged means the tutorial agreed, so the walk is put back and the stored step waits for
    // the next run.
    if (battle.decision().action() == storedAction && battle.decision().targetRef() == storedTarget) {
        battle.decision().Choose(tempAction);
        battle.decision().Aim(tempTarget);
    } else {
        // The tutorial chose something else. Its decision stands, and the stored step goes, or it
        // would fire after an unrelated decision.
        storedAction_ = BattleScenePlayerAction::None;
        storedTarget_ = nullptr;
    }
}

// Closes a run. The touch timer, the mode subscription and the action's waiting state are dealt
// with even if the battle is gone; the rest needs the battle.
void WaitingForPlayerActionState::FinishLogic(BattleScene* battle) {
    ReleaseInfoTouch();
    modeChanged_ = {};
    if (firedWaitState_)
        if (ActionBase* action = currentAction_.get()) action->FinishWaitingState(this);
    firedWaitState_ = false;
    if (!battle) return;
    battle->turns().rangeOutline().Clear();
    const BattleScenePlayerAction decision = battle->decision().action();
    // These decisions lead to another selection instead of an act by the stack, so the pad's
    // cursor stays where the player left it.
    gamepadKeepPosition_ = decision == BattleScenePlayerAction::SelectSpecialAction ||
                           decision == BattleScenePlayerAction::SelectDefaultAction ||
                           decision == BattleScenePlayerAction::SelectSpell ||
                           decision == BattleScenePlayerAction::HintMode;
    SetHover(nullptr);
    battle->feedback().HideIndication();
    battle->feedback().HideBars();
    battle->feedback().ClearDamageBars();
    // The bars were hidden directly, so the flag has to follow. With the eye mode on, the next
    // RefreshBars then sees a change and shows them again.
    showBars_ = false;
    if (BattleGamepadCursor* cursor = battle->hud().gamepadCursor()) cursor->Show(false);
    battle->hud().ShowSettingsGamepadCursor(false);
}

engine::Routine WaitingForPlayerActionState::Logic() {
    // A watched reference: the battle may go away while the routine is suspended, so it is tested
    // after waits before s is used again.
    const engine::Ref<BattleScene> held = scene;
    BattleScene* s = held.get();
    if (!s) co_return;
    // A battle that did not announce itself: nothing of another battle is kept.
    if (!battle_.Is(s)) OnBattleStart(*s);
    firedWaitState_ = false;
    // Taken after OnBattleStart, whose Forget would clear it.
    currentAction_ = s->turns().currentAction;
    if (CompleteStoredStep(*s)) co_return;

    BeginRun(*s);
    // Created once BeginRun is done, so a run that ended on a stored step has no cleanup to do.
    StateEnd end([this, held] { FinishLogic(held.get()); });
    co_yield SelectStart(*s);
    for (;;) {
        if (!held) co_return;
        if (finish_) {
            // Decided by the tutorial's select-start phase.
        } else if (waitForRage_ || info_) {
            // The spell window or the explanation is open: no input.
        } else if (VoTech::PromptPopup* question = escape_.get()) {
            // While the question is open the board gets no input. Any other answer changes nothing
            // here, and input resumes when the popup is gone.
            if (question->currentEvent() == "yes") {
                s->decision().Choose(BattleScenePlayerAction::Exit);
                finish_ = true;
            }
        } else {
            // Reset each time, so a rage request from an earlier frame can't open the window
            // again.
            openPlayerSpecial_ = false;
            if (ProcessUI(*s)) {
                finish_ = true;
            } else {
                if (openPlayerSpecial_)
                    if (BattlePlayer* player = s->roster().currentPlayer.get())
                        if (engine::Routine window = player->ProcessSpecialButton(this); window.valid())
                            co_yield std::move(window);
                if (!held) co_return;
                // The spell window may have decided the run while it was open; touches must not
                // add a second decision on top.
                if (!finish_) {
                    // Touches go first, and the pad's Act is not read in a frame in which a tap
                    // has already ended the input.
                    if (ProcessTouch(*s) || ProcessGamepad(*s)) {
                        finish_ = true;
                    } else {
                        ProcessGamepadCursor();
                        ProcessMouseHover(*s);
                        const GameData::CreatureMetadata* kind = ProcessUnitInfoTouch(*s);
                        // Read before ReleaseInfoTouch, which clears it; the card needs to know
                        // which stack was pressed.
                        CreatureStack* shown = infoTouchStack_.get();
                        if (!kind) {
                            kind = ProcessUnitInfoGamepad(*s);
                            shown = kind && hoverTile_ ? hoverTile_->creature.get() : nullptr;
                        }
                        if (kind) {
                            // The hold is given back before the card opens, because the loop
                            // stands still until the card is closed.
                            ReleaseInfoTouch();
                            const engine::Ref<VoTech::UnitInfoFullPopup> card(s->hud().ShowUnitInfoFull(kind, shown));
                            while (card) co_yield engine::NextFrame{};
                            if (!held) co_return;
                        }
                    }
                }
            }
        }
        if (finish_) {
            if (s->tutorials().tutorial) co_yield SelectEnd(*s);
            if (!held) co_return;
            // A decision ends the run. None can remain after a press on a target whose action was
            // no longer available, or after the tutorial took the choice back.
            if (s->decision().action() != BattleScenePlayerAction::None) break;
            // A tap that decided nothing: the loop goes on.
            finish_ = false;
            co_yield SelectStart(*s);
            // If the tutorial skips again, SelectEnd follows at once, without a frame of input in
            // between.
            if (finish_) continue;
        }
        co_yield engine::NextFrame{};
    }
    // Runs FinishLogic once the decision stands, since it reads that decision to settle where the
    // cursor starts next time.
    end.Run();
}

}  // namespace Kestrava
