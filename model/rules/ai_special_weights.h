// The computer player's weights for its special abilities, over plain numbers: how much an ability is worth
// on a candidate and the weight the draw gives its use. The decision walks the board, gathers each
// candidate's numbers and asks these rules; nothing here reads a stack, a tile or an action, so tests call
// them with numbers alone. Every weight computed in floating point is kept within 0 and the largest 32-bit
// integer (SaturatedWeight).
#pragma once

#include <cstdint>

#include "model/effects/damage.h"

namespace Kestrava::SpecialWeights {

// The weight of a use the decision is sure of (a buff whose moment has come, a control, a silence), of a
// move that takes the mover where it must be, and of a meteor that strikes one stack alone.
inline constexpr std::int32_t Sure = 500;
inline constexpr std::int32_t Move = 1000;
inline constexpr std::int32_t Lone = 100;

// A ranged or melee special on its best-scored target: a thousand times the share of the damage the target
// absorbs (the score's k).
std::int32_t BestScoreWeight(float k);

// A charged shot is worth charging against a stack of at least six times its average damage (rounded down).
bool ChargeShotWorth(std::int32_t totalHitPoints, float chargedAverage);

// The neophyte's buff: the mover itself weighs a quarter; another stack weighs the more, the nearer it stands
// to three quarters of its start count. The use's weight is 300 per candidate over the sum of the weights.
float NeophyteCandidateWeight(bool self, std::int32_t count, std::int32_t startCount);
std::int32_t NeophyteBuffWeight(std::int32_t candidates, float sum);

// A wave from a tile whose neighbouring enemies would take `sum` on average, against the damage the default
// strike deals the main target (`reference`): 300 × sum / reference rounded to nearest, a thousand without a
// reference.
std::int32_t WaveWeight(float sum, float reference);

// The jarl's call: an ally that would deal `best` at most is worth calling over the one so far (`sofar`) when
// it deals more, and when the mover's own strike on the main target (`reference`) deals nothing or less than
// two and a half times as much.
bool JarlCallWorth(float best, float sofar, float reference);

// A meteor on a stack: the damage it takes, up to its hit points, and the splash's share of what each enemy
// next to it takes, up to theirs.
float MeteorPart(float averageDamage, std::int32_t totalHitPoints, float share = 1);
std::int32_t MeteorWeight(bool splashed);

// A summon on a point: an enemy the summoned kind of `speed` reaches after `distance` steps counts 1 (2 for a
// shooter) divided by the whole turns the walk takes, plus one. Reckoned in 64 bits; a speed of 0 or less
// counts nothing.
std::int64_t SummonReachWeight(bool shooter, std::int64_t distance, std::int64_t speed);

// How much of a heal of `amount` in all a stack needs (0 to 1): a plain heal fills its top creature, a
// resurrecting one also its fallen creatures up to its start count; a spawning one is always fully needed.
struct HealTarget {
    std::int64_t maxHitPoints = 0;
    std::int32_t hitPoints = 0;
    std::int32_t count = 0;
    std::int32_t startCount = 0;
};
float HealNeed(const HealTarget& target, std::int64_t amount, CreatureStackHealing mode);
// The heal's weight by the greatest need: 300 beyond 95 %, else fifty times the need.
std::int32_t HealWeight(float need);

// A battle cry over the mover's side: 10 when it would help one ally, a sure use for more.
std::int32_t CryWeight(std::int32_t allies);

// A freeze or roots: the allies a candidate would stop from striking or being struck. A shooter counts each
// melee ally next to it, a melee stack each shooter ally next to it twice; the weight is a hundred per count.
std::int32_t FreezeNeighbourCount(bool candidateShoots, bool neighbourShoots);
std::int32_t FreezeWeight(std::int32_t count);

// The jinn's slash: the share of the slash a target's hit points absorb (1 when it deals nothing), and its
// defence as the slash weighs it.
float SlashShare(float averageDamage, std::int32_t totalHitPoints);
float SlashDefence(float defenseFactor, std::int32_t physicalDefense, std::int32_t magicalDefense);

}  // namespace Kestrava::SpecialWeights
