// BattleStacks: the stacks that enter and leave the running battle, and their effects. A stack is set up as
// it enters (the hero's attributes and items, its kind's features, what the scene scripts give it), leaves
// the living when it dies and comes back when raised; a stack made during the battle (summoned, called)
// joins its side, the roster, the board and the initiative line. Effects are applied and removed by the
// model's rules; the sides hear of every hit.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/field_set.h"

namespace Kestrava {

class ActionBase;
class AnimationSequence;
class BattleFeedback;
class CreatureStack;
class CreatureStackEffect;
class FieldTile;
class IBattlePlayer;
class IBattleSceneActor;
class ICreatureStackEffectBuilder;
struct BattleRoster;

class BattleStacks {
public:
    BattleStacks(BattleRoster& roster, const BattleFeedback& feedback) : roster_(roster), feedback_(feedback) {}

    void InitializeCreature(CreatureStack* stack);
    void SetCreatureDead(CreatureStack* stack);
    void SetCreatureAlive(CreatureStack* stack);
    // A new stack of `count` (at least 1) copies of the creature template for the player on the tile; null,
    // with the reason logged, when one of them is missing or the tile is taken.
    // A side that is none of the battle's players is refused like a missing one.
    CreatureStack* InstantiateCreature(const engine::Template& creature, IBattlePlayer* player, FieldTile* tile,
                                       std::int32_t count);
    // Puts an actor that appeared during the round into the current round's line, where its initiative
    // places it against the acting stack.
    void PlaceInLine(IBattleSceneActor* actor);

    // Tells the sides of a hit: the dealer's and the receiver's.
    void OnCreatureDamage(CreatureStack* receiver, ActionBase* action, CreatureStack* dealer, bool critical,
                          AnimationSequence* sequence);

    CreatureStackEffect* AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                                   std::int32_t count);
    // False when the effect is not in its stack's list.
    bool RemoveEffectFromStack(CreatureStackEffect* effect);
    bool RemoveCastedEffects(CreatureStack* stack);
    bool RemoveEffects(CreatureStack* stack, const std::function<bool(CreatureStackEffect*)>& filter);

private:
    BattleRoster& roster_;
    const BattleFeedback& feedback_;
};

}  // namespace Kestrava
