// The charge that prepares a stronger shot, and the empty action.
//
//   ActionCharge  puts a charge marker on its owner; the owner's charged shot (`chargedAction`, an
//                 ActionRangedCharged) spends it on its next shot fired away from enemies. While the charge
//                 holds the charge action is not available. It targets its owner only.
//   ActionDummy   never available, never a target, nothing to do.
//
// See docs/action-format.md.
#pragma once

#include <memory>

#include "model/actions/action_ranged.h"
#include "model/effects/creature_stack_effect.h"

namespace Kestrava {

class ActionCharge final : public LegacyCreatureAction, public ICreatureStackEffectBuilder {
public:
    // The marker: no id (it never merges), always active, a mechanic of the positive kind, shown with the
    // charge's visual. It lasts until the charged shot spends it.
    class Effect final : public CreatureStackEffect {
    public:
        std::string id() const override { return {}; }
        bool isActive() const override { return true; }
        CreatureStackEffectType type() const override { return CreatureStackEffectType::Mechanics; }
        CreatureStackEffectIndication GetIndication() const override { return CreatureStackEffectIndication::Positive; }
        CreatureStackEffectVisual* GetVisualization() const override { return visual.get(); }

        engine::Ref<CreatureStackEffectVisual> visual;
    };

    void Fields(engine::FieldSet& f) override;
    // A charge without its charged shot is logged once here and is never available.
    void Initialize() override;
    bool IsAvailable() override;
    // Only the owner's own tile is a target.
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) override;
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }

    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override { return nullptr; }
    bool CanAffect(CreatureStack* stack) override;

    engine::Ref<ActionRangedCharged> chargedAction;
    engine::Ref<CreatureStackEffectVisual> visualization;

protected:
    void Apply(FieldTile* target) override;

private:
    void LogMissingShot() const;
};

class ActionDummy final : public CreatureAction {
public:
    ActionTargetType GetTargetType() override { return ActionTargetType::None; }
    bool IsAvailable() override { return false; }
    ActionTargetCheckInfo CheckTarget(FieldTile* /*tile*/) override { return ActionTargetCheckInfo::None; }
    std::int32_t GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) override {
        from = nullptr;
        return -1;
    }
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
};

}  // namespace Kestrava
