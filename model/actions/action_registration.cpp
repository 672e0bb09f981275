// The names templates use for the action kinds.
#include "engine/core/component_registry.h"
#include "model/actions/actions.h"
#include "model/creatures/spell.h"

namespace Kestrava {

// Ties each component type to the string that templates write for it, so this has to run before a
// template naming one of them is built. The string and the type are independent arguments: the
// compiler accepts a mismatched pair, and renaming a class leaves existing templates valid as long
// as its string stays. A new component needs its own line here and a header that makes its type
// complete.
void RegisterActionComponents() {
    engine::ComponentRegistry::Register<ActionMelee>("ActionMelee");
    engine::ComponentRegistry::Register<ActionMeleeBurst>("ActionMeleeBurst");
    engine::ComponentRegistry::Register<ActionMeleeEffected>("ActionMeleeEffected");
    engine::ComponentRegistry::Register<ActionMeleeFear>("ActionMeleeFear");
    engine::ComponentRegistry::Register<ActionMeleeHalf>("ActionMeleeHalf");
    engine::ComponentRegistry::Register<ActionMeleeRetaliation>("ActionMeleeRetaliation");
    // Registering the base class does not cover its variants. A template naming ActionRanged gets
    // the plain shot, and each variant is reached only by its own name. The variants still take
    // the plain shot's fields, because their Fields methods call the base one first.
    engine::ComponentRegistry::Register<ActionRanged>("ActionRanged");
    engine::ComponentRegistry::Register<ActionRangedChargeAnimated>("ActionRangedChargeAnimated");
    engine::ComponentRegistry::Register<ActionRangedCharged>("ActionRangedCharged");
    engine::ComponentRegistry::Register<ActionRangedMiss>("ActionRangedMiss");
    engine::ComponentRegistry::Register<ActionBuff>("ActionBuff");
    engine::ComponentRegistry::Register<ActionBuffAndDamage>("ActionBuffAndDamage");
    engine::ComponentRegistry::Register<ActionBuffBackfire>("ActionBuffBackfire");
    engine::ComponentRegistry::Register<ActionHeal>("ActionHeal");
    engine::ComponentRegistry::Register<ActionBuffAll>("ActionBuffAll");
    engine::ComponentRegistry::Register<ActionBuffRandom>("ActionBuffRandom");
    engine::ComponentRegistry::Register<ActionArea>("ActionArea");
    engine::ComponentRegistry::Register<ActionWave>("ActionWave");
    engine::ComponentRegistry::Register<ActionWaveFear>("ActionWaveFear");
    engine::ComponentRegistry::Register<ActionWaveSplash>("ActionWaveSplash");
    engine::ComponentRegistry::Register<ActionCharge>("ActionCharge");
    engine::ComponentRegistry::Register<ActionDummy>("ActionDummy");
    // The ActionTargeted and ActionTargeting names differ by a few letters but stand for separate
    // types, as with ActionTargetedRaise and ActionTargetingRaiseCreature, so check both the type
    // and the string when editing a line.
    engine::ComponentRegistry::Register<ActionTargetedSimple>("ActionTargetedSimple");
    engine::ComponentRegistry::Register<ActionTargetedCall>("ActionTargetedCall");
    engine::ComponentRegistry::Register<ActionTeleport>("ActionTeleport");
    engine::ComponentRegistry::Register<ActionTargetedPlaceHealingItem>("ActionTargetedPlaceHealingItem");
    engine::ComponentRegistry::Register<ActionRandomEffect>("ActionRandomEffect");
    engine::ComponentRegistry::Register<ActionTargetingBuff>("ActionTargetingBuff");
    engine::ComponentRegistry::Register<ActionTargetingBuffAbilities>("ActionTargetingBuffAbilities");
    engine::ComponentRegistry::Register<ActionTargetingBuffLevel>("ActionTargetingBuffLevel");
    engine::ComponentRegistry::Register<ActionTargetingBuffNoSkip>("ActionTargetingBuffNoSkip");
    engine::ComponentRegistry::Register<ActionTargetingInfernalPoints>("ActionTargetingInfernalPoints");
    engine::ComponentRegistry::Register<ActionTargetingMove>("ActionTargetingMove");
    engine::ComponentRegistry::Register<ActionTargetingPlaceCreature>("ActionTargetingPlaceCreature");
    engine::ComponentRegistry::Register<ActionTargetingRaiseCreature>("ActionTargetingRaiseCreature");
    engine::ComponentRegistry::Register<ActionTargetingPlaceItem>("ActionTargetingPlaceItem");
    engine::ComponentRegistry::Register<ActionTargetingProximity>("ActionTargetingProximity");
    // Separate from ActionRanged above; a template naming one does not get the other.
    engine::ComponentRegistry::Register<ActionTargetingRanged>("ActionTargetingRanged");
    engine::ComponentRegistry::Register<ActionSpawn>("ActionSpawn");
    engine::ComponentRegistry::Register<ActionChest>("ActionChest");
    engine::ComponentRegistry::Register<ActionTargetedSpawn>("ActionTargetedSpawn");
    engine::ComponentRegistry::Register<ActionTargetedRaise>("ActionTargetedRaise");
    // From here on the entries are no longer named as actions, yet they go into the same registry,
    // so their names share one set with those above.
    engine::ComponentRegistry::Register<AppearAnimation>("AppearAnimation");
    engine::ComponentRegistry::Register<SpellMeta>("SpellMeta");
    engine::ComponentRegistry::Register<BuffSpell>("BuffSpell");
    engine::ComponentRegistry::Register<FireArrowSpell>("FireArrowSpell");
    engine::ComponentRegistry::Register<AllTargetSpell>("AllTargetSpell");
    engine::ComponentRegistry::Register<RandomTargetSpell>("RandomTargetSpell");
    engine::ComponentRegistry::Register<FireRainSpell>("FireRainSpell");
    engine::ComponentRegistry::Register<InspirationSpell>("InspirationSpell");
}

}  // namespace Kestrava
