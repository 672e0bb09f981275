/*
 * Limits an item's bonus to the player's stacks of one creature class and adds it to one
 * attribute. CanAffect decides by side and by the class name in the creature's metadata; Affect
 * then changes the attribute that the subclass chose at construction, by the value bound in
 * Fields. Affect does not look at the stack, so its caller has to ask CanAffect first.
 */
#include "model/tome1/creature_kind_item_effects.h"

#include <string>

#include "engine/core/component_registry.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/quantity.h"

namespace Kestrava::Tome1 {

namespace Quantity = Kestrava::GameData::Quantity;

void CreatureKindItemEffect::Fields(engine::FieldSet& f) {
    ItemEffect::Fields(f);
    f("value", value, -1000, 1000);
}

bool CreatureKindItemEffect::CanAffect(CreatureStack* stack) {
    if (SideOf(stack) != static_cast<int>(PlayerSide::Player)) return false;
    const Creature* creature = stack->creature();
    // A stack without a creature, or a creature without metadata, leaves meta null and counts as
    // not affected.
    const Kestrava::GameData::CreatureMetadata* meta = creature ? creature->metadata() : nullptr;
    return meta && meta->className == kind_;
}

void CreatureKindItemEffect::Affect(CreatureStack*, Kestrava::GameData::CreatureAttributes& attributes) {
    switch (change_) {
        case Change::PhysicalDefense:
            attributes.physicalDefense = Quantity::Add(attributes.physicalDefense, value);
            break;
        case Change::MagicalDefense: attributes.magicalDefense = Quantity::Add(attributes.magicalDefense, value); break;
        // The percentage is added to the factor, not multiplied into it: a value of 20 turns 1.5
        // into 1.7.
        case Change::DamageFactor: attributes.damageFactor += static_cast<float>(value) * 0.01f; break;
    }
}

void RegisterItemEffectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BeltBanditEffect>("BeltBanditEffect");
    ComponentRegistry::Register<BeltMonkEffect>("BeltMonkEffect");
    ComponentRegistry::Register<HelmStrawHatEffect>("HelmStrawHatEffect");
    ComponentRegistry::Register<WeaponBowEffect>("WeaponBowEffect");
    ComponentRegistry::Register<WeaponDaggerEffect>("WeaponDaggerEffect");
    ComponentRegistry::Register<WeaponSandSwordEffect>("WeaponSandSwordEffect");
}

}  // namespace Kestrava::Tome1
