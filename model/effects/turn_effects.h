// The status effects that decide whether a stack may move, act or use its special actions, whether attacks
// land, which side a stack fights for, and damage over time: burn, control, evasion, freeze, ranged veil,
// silence, skip turn, stun and veil. Several act through the counters of the stack's attributes
// ("cantMove", "skipTurn", "silence").
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/instance.h"
#include "model/effects/damage.h"
#include "model/effects/effect_kinds.h"

namespace Kestrava {

class AnimationBase;

// Burns at the start of each of the stack's turns: one hit for all the creatures that set it alight.
class BurnEffect final : public DescribedEffectBuilder {
public:
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
    ActionDamage damage;
    engine::Ref<AnimationBase> damageAnimation;
};

// The stack fights for the side that applied it until the effect ends.
class ControlEffect final : public DescribedEffectBuilder {
public:
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
};

class EvasionEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Evasion";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    float evasionProbability = 0.5f;
    std::int32_t turns = 2;
};

// The kinds that only count turns and raise one counter, or make attacks miss.
class FreezeEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Freeze";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
};

class RangedVeilEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "RangedVeil";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
    float missChance = 1;
};

class SilenceEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Silence";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
};

// A turn a stack gives up itself; each application is an effect of its own.
class SkipTurnEffect final : public CreatureStackEffectBuilder {
public:
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
};

// Skips `turns` of the stack's turns. It is ticked as each turn starts, before the turn loop asks whether
// the turn is skipped, so a cookie lasts one tick more than its turns: the tick that ends it is the start of
// the first turn the stack plays again.
class StunEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Stun";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
};

class VeilEffect final : public DescribedEffectBuilder {
public:
    static constexpr const char* Id = "Veil";
    void Fields(engine::FieldSet& f) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;
    std::int32_t turns = 1;
    float missChance = 1;
};

}  // namespace Kestrava
