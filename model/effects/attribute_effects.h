// The status effects that change a stack's numbers or the damage it deals and takes: attack bonus, burst,
// concentration, defence, defence factor, fear, the goblin bottle, the golem defence, inspiration, speed
// bonus, the defence stance and weakness. Each is a builder component on an action, spell or creature
// template; its effect and cookies are made when the battle applies it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/instance.h"
#include "model/effects/effect_kinds.h"

namespace Kestrava {

// Holds the authored numbers of twelve status effects and the factory methods that turn them into
// battle objects. CreateEffect supplies the object that sits in a stack's list and receives the
// battle's hooks, while CreateEffectCookie supplies one application of it. Both methods of a class
// must agree on the cookie type, because a typed effect's AddCookie refuses any other kind. Fields
// ties the public members to their scene names, and the initialisers are the values a builder
// starts with.
class AnimationBase;

// Shares its described base with burst and weakness. The other builders here extend
// CreatureStackEffectBuilder directly and inherit a CanAffect that accepts every stack.
class AttackEffect final : public DescribedEffectBuilder {
public:
    // Belongs to the C++ class, whereas className is authored per builder and is what
    // BuiltCreatureStackEffect returns as its id. Changing this constant leaves that id as it was.
    static constexpr const char* Id = "AttackBonus";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    float bonus = 0.1f;
    std::int32_t turns = 2;
};

// Has no turns field, so its duration cannot be authored here. All three bonuses start at zero and
// have to be filled in on the template.
class BurstEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Burst";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t speedBonus = 0;
    float damageBonus = 0;
    float defenceBonus = 0;
};

class ConcentrationEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "Concentration";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    // None is the neutral value: a cookie with it leaves the arrow combined from the effect's
    // other cookies unchanged.
    CreatureStackEffectIndication indication = CreatureStackEffectIndication::None;
    std::int32_t turns = 1;
};

// StandardDefenseEffect repeats these buffs and their defaults in fields of its own, without an
// indication, so a changed default here does not reach it.
class DefenseEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "Defense";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    CreatureStackEffectIndication indication = CreatureStackEffectIndication::None;
    float physicalDefenseBuff = 20;
    float magicalDefenseBuff = 20;
    std::int32_t turns = 1;
};

class DefenseFactorEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "DefenseFactor";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    float factor = 1;
    std::int32_t turns = 2;
};

// Both decreases start at zero, so only the duration has a non-zero default.
class FearEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "Fear";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
    std::int32_t initiativeDecrease = 0;
    float damageDecrease = 0;
};

// Doubles the damage of the stack's attacks and plays its animation as they start.
class GoblinBottleEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "GoblinBottle";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    // A Ref does not keep the animation alive and may be empty, so it has to be tested before use.
    engine::Ref<AnimationBase> attackAnimation;
};

class GolemDefenseEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "GolemDefense";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    CreatureStackEffectIndication indication = CreatureStackEffectIndication::None;
    float factor = 1;
    std::int32_t speedPenalty = 1;
    // Matches the name and default of CreatureStackEffect::activateBeforeTurn, which picks the
    // tick that handles an effect: the start of its stack's turn when true, the end when false.
    bool activateBeforeTurn = false;
    std::int32_t turns = 1;
};

class InspirationEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "Inspiration";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
    std::int32_t initiativeIncrease = 0;
};

// Carries a whole-number bonus and no turns field, unlike the attack bonus, which is a float with
// a duration.
class SpeedEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "SpeedBonus";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t bonus = 0;
};

// The defence stance a stack takes on itself.
class StandardDefenseEffect final : public CreatureStackEffectBuilder {
public:
    static constexpr const char* Id = "StandardDefense";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    float physicalDefenseBuff = 20;
    float magicalDefenseBuff = 20;
    std::int32_t turns = 1;
};

class WeaknessEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Weakness";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    // Starts at 0.1, while the factors of DefenseFactorEffect and GolemDefenseEffect start at 1,
    // so a value should not be copied between them on the strength of the shared name.
    float factor = 0.1f;
    std::int32_t turns = 1;
};

}  // namespace Kestrava
