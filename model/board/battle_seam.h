// What the board and the stacks need of the running battle, as interfaces the battle implements: its rules
// (the board, its round and action count, its lists of the living, the steps, stacks and effects it makes)
// apart from its feedback (the numbers and marks it shows for hits and healing), and the sides that own
// stacks with their armies. The battle controller binds itself when its scene starts; outside a battle
// nothing is bound and `BattleSeam::current()` is null. A stand-in for a battle (a test's, a demo's) derives
// from `PartialBattle` (partial_battle.h), which logs every question it was not given an answer for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/field_set.h"

namespace engine {
class Object;
}

namespace Kestrava {

class ActionBase;
class AnimationSequence;
class CreatureStack;
class CreatureStackEffect;
class Field;
class FieldTile;
class IBattleSceneActor;
class ICreatureStackEffectBuilder;
class Placeable;
class Spell;

// What a battle pays on a victory (a chest's gold). Field: "gold".
struct BattleReward {
    std::int32_t gold = 0;
    void Fields(engine::FieldSet& f) { f("gold", gold); }
};

// One side of a battle.
class IBattlePlayer {
public:
    virtual ~IBattlePlayer() = default;
    // 0 for the first player.
    virtual int side() const = 0;
    // The side of the board its stacks start on.
    virtual bool onRightSide() const = 0;
    // Its armies: every stack it controls, and those alive. A stack that dies leaves the living, one raised
    // or won over joins them.
    virtual void AddToArmy(CreatureStack* /*stack*/) {}
    virtual bool RemoveFromArmy(CreatureStack* /*stack*/) { return false; }
    virtual void AddToAliveArmy(CreatureStack* /*stack*/) {}
    virtual bool RemoveFromAliveArmy(CreatureStack* /*stack*/) { return false; }
    // Whether the side may cast the spell now, and paying for a cast. A plain side casts nothing.
    virtual bool CheckSpellAvailable(Spell* /*spell*/) { return false; }
    virtual void ConsumeSpell(Spell* /*spell*/) {}
};

// What the board and the stacks ask of the running battle and what they change in it: its board, turn and
// lists, the steps it queues, the stacks and objects it makes, its rewards and effects. A method without a
// body has no sensible answer outside a battle, so every battle (and every stand-in) says what it does.
// Those with a body are the model's own rules, which a battle may refine.
class IBattleRules {
public:
    virtual ~IBattleRules() = default;
    // The battle scene's board; null while it has none.
    virtual Field* field() const = 0;
    // The side whose turn it is, and the stack whose turn it is; null between turns.
    virtual IBattlePlayer* currentPlayer() const = 0;
    virtual CreatureStack* actingStack() const = 0;
    // The round being fought (1 for the first) and the number of the action being carried out.
    virtual std::int32_t currentRound() const = 0;
    virtual std::int32_t actionNumber() const = 0;

    // Tells the players of a hit (a side's rage grows with it).
    virtual void OnCreatureDamage(CreatureStack* stack, ActionBase* action, CreatureStack* attacker, bool critical,
                                  AnimationSequence* sequence) = 0;
    // The stack leaves the living (and the initiative line), or comes back to them.
    virtual void SetCreatureDead(CreatureStack* stack) = 0;
    virtual void SetCreatureAlive(CreatureStack* stack) = 0;
    // Queues a step of the battle's action queue that walks the stack to the tile (spending its movement
    // points only with useActionPoints) once the current step is over.
    virtual void AddMoveStackAction(CreatureStack* stack, FieldTile* tile, bool useActionPoints) = 0;
    // The battle controller's object (a mission keeps its infernal points there); null without one.
    virtual engine::Object* controllerObject() const = 0;
    // Appends an actor to the end of the initiative line, where the line's next sort places it.
    virtual void AppendActor(std::unique_ptr<IBattleSceneActor> actor) = 0;
    // A new stack of `count` (at least 1) copies of the creature template for the side on the tile, put in
    // the battle's lists and its initiative line; null, with the reason logged, for a missing creature or
    // side or a tile that is taken.
    virtual CreatureStack* InstantiateCreature(const engine::Template& creature, IBattlePlayer* player, FieldTile* tile,
                                               std::int32_t count) = 0;
    // The stack activates what lies on its tile; the activation runs inside the sequence.
    virtual void AnimateTileActions(CreatureStack* stack, AnimationSequence* sequence) = 0;
    // Adds to what the battle pays the first player on a victory.
    virtual void AddReward(const BattleReward& reward) = 0;

    // The fear rule of the melee fear attack: the frightened stack is marked for the current action and
    // steps one tile away from the source; false when it refused. By default ActionMeleeFear::ApplyFear.
    virtual bool ApplyFear(CreatureStack* target, CreatureStack* source);
    // The number of hex steps between two tiles over the board's existing tiles (with
    // passThroughImpassable any tile may be crossed); 2147483647 when there is no way. By default the steps
    // on a board without holes, what the battle's own search gives on a full board.
    virtual std::int32_t TileDistance(const FieldTile* a, const FieldTile* b, bool passThroughImpassable) const;
    // The living stacks of the battle in its list order. By default those standing on the board's tiles,
    // row by row.
    virtual std::vector<CreatureStack*> AliveStacks() const;
    // A stack asks to change the side it fights for (a control effect came or went). The change must not
    // happen while an army list is walked: a battle that walks its lists while effects are applied makes it
    // later with CreatureStack::ApplySideChange. By default it is made at once.
    virtual void OnSideChangeRequested(CreatureStack* stack);
    // Puts the placeable on the tile (and the further tiles it covers) when the tile is free for it; false
    // (logged) for a missing placeable or a tile that is not free. By default on the battle's board.
    virtual bool PlaceObject(Placeable* placeable, FieldTile* tile);
    // Effects as the battle applies and removes them (the model's rules by default).
    virtual CreatureStackEffect* AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player,
                                           CreatureStack* target, std::int32_t count);
    virtual void RemoveEffect(CreatureStackEffect* effect);
};

// What the running battle shows of what the rules did: the numbers, bars and marks over the stacks, each added
// to the step's sequence, and what the stacks' badges need to know of the screen.
class IBattleFeedback {
public:
    virtual ~IBattleFeedback() = default;
    // The template of a stack's badge; empty for none.
    virtual engine::Template badgeTemplate() const = 0;
    // The orthographic sizes of the board's camera and the interface's (0 when unknown): the help mark
    // scales by their ratio.
    virtual float worldCameraSize() const = 0;
    virtual float interfaceCameraSize() const = 0;

    virtual void ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical,
                                  engine::Object* customIndicator, AnimationSequence* sequence) = 0;
    virtual void ShowDamage(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints, bool critical,
                            AnimationSequence* sequence) = 0;
    virtual void ShowDamageAndDead(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                                   std::int32_t oldCount, std::int32_t newCount, bool critical,
                                   AnimationSequence* sequence) = 0;
    virtual void ShowHealing(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t healed,
                             AnimationSequence* sequence) = 0;
    virtual void ShowHealingStack(CreatureStack* stack, std::int32_t oldCount, std::int32_t newCount,
                                  std::int32_t healed, AnimationSequence* sequence) = 0;
    // The miss and evasion indicators over a stack.
    virtual void ShowMiss(CreatureStack* stack, AnimationSequence* sequence) = 0;
    virtual void ShowEvasion(CreatureStack* stack, AnimationSequence* sequence) = 0;
};

// The running battle as the board and its tiles see it: its rules and its feedback.
class IBattleScene : public IBattleRules, public IBattleFeedback {};

// The battle that is running now. Binding returns a connection that unbinds when it ends, so a battle
// controller that keeps it as a member unbinds whether or not it ever started. The latest binding wins;
// ending an older one leaves the newer in place.
class BattleSeam {
public:
    static IBattleScene* current() { return bound(); }
    // The hex steps between two tiles over every tile, as the running battle counts them (the plain steps
    // outside a battle).
    static std::int32_t TileDistance(const FieldTile* a, const FieldTile* b);
    [[nodiscard]] static engine::Connection Bind(IBattleScene& scene) {
        bound() = &scene;
        return engine::Connection([scene = &scene] {
            if (bound() == scene) bound() = nullptr;
        });
    }

private:
    // The battle bound in this engine run: a new run starts with none.
    static IBattleScene*& bound();
};

}  // namespace Kestrava
