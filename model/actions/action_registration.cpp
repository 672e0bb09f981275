// The names templates use for the action kinds.
#include "engine/core/component_registry.h"
#include "model/actions/actions.h"
#include "model/creatures/spell.h"

namespace Kestrava {

void RegisterActionComponents() {
    engine::ComponentRegistry::Register<ActionMelee>("ActionMelee");
    engine::ComponentRegistry::Register<ActionMeleeBurst>("ActionMeleeBurst");
    engine::ComponentRegistry::Register<ActionMeleeEffected>("ActionMeleeEffected");
    engine::ComponentRegistry::Register<ActionMeleeFear>("ActionMeleeFear");
    engine::ComponentRegistry::Register<ActionMeleeHalf>("ActionMeleeHalf");
    engine::ComponentRegistry::Register<ActionMeleeRetaliation>("ActionMeleeRetaliation");
    engine::ComponentRegistry::Register<ActionRanged>("ActionRanged");
    engine::ComponentRegistry::Register<ActionRangedChargeAnimated>("ActionRangedChargeAnimated");
    engine::ComponentRegistry::Register<ActionRangedCharged>("ActionRangedCharged");
    engine::ComponentRegistry::Register<ActionRangedMiss>("ActionRangedMiss");
    engine::ComponentRegistry::Register<SpellMeta>("SpellMeta");
}

}  // namespace Kestrava
