// BattleRoster: the battle's roster and round state as plain data. The board, the sides and the scene
// scripts the scene's set-up hands over; every stack of the battle (the armies in side order, then those
// made during it) and the living ones, through checked handles; the initiative line; the round and action
// count; who acts now. The battle's parts read and change it; nothing here runs.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/rules/initiative_line.h"
#include "battle/stack_roster.h"
#include "engine/core/instance.h"

namespace engine {
class Object;
}

namespace Kestrava {

class BattlePlayer;
class BattleSceneScriptBase;
class CreatureStack;
class Field;

// A checked handle to an actor of the initiative line: a stack reads null once it is gone; an instant actor,
// which the line owns for the round, is held as it is.
class ActorRef {
public:
    ActorRef() = default;
    ActorRef(IBattleSceneActor* actor) : actor_(actor), alive_(actor) {}
    IBattleSceneActor* get() const { return alive_.assigned() ? alive_.get() : actor_; }

private:
    IBattleSceneActor* actor_ = nullptr;
    engine::Ref<IBattleSceneActor> alive_;
};

struct BattleRoster {
    // Filled by the scene's set-up.
    engine::Ref<Field> field;
    engine::Ref<engine::Object> placeables;
    std::vector<engine::Ref<BattlePlayer>> players;
    std::vector<engine::Ref<BattleSceneScriptBase>> scripts;
    // Authored: both sides are played by people, each on a pad of its own.
    bool twoPlayer = false;

    // Set as the armies are placed.
    engine::Ref<BattlePlayer> userPlayer;
    engine::Ref<BattlePlayer> cpuPlayer;
    StackRoster total;
    StackRoster alive;
    bool armiesPlaced = false;

    // The round.
    InitiativeLine initiativeLine;
    std::int32_t currentRound = 0;
    std::int32_t actionNumber = 0;
    // Who acts now (set by the round and turn loop).
    engine::Ref<BattlePlayer> currentPlayer;
    ActorRef currentActor;
    engine::Ref<CreatureStack> currentStack;

    // The living stacks of the sides' armies, in side order.
    std::vector<CreatureStack*> LivingStacks() const;
};

}  // namespace Kestrava
