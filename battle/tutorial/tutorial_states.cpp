/*
 * Implements the steps a tutorial routine can yield, each as a small state machine over the
 * battle's phases. Only WaitState ever holds the battle; the others let each phase pass and act
 * through the scene's skipPhase flag and its pending decision. They write `done` just where a
 * phase matters and rely on the caller passing it in as false.
 */
#include "battle/tutorial/tutorial_states.h"

#include "battle/battle_scene.h"
#include "engine/core/engine.h"

namespace Kestrava {

namespace {

using Phase = BattleTutorialPhase;

// The phases at which a command or a wait for the player simply ends.
bool EndsAnyStep(Phase phase) {
    return phase == Phase::BattleStart || phase == Phase::RoundStart || phase == Phase::TurnEnd ||
           phase == Phase::RoundEnd || phase == Phase::BattleEnd;
}

}  // namespace

bool StackPhaseState::ProcessPhase(BattleScene& scene, Phase phase, bool& done) {
    CreatureStack* target = targetStack.get();
    // The awaited phase can no longer come for a dead or vanished stack, so the step ends rather
    // than skipping turns for ever.
    if (!target || target->isDead) {
        done = true;
        return false;
    }
    const bool targetActs = scene.roster().currentStack.get() == target;
    if (skips_ && phase == Phase::TurnStart && !targetActs) scene.tutorials().skipPhase = true;
    done = phase == targetPhase && targetActs;
    return false;
}

bool WaitState::ProcessPhase(BattleScene&, Phase, bool& done) {
    // The first report already counts: Wait(1) with frames of 0.4 s leaves 0.6, 0.2 and then -0.2,
    // so the third report passes.
    timeLeft -= engine::Engine::current().time().deltaTime;
    done = timeLeft <= 0;
    return !done;
}

bool CommandState::ProcessPhase(BattleScene& scene, Phase phase, bool& done) {
    switch (phase) {
        case Phase::TurnStart: done = skipTurnStart_; break;
        case Phase::Decide:
        case Phase::SelectStart:
        case Phase::SelectEnd:
            // The first decision point places the choice and skips the phase; the next one finds
            // it placed and ends the step.
            if (set_) {
                done = true;
            } else {
                scene.decision().Choose(action);
                scene.decision().Aim(target.get());
                scene.tutorials().skipPhase = true;
                set_ = true;
            }
            break;
        case Phase::SpecialPopupStart:
        case Phase::SpecialPopupEnd: done = true; break;
        case Phase::ActionStart: done = !set_; break;
        case Phase::ActionEnd:
            if (set_) done = true;
            else skipTurnStart_ = true;
            break;
        default: done = EndsAnyStep(phase); break;
    }
    return false;
}

bool WaitForUserState::ProcessPhase(BattleScene& scene, Phase phase, bool& done) {
    switch (phase) {
        case Phase::ActionStart:
        case Phase::ActionEnd:
            if (!set_) skipTurnStart_ = true;
            else done = phase == Phase::ActionEnd;
            break;
        case Phase::TurnStart: done = skipTurnStart_; break;
        case Phase::SelectEnd:
            if (scene.decision().action() != action || (target && target.get() != scene.decision().target())) {
                // A refused choice is cleared and the step stays current, so the next SelectEnd is
                // checked again.
                scene.decision().Choose(BattleScenePlayerAction::None);
            } else {
                set_ = true;
                done = releaseImmediately;
            }
            break;
        case Phase::Decide:
        case Phase::SelectStart:
        case Phase::SpecialPopupStart:
        case Phase::SpecialPopupEnd: break;
        default: done = EndsAnyStep(phase); break;
    }
    return false;
}

}  // namespace Kestrava
