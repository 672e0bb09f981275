// The attack actions of the creatures: melee and ranged kinds on the action framework of
// model/creatures/creature_action.h. RegisterCreatureComponents() registers them with the creatures.
#pragma once

#include "model/actions/action_melee.h"
#include "model/actions/action_ranged.h"

namespace Kestrava {

void RegisterActionComponents();

}  // namespace Kestrava
