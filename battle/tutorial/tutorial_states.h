// The states the tutorial framework's factories make, each with its own answer to every phase.
#pragma once

#include "battle/battle_state.h"
#include "battle/tutorial/battle_tutorial.h"
#include "engine/core/instance.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"

namespace Kestrava {

// Ends at the target stack's phase; the skipping form skips every other actor's turn until then. A target
// that is gone or dead can never act again, so the state then ends at once instead of waiting (or skipping
// every turn of the battle) for ever.
class StackPhaseState : public BattleTutorialState {
public:
    bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase, bool& done) override;

    engine::Ref<CreatureStack> targetStack;
    BattleTutorialPhase targetPhase;

protected:
    StackPhaseState(CreatureStack* stack, BattleTutorialPhase phase, bool skips)
        : targetStack(stack), targetPhase(phase), skips_(skips) {}

private:
    bool skips_;
};

class SkipUntilState final : public StackPhaseState {
public:
    SkipUntilState(CreatureStack* stack, BattleTutorialPhase phase) : StackPhaseState(stack, phase, true) {}
};

class WaitUntilState final : public StackPhaseState {
public:
    WaitUntilState(CreatureStack* stack, BattleTutorialPhase phase) : StackPhaseState(stack, phase, false) {}
};

class WaitState final : public BattleTutorialState {
public:
    explicit WaitState(float seconds) : timeLeft(seconds) {}
    bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase, bool& done) override;
    float timeLeft;
};

class CommandState final : public BattleTutorialState {
public:
    CommandState(BattleScenePlayerAction action, FieldTile* target) : action(action), target(target) {}
    bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase, bool& done) override;

    BattleScenePlayerAction action;
    engine::Ref<FieldTile> target;

private:
    bool set_ = false;
    bool skipTurnStart_ = false;
};

class WaitForUserState final : public BattleTutorialState {
public:
    WaitForUserState(BattleScenePlayerAction action, FieldTile* target, bool releaseImmediately)
        : action(action), target(target), releaseImmediately(releaseImmediately) {}
    bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase, bool& done) override;

    BattleScenePlayerAction action;
    engine::Ref<FieldTile> target;
    bool releaseImmediately;

private:
    bool set_ = false;
    bool skipTurnStart_ = false;
};

}  // namespace Kestrava
