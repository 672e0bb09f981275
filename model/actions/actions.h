// The actions of the creatures: melee, ranged, area, wave, charge, support and targeted kinds, the targeting
// components and the hero spell kinds, on the action framework of model/creatures/creature_action.h.
// RegisterCreatureComponents() registers them with the creatures.
#pragma once

#include "model/actions/action_area.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_buff_mass.h"
#include "model/actions/action_charge.h"
#include "model/actions/action_melee.h"
#include "model/actions/action_ranged.h"
#include "model/actions/action_spawn.h"
#include "model/actions/action_targeted.h"
#include "model/actions/action_targeted_spawn.h"
#include "model/actions/spell_kinds.h"
#include "model/actions/targeting.h"

namespace Kestrava {

void RegisterActionComponents();

}  // namespace Kestrava
