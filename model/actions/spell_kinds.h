// The kinds of hero spells. A spell has no owner: it reaches the whole board from nowhere.
//
//   LegacySpell        a spell cast on one tile chosen by side (its target type)
//   BuffSpell          adds its effects to the chosen stack, without a roll
//   FireArrowSpell     magical damage on the chosen stack, from the hero's Leadership
//   MultiTargetSpell   the mass step of the mass buffs over the stacks it picks itself:
//     AllTargetSpell     every stack of a side (and kinds)
//     InspirationSpell   the same, counting the effects that took
//     RandomTargetSpell  at most `maxTargets` of them, drawn at random
//     FireRainSpell      the same, its damage raised by the hero's Leadership
//
// The hero's numbers are read once, when the battle makes its copy of the spell, and kept apart from the
// authored ones, so a spell cast in one battle after another deals the same.
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/actions/mass_targets.h"
#include "model/actions/multi_target_step.h"
#include "model/board/activatables/activatable.h"
#include "model/creatures/spell.h"

namespace Kestrava {

class CreatureStackEffectBuilder;

// The current hero's Leadership with the bonuses of the items worn (the save in use's); 0 without a hero.
std::int32_t HeroLeadership();

class LegacySpell : public Spell {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetType GetTargetType() override { return targetType; }
    // The side test against the spell's side, over the whole board.
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    bool RequiresTargeting() override { return true; }

    ActionTargetType targetType = ActionTargetType::None;
};

class BuffSpell final : public LegacySpell {
public:
    void Fields(engine::FieldSet& f) override;

    std::vector<engine::Ref<CreatureStackEffectBuilder>> effects;

protected:
    void Apply(FieldTile* target) override;
};

class FireArrowSpell final : public LegacySpell {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    DamageInput GetDamageInput(FieldTile* target) override;
    ActionDamage GetDamageDisplayInfo() override { return cachedDamage_; }
    ActionDamageType damageType() const override { return ActionDamageType::Magical; }
    const ActionDamage& cachedDamage() const { return cachedDamage_; }

    float minDamageFactor = 0;
    float maxDamageFactor = 0;

protected:
    void Apply(FieldTile* target) override;

private:
    ActionDamage cachedDamage_{ActionDamageType::Magical, 0, 0, 0};
};

class MultiTargetSpell : public LegacySpell {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic(FieldTile* target) override;
    bool RequiresTargeting() override { return false; }
    float GetAverageDamage(CreatureStack* enemy) const override;
    DamageInput GetDamageInput(FieldTile* target) override;
    ActionDamage GetDamageDisplayInfo() override;

    virtual void GetTargets(std::vector<FieldTile*>& targets) = 0;
    // The damage a cast deals: the authored one unless a kind raises it.
    virtual const ActionDamage& castDamage() const { return damage; }
    const std::vector<FieldTile*>& targets() const { return targets_; }

    ActionDamage damage;
    std::vector<ActionEffect> effects;
    std::string perTargetAnimationTrigger;
    engine::Ref<AnimationBase> perTargetAnimation;

protected:
    void Apply(FieldTile* target) override;
    void DealDamage(CreatureStack* stack);

private:
    std::vector<FieldTile*> targets_;
};

class AllTargetSpell : public SideTargetsOf<MultiTargetSpell> {};

class RandomTargetSpell : public RandomSideTargetsOf<MultiTargetSpell> {};

class FireRainSpell final : public RandomTargetSpell {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    const ActionDamage& castDamage() const override { return castDamage_; }

    float minDamageFactor = 0;
    float maxDamageFactor = 0;

private:
    ActionDamage castDamage_;
};

class InspirationSpell final : public AllTargetSpell {
public:
    // Effects that took in the running (or last) cast, one per effect and stack.
    std::int32_t unitsAffected = 0;

protected:
    void StartAction(FieldTile* target) override;
    void Apply(FieldTile* target) override;
    void FinishAction() override;
};

}  // namespace Kestrava
