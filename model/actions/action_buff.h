// Support actions on one stack: buffs that hand out effects (with or without damage) and the heal.
//
//   ActionBuff            damage when it has any, then `effect` without a roll, then `effect2` with its roll
//   ActionBuffAndDamage   the same split over the apply events of one use (damage first, effects later)
//   ActionBuffBackfire    costs the target hit points (never a creature) for `effect2` and `effect`
//   ActionHeal            heals `value` per creature of the owner, in a healing mode, with a sparkle
//
// They target by the legacy fields (target type, range, rangeMin) and act from where the owner stands, or
// from the nearest tile within `range` of the target (the buffs) when the range is limited. None of them
// strikes back or lets the target strike back.
//
// See docs/action-format.md.
#pragma once

#include <cstdint>

#include "model/board/activatables/activatable.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

class CreatureStackEffectBuilder;

// The owner's count, 1 without an owner: what support actions hand their effects out with.
std::int32_t OwnerCountOf(const ActionBase* action);
// The stack standing on the tile, null for none or no tile.
CreatureStack* StackOn(const FieldTile* tile);

class ActionBuff : public LegacyCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;

    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    ActionDamage GetDamageDisplayInfo() override;
    DamageInput GetDamageInput(FieldTile* target) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
    ActionDamageType damageType() const override { return damage.maxValue > 0 ? damage.type : ActionDamageType::None; }

    // Where a buff acts from: anywhere for an unlimited range (or none), else from within `range` steps of
    // the tile, walking to the nearest such free tile when the owner stands outside (-1 when it cannot).
    static std::int32_t GetDistanceToAct(FieldTile* tile, CreatureStack* owner, std::int32_t range, FieldTile*& from);

    ActionDamage damage;
    engine::Ref<CreatureStackEffectBuilder> effect;
    ActionEffect effect2;

protected:
    void Apply(FieldTile* target) override;
    // The two parts of a use, for the variants.
    void DealDamage(CreatureStack* stack);
    void AddEffects(CreatureStack* stack);
};

class ActionBuffAndDamage final : public ActionBuff {
public:
    void Fields(engine::FieldSet& f) override;

    // With it every apply event deals the damage and adds the effects; without it the first deals the
    // damage and the later ones add the effects.
    bool effectFirst = false;

protected:
    void StartAction(FieldTile* target) override;
    void Apply(FieldTile* target) override;

private:
    // Applications that found a stack in this use.
    std::int32_t order_ = 0;
};

class ActionBuffBackfire final : public ActionBuff {
public:
    void Fields(engine::FieldSet& f) override;
    // The raw damage a use costs the stack: the share of its full hit points, but never its top creature's
    // last one.
    std::int32_t BackfireDamage(CreatureStack* stack);

    float hpDamageFactor = 0;

protected:
    void Apply(FieldTile* target) override;
};

class ActionHeal final : public LegacyCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;

    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }

    // Played over the healed stack, in front of its row.
    engine::Template healEffectPrototype;
    // Per creature of the owner.
    std::int32_t value = 0;
    CreatureStackHealing mode = CreatureStackHealing::HitPointsOnly;

protected:
    void Apply(FieldTile* target) override;
};

}  // namespace Kestrava
