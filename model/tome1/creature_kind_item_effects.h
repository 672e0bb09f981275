// The first campaign's own item effects: each strengthens the hero's stacks of one creature kind, by a
// defence or by a share of the damage factor. Like every item effect they are builder components on the
// item's template; the battle applies them to every stack as it is set up.
//
// Scene field of each: "value" (defence points, or percent of damage factor).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/field_set.h"
#include "model/items/item_effects.h"

namespace Kestrava::Tome1 {

// An item effect on the hero's stacks whose creature is of one kind.
class CreatureKindItemEffect : public ItemEffect {
public:
    enum class Change : std::int32_t { PhysicalDefense, MagicalDefense, DamageFactor };

    CreatureKindItemEffect(std::string_view kind, Change change) : kind_(kind), change_(change) {}

    void Fields(engine::FieldSet& f) override;
    // A stack of the hero's side whose creature's kind is this effect's.
    bool CanAffect(CreatureStack* stack) override;
    // Defences grow by `value`; the damage factor by `value` hundredths.
    void Affect(CreatureStack* target, Kestrava::GameData::CreatureAttributes& attributes) override;

    std::string_view kind() const { return kind_; }

    std::int32_t value = 0;

private:
    std::string_view kind_;
    Change change_;
};

class BeltBanditEffect final : public CreatureKindItemEffect {
public:
    BeltBanditEffect() : CreatureKindItemEffect("Scout", Change::PhysicalDefense) {}
};

class BeltMonkEffect final : public CreatureKindItemEffect {
public:
    BeltMonkEffect() : CreatureKindItemEffect("Healer", Change::MagicalDefense) {}
};

class HelmStrawHatEffect final : public CreatureKindItemEffect {
public:
    HelmStrawHatEffect() : CreatureKindItemEffect("Peasant", Change::PhysicalDefense) {}
};

class WeaponBowEffect final : public CreatureKindItemEffect {
public:
    WeaponBowEffect() : CreatureKindItemEffect("Archer", Change::DamageFactor) {}
};

class WeaponDaggerEffect final : public CreatureKindItemEffect {
public:
    WeaponDaggerEffect() : CreatureKindItemEffect("Scout", Change::DamageFactor) {}
};

class WeaponSandSwordEffect final : public CreatureKindItemEffect {
public:
    WeaponSandSwordEffect() : CreatureKindItemEffect("Footman", Change::DamageFactor) {}
};

// Registers the six kinds under the names the item templates give them. Safe to call more than once.
void RegisterItemEffectComponents();

}  // namespace Kestrava::Tome1
