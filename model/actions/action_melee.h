// Melee attacks: the owner walks to the nearest free tile next to its target (around every stack and
// obstacle) and strikes, dealing its damage and attaching its effects. The variants change one thing each:
//
//   ActionMeleeBurst        every `hitsTilBurst`-th use is a stronger blow with its own animation
//   ActionMeleeEffected     another animation while the owner carries the effect `effectId`
//   ActionMeleeFear         after the blow, may frighten a stack of level 2 or lower one tile away
//   ActionMeleeHalf         first takes half the target's hit points as raw damage
//   ActionMeleeRetaliation  only defenders of `minRetaliationLevel` or above strike back
//
// See docs/action-format.md.
#pragma once

#include <string>
#include <vector>

#include "model/board/activatables/activatable.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

// The expected damage of an attack's whole stack against the enemy without effects: the middle of the range,
// raised by half the critical percent (a critical hit deals one and a half times).
float AverageAttackDamage(const ActionBase& action, CreatureStack* enemy, const ActionDamage& damage,
                          std::int32_t criticalPercent);

// The creature level of a stack's kind (its stars); 0 when the kind has no catalogue entry.
std::int32_t CreatureLevel(const CreatureStack* stack);

class ActionMelee : public LegacyCreatureAction {
public:
    ActionMelee();
    void Fields(engine::FieldSet& f) override;

    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    ActionDamage GetDamageDisplayInfo() override;
    DamageInput GetDamageInput(FieldTile* target) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    bool CanRetaliate() override { return canRetaliate; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return canProvokeRetaliation; }
    bool isMeleeAttack() const override { return true; }
    ActionDamageType damageType() const override { return damage.type; }

    ActionDamage damage;
    std::vector<ActionEffect> effects;
    bool canRetaliate = true;
    bool canProvokeRetaliation = true;

protected:
    void Apply(FieldTile* target) override;
    // The owner's count, 1 without owner: what the effects are applied with.
    std::int32_t ownerCount() const;
};

class ActionMeleeBurst final : public ActionMelee {
public:
    void Fields(engine::FieldSet& f) override;
    DamageInput GetDamageInput(FieldTile* target) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    // Whether the coming use is a burst, and whether the running one is.
    bool nextIsBurst() const { return hitsTilBurst > 0 && hits_ + 1 >= hitsTilBurst; }
    bool isBurst() const { return burst_; }

    std::int32_t hitsTilBurst = 0;
    engine::Ref<AnimationBase> burstAnimation;
    ActionDamage burstDamage;

protected:
    void StartAction(FieldTile* target) override;
    IAnimation* ResolveAnimation() override;
    void Apply(FieldTile* target) override;

private:
    std::int32_t hits_ = 0;
    bool burst_ = false;
};

class ActionMeleeEffected final : public ActionMelee {
public:
    void Fields(engine::FieldSet& f) override;

    std::string effectId;
    engine::Ref<AnimationBase> effectedAnimation;

protected:
    void StartAction(FieldTile* target) override;
    IAnimation* ResolveAnimation() override;

private:
    bool effected_ = false;
};

class ActionMeleeFear final : public ActionMelee {
public:
    static constexpr const char* FearedKey = "IsFeared";

    void Fields(engine::FieldSet& f) override;

    // Frightens the target: marks it for the current action (it does not strike back at it) and, when it
    // can move, queues its step to the first free neighbour of its tile that is not next to the source.
    // False for a missing or dead target, or one already frightened in this action.
    static bool ApplyFear(CreatureStack* target, CreatureStack* source);
    // Shows a stack just frightened on the tile: the animation plays in the sequence from the source to the
    // tile, and a copy of the indicator template stands over it at its creature's height.
    static void ShowFear(AnimationBase* animation, const engine::Template& indicator, AnimationSequence* sequence,
                         CreatureStack* source, FieldTile* tile);

    engine::Ref<AnimationBase> fearAnimation;
    engine::Template fearIndicator;
    // The chance that a blow does not frighten: fear is tried when a draw in [0, 1) is at least this.
    float fearProbability = 0.5f;

protected:
    void Apply(FieldTile* target) override;
};

class ActionMeleeHalf final : public ActionMelee {
public:
    void Fields(engine::FieldSet& f) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    DamageInput GetDamageInput(FieldTile* target) override;

    engine::Ref<engine::Object> customIndicator;

protected:
    void Apply(FieldTile* target) override;
};

class ActionMeleeRetaliation final : public ActionMelee {
public:
    void Fields(engine::FieldSet& f) override;
    bool CanProvokeRetaliation(CreatureStack* retaliator) override;

    std::int32_t minRetaliationLevel = 0;
};

}  // namespace Kestrava
