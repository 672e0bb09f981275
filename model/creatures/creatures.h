// The creatures: the battle body of a creature kind, its scripts, the battle's actions as the creature sees
// them, and the animations that creatures and stacks play. Call RegisterCreatureComponents() once so that
// templates and scene files know the component kinds (the animation framework's are registered with them).
#pragma once

#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/creature_animation.h"
#include "model/creatures/creature_kind.h"
#include "model/creatures/creature_script.h"
#include "model/creatures/stack_animations.h"

namespace Kestrava {

void RegisterCreatureComponents();

}  // namespace Kestrava
