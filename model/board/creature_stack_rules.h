// What a stack component hands the stack rules (model/rules/stack_rules.h): its numbers, and what the
// retaliation rule reads of it and the stack that struck it.
#pragma once

#include "model/rules/stack_rules.h"

namespace Kestrava {

class CreatureStack;

// The stack's count, top hit points, maximum through its effects and start count.
StackRules::StackNumbers NumbersOf(CreatureStack& stack);
// What the retaliation rule reads of `stack` struck by `target`; the adjacency only when it is asked for.
StackRules::RetaliationCheck RetaliationCheckFor(CreatureStack& stack, CreatureStack& target, bool checkProximity);
// Whether the stack would strike back at the target wherever the two stand, reading its action's state as it
// is: CreatureStack::CheckRetaliate without the proximity and without bringing the action up to date, so the
// computer player's scores ask it without changing anything.
bool WouldRetaliate(CreatureStack& stack, CreatureStack* target);

}  // namespace Kestrava
