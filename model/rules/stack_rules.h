// The rules of an exchange over plain numbers: how large a hit is, what it leaves of a stack, what a heal
// gives back, whether a stack may strike back, and how much an attack deals on average. Nothing here knows a
// scene, a component or a picture: the stack component gathers its numbers, asks these rules, and then shows
// and plays what they answer. Hit-point arithmetic is done in 64 bits with the maximum taken as at least 1 and
// stored back within the 32-bit range; the damage range is computed in 32-bit floats in the order written.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "model/catalogue/creature_attributes.h"
#include "model/effects/damage.h"

namespace Kestrava::StackRules {

// What the hit-point rules read of a stack.
struct StackNumbers {
    std::int32_t count = 0;
    // The top creature's hit points.
    std::int32_t hitPoints = 0;
    // One creature's maximum, through its effects.
    std::int32_t maxHitPoints = 0;
    // The count the stack started the battle with (the ceiling of a resurrecting heal).
    std::int32_t startCount = 0;
};

// The maximum hit points as the arithmetic uses them: at least 1, so that nothing is divided by zero and a
// stack's total never shrinks below its top creature.
std::int64_t DivisorHitPoints(const StackNumbers& stack);
// The top creature's hit points and the full ones below it (within the 32-bit range).
std::int32_t TotalHitPoints(const StackNumbers& stack);

// The striking side of a hit: its count and its damage factor.
struct Striker {
    std::int32_t count = 1;
    float damageFactor = 1;
};

// The range the whole striking side deals against the defender's defences. A raw hit ignores both the
// striker's factor and the defender's defences and counts `rawCount` creatures; without a striker the hit
// counts `rawCount` creatures with a factor of 1; without a defender it meets no defence. The log, when
// given, gets the attack, the defence and the intermediate range.
DamageData DamageRange(const DamageInput& input, const Striker* striker, std::int32_t rawCount,
                       const GameData::CreatureAttributes* defender, std::ostream* log = nullptr);

// One rolled hit from a range: the critical draw first (only when it can go either way: a chance of 100 or
// more always strikes critically, one below 1 never), then the spread; a critical hit deals 1.5 times. At
// least 1 when the range has damage, 0 when it has none.
struct Roll {
    std::int32_t value = 0;
    bool critical = false;
};
Roll RollDamage(const DamageData& range, std::ostream* log = nullptr);

// The average of a range as the computer player and the cards weigh it: the middle of the range, raised by
// half the critical chance's share.
float AverageDamage(const DamageData& range, std::int32_t criticalPercent);

// What a hit of `value` leaves of a stack. `total` is the stack's hit points before the hit and `dealt` the
// part of the hit it takes (never more than the total); scripts may change `dealt` or decide that the stack
// dies before the outcome is settled by StackAfterHit.
struct Hit {
    std::int32_t total = 0;
    std::int32_t dealt = 0;
};
Hit TakeHit(const StackNumbers& stack, std::int32_t value);

struct AfterHit {
    bool dies = false;
    std::int32_t count = 0;
    std::int32_t hitPoints = 0;
    // Creatures lost to the hit.
    bool lostCreatures = false;
};
// The stack after taking `dealt` of its `total`: dead when nothing is left or when it was not to survive,
// else the creatures left (never more than before) and the top creature's hit points.
AfterHit StackAfterHit(const StackNumbers& stack, std::int32_t total, std::int32_t dealt, bool survives = true);

// A heal of `amount` hit points: a plain heal fills the creatures there are, a resurrecting one brings back
// fallen creatures up to the start count, a spawning one adds creatures without a ceiling. Hit points above
// the maximum that the top creature holds (from an effect that raised it) are kept on top.
struct Healing {
    // False when nothing changes: the heal would take hit points away or leave no creature.
    bool applies = false;
    std::int32_t count = 0;
    std::int32_t hitPoints = 0;
    std::int32_t healed = 0;
};
Healing Heal(const StackNumbers& stack, std::int64_t amount, CreatureStackHealing mode);

// What the retaliation rule reads of a stack that was struck and of the one that struck it.
struct RetaliationCheck {
    bool sameSide = false;
    bool retaliatorDead = false;
    bool strikerDead = false;
    // Strikes back already made this turn.
    std::int32_t retaliated = 0;
    bool alwaysRetaliates = false;
    bool skipsTurn = false;
    // The current action told the stack not to strike back.
    bool toldNotTo = false;
    // Whether the two must stand next to each other, and whether they do.
    bool adjacencyRequired = false;
    bool adjacent = false;
};
// Whether the struck stack may strike back at all (its action must still be able to).
bool MayRetaliate(const RetaliationCheck& check);

}  // namespace Kestrava::StackRules
