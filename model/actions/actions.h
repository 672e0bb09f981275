// The actions of the creatures: melee, ranged and support kinds, and the hero spell kinds, on the action framework of
// model/creatures/creature_action.h. RegisterCreatureComponents() registers them with the creatures.
#pragma once

#include "model/actions/action_buff.h"
#include "model/actions/action_buff_mass.h"
#include "model/actions/action_melee.h"
#include "model/actions/action_ranged.h"
#include "model/actions/spell_kinds.h"

namespace Kestrava {

void RegisterActionComponents();

}  // namespace Kestrava
