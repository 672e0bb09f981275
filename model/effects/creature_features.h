// Creature features: the innate traits of a creature kind (always retaliating, evading attacks, being
// immovable, attacking without provoking retaliation, resisting physical missiles, being timid). Each is a
// creature script on the creature template that is also an effect builder: when a stack is set up for
// battle, every feature of its creature appends its effect, which has no cookies, is always active and stays
// for the whole battle.
#pragma once

#include <memory>

#include "engine/core/field_set.h"
#include "model/creatures/creature_script.h"
#include "model/effects/creature_stack_effect.h"

namespace Kestrava {

class CreatureFeature : public CreatureScript, public ICreatureStackEffectBuilder {
public:
    bool CanAffect(CreatureStack* /*stack*/) override { return true; }
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override { return nullptr; }
};

// The effect of a feature: no id, always active, a mechanic with no arrow, description or visual.
class CreatureFeatureEffect : public CreatureStackEffect {
public:
    std::string id() const override { return {}; }
    bool isActive() const override { return true; }
    CreatureStackEffectType type() const override { return CreatureStackEffectType::Mechanics; }
    CreatureStackEffectIndication GetIndication() const override { return CreatureStackEffectIndication::None; }
};

class AlwaysRetaliateFeature final : public CreatureFeature {
public:
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
};

class ImmovableFeature final : public CreatureFeature {
public:
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
};

class NoEnemyRetaliationFeature final : public CreatureFeature {
public:
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
};

// Evades at most one melee or ranged attack of the other side between two of the stack's own turns.
class EvasionFeature final : public CreatureFeature {
public:
    void Fields(engine::FieldSet& f) override;
    void OnNewTurn() override { evaded_ = false; }
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    // The evasion rule for an action about to apply.
    void CheckEvasion(CreatureStack* source, ActionBase* action, ActionState& state);
    bool evaded() const { return evaded_; }

    float evasionProbability = 0.5f;

private:
    bool evaded_ = false;
};

// Physical missiles deal only part of their damage (at least 1).
class SkeletonResistanceFeature final : public CreatureFeature {
public:
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;

    float damageFactor = 0.67f;
};

// A hit from an adjacent enemy may frighten the stack away (the fear rule of the battle); a frightened
// stack is told to defend when its next turn begins. `fearProbability` is the chance of staying calm: the
// stack is frightened when a draw in [0, 1) is at least that value, so 1 never frightens it and 0 always
// does (when the fear rule succeeds).
class TimidFeature final : public CreatureFeature {
public:
    static constexpr const char* DefendOnceKey = "defendOnce";

    void Fields(engine::FieldSet& f) override;
    void OnNextCreatureTurn(CreatureStack* stack) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    // The fear rule after a hit on the timid stack.
    void CheckFear(CreatureStack* source);
    bool scared() const { return scared_; }

    engine::Template fearIndicator;
    float fearProbability = 0.5f;

private:
    bool scared_ = false;
};

}  // namespace Kestrava
