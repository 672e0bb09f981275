// How effects come onto a stack, leave it and tick with its turns. The battle applies and removes effects
// through these (IBattleScene::AddEffect and RemoveEffect use them unless the battle does more), and its turn
// loop runs TickEffects at the start and at the end of a stack's turn.
#pragma once

#include <cstdint>

#include "engine/core/routine.h"

namespace Kestrava {

class CreatureStack;
class CreatureStackEffect;
class IBattlePlayer;
class ICreatureStackEffectBuilder;

// Registers the builders, features, visuals and spell-use counters with the component registry.
void RegisterEffectComponents();

namespace EffectRules {

// One application of the builder to the target: nothing (null) for a missing or dead target or one the
// builder cannot affect. The builder's cookie, given the player and count, joins the newest effect of the
// target with the same non-empty id; otherwise a new effect is appended and takes the cookie. A cookie of
// another kind than that effect's is refused and logged (null). Returns the effect that took it.
CreatureStackEffect* Apply(ICreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                           std::int32_t count);
// Cleans the effect and takes it out of its stack's list.
void Remove(CreatureStackEffect* effect);
// Appends the effect of every feature on the stack's creature (or its children) that may affect it, as a
// stack is set up for battle.
void AddCreatureFeatures(CreatureStack* stack);

// One tick of the stack's effects handled in this phase (beforeTurn: those with activateBeforeTurn).
// Each effect's OnBeforeNewTurn runs and is waited for; then every cookie not yet ticked in this round is
// ticked and removed when over, the effect leaving the list once it has no active cookies; then, while the
// effect is still active, its OnNewTurn runs and is waited for. The badge and visual are refreshed after a
// pass that ticked anything.
engine::Routine TickEffects(CreatureStack* stack, bool beforeTurn, std::int32_t round);

}  // namespace EffectRules
}  // namespace Kestrava
