// Targeted creature actions: special actions of a creature whose targets a targeting component on the same
// object decides (targeting.h). None of them strikes back or provokes a blow back.
//
//   TargetedCreatureAction         the base: every targeting question goes to the component
//   ActionTargetedSimple           a strike with effects (the effects' rolls come first, the effects after
//                                  the damage)
//   ActionTargetedCall             the stack on the tile gets an extra turn right after the acting one
//   ActionTeleport                 the owner is set down on the tile without walking
//   ActionTargetedPlaceHealingItem an item on the tile that heals the stack that steps on it
//   ActionRandomEffect             one effect drawn by weight (each item weighs its success percent)
//   TargetedSpell                  the hero spells' counterpart of the base (no kind of its own yet): it
//                                  needs a tile exactly when it has a component
//
// See docs/action-format.md.
#pragma once

#include <string>
#include <vector>

#include "model/actions/targeting.h"
#include "model/board/activatables/activatable.h"
#include "model/creatures/spell.h"

namespace Kestrava {

// Logs that a targeted action (a creature's or a spell) has no targeting component.
void LogMissingTargeting(const ActionBase& action);
// The reach a targeting component outlines around its owner; 0 without a component.
std::int32_t OutlinedRangeOf(const engine::Ref<ActionTargetingBase>& targeting);

// What every targeted action does with its component: refreshes and sets it up with itself, and hands it
// every question about targets; without one no tile is a target and the action acts nowhere.
template <class Base>
class TargetedActionOf : public Base, public ITargetedAction {
public:
    void Fields(engine::FieldSet& f) override {
        Base::Fields(f);
        f("targeting", targeting);
    }
    void UpdateState() override {
        Base::UpdateState();
        if (ActionTargetingBase* t = targeting.get()) t->UpdateState();
    }
    // The base's own set-up (a creature action's initial cooldown), then the component's; an action without
    // its component is logged.
    void Initialize() override {
        Base::Initialize();
        if (ActionTargetingBase* t = targeting.get()) {
            t->Initialize(this);
        } else {
            LogMissingTargeting(*this);
        }
    }
    ActionTargetType GetTargetType() override {
        ActionTargetingBase* t = targeting.get();
        return t ? t->GetTargetType() : ActionTargetType::None;
    }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override {
        ActionTargetingBase* t = targeting.get();
        return t ? t->CheckTarget(tile) : ActionTargetCheckInfo::None;
    }
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override {
        from = nullptr;
        ActionTargetingBase* t = targeting.get();
        return t ? t->GetDistanceToAct(tile, from) : -1;
    }
    void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) override {
        if (ActionTargetingBase* t = targeting.get()) t->EnumerateCreatureTargets(visit);
    }
    void StartWaitingState(WaitingForPlayerActionState* state) override {
        if (ActionTargetingBase* t = targeting.get()) t->StartWaitingState(state);
    }
    void FinishWaitingState(WaitingForPlayerActionState* state) override {
        if (ActionTargetingBase* t = targeting.get()) t->FinishWaitingState(state);
    }
    // The reach its component outlines (none without one).
    bool NeedsRangeOutline() const override { return OutlinedRangeOf(targeting) > 0; }
    std::int32_t outlineRange() const override { return OutlinedRangeOf(targeting); }
    ActionTargetingBase* GetTargeting() override { return targeting.get(); }

    engine::Ref<ActionTargetingBase> targeting;
};

class TargetedCreatureAction : public TargetedActionOf<CreatureAction> {
public:
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }

protected:
    std::int32_t ownerCount() const;
};

class ActionTargetedSimple final : public TargetedCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    DamageInput GetDamageInput(FieldTile* target) override;
    ActionDamage GetDamageDisplayInfo() override;
    ActionDamageType damageType() const override { return damage.type; }

    ActionDamage damage;
    std::vector<ActionEffect> effects;

protected:
    void Apply(FieldTile* target) override;
};

// A stack calls another into action, never itself: the owner's own tile is no target, and it is not among
// the stacks the action lists.
class ActionTargetedCall final : public TargetedCreatureAction {
public:
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) override;

protected:
    void Apply(FieldTile* target) override;
};

class ActionTeleport final : public TargetedCreatureAction {
public:
    // Not for an owner that cannot move this turn.
    bool IsAvailable() override;

protected:
    void Apply(FieldTile* target) override;
};

class ActionTargetedPlaceHealingItem final : public TargetedCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    // The variation drawn for the running use; -1 for none.
    std::int32_t variation() const { return variation_; }

    std::int32_t healing = 0;
    CreatureStackHealing mode = CreatureStackHealing::HitPointsOnly;
    // A sprite projectile, whose flight takes the chosen variation's animation.
    engine::Ref<AnimationBase> spriteProjectile;
    engine::Template itemPrototype;
    std::vector<std::string> variations;

protected:
    void StartAction(FieldTile* target) override;
    void Apply(FieldTile* target) override;

private:
    std::int32_t variation_ = -1;
};

class ActionRandomEffect final : public TargetedCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic(FieldTile* target) override;
    // The item a draw r in [0, the sum of the weights) chooses: each item takes as many values of r as its
    // success percent, in order; -1 when no item has any weight.
    std::int32_t ItemFor(std::int32_t r) const;
    // The sum of the items' success percents.
    std::int32_t TotalWeight() const;
    // The item drawn for the running use; -1 for none.
    std::int32_t currentItem() const { return currentItem_; }

    std::vector<ActionEffect> items;

protected:
    void Apply(FieldTile* target) override;

private:
    std::int32_t currentItem_ = -1;
};

// The hero spells' counterpart: it needs a tile exactly when it has a component.
class TargetedSpell : public TargetedActionOf<Spell> {
public:
    bool RequiresTargeting() override { return static_cast<bool>(targeting); }
};

}  // namespace Kestrava
