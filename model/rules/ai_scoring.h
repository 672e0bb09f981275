// The computer player's scores over plain numbers: how attractive a target is, how much of a threat a
// stack is to the mover's side, and the weights the draw takes. Nothing here reads the board or a stack:
// the decision gathers a target's numbers and asks these rules, so tests call them without a battle.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace Kestrava {

// How attractive attacking a stack is (0 and up), and the share of the attack's damage it can absorb,
// squared (1 when it has at least as many hit points as the attack's average damage).
struct PriorityPair {
    float value = 0;
    float k = 0;
};

// What the target score reads of a target, as the mover sees it.
struct TargetNumbers {
    // The attack's average damage against it, and its hit points in all.
    float averageDamage = 0;
    std::int32_t totalHitPoints = 0;
    // The mover's walking distance to it; `Unreachable` when no walk gets there.
    static constexpr std::int32_t Unreachable = std::numeric_limits<std::int32_t>::max();
    std::int32_t distance = Unreachable;
    bool shooter = false;
    // It has yet to act this round.
    bool inInitiativeLine = false;
    // It would strike back at the mover.
    bool retaliates = false;
    // Its threat to the mover's side (ThreatOf), when it has an action to threaten with.
    std::optional<float> threat;
    // Its speed through its effects (0: it cannot move), and whether it skips its turn.
    std::int32_t effectiveSpeed = 0;
    bool skipsTurn = false;
    // It is neutral and the mover is not.
    bool neutral = false;
};

// The score: the damage it can take, less the farther it stands (a quarter when out of reach), doubled for
// a shooter and for a stack that will not strike back, half as much again while it has yet to act, times its
// threat; a tenth as much when it skips its turn, three tenths when it cannot move and does not shoot, half
// when it is neutral.
PriorityPair ScoreTarget(const TargetNumbers& target);

// The turns a stack needs before it can act on a tile `distance` steps away, with `points` left this turn and
// `speed` a turn: 0 within this turn; none for a negative distance or a speed below 1.
std::optional<std::int32_t> TurnsToAct(std::int32_t distance, std::int32_t points, std::int32_t speed);

// A stack's threat from the turns it needs to act on each stack of the mover's side: nearest first, each
// stack adds (1 / (turns + 1) + 1) divided by its place in that order.
float ThreatOf(std::vector<std::int32_t> turns);

// The weight of a target in the draw: ceil(10 × value), within 0 and the largest 32-bit integer (+infinity
// is the highest weight, not the lowest).
std::int32_t TargetPriority(float value);
// A weight computed in floating point, rounded down (or to nearest, halves to even) and kept within 0 and the
// largest 32-bit integer.
std::int32_t SaturatedWeight(float weight, bool roundToNearest = false);

}  // namespace Kestrava
