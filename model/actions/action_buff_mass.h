// Mass buffs: support actions that act on a set of stacks at once, every stack of a side (optionally of
// given kinds) or a few of them drawn at random, with damage and effects on each. Their step is the shared
// multi-target step (multi_target_step.h): one animation of the owner, optionally an animation over each
// target. They act from where the owner stands and never strike back.
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/actions/mass_targets.h"
#include "model/actions/multi_target_step.h"
#include "model/board/activatables/activatable.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

class ActionBuffMass : public LegacyCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Routine Logic(FieldTile* target) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    DamageInput GetDamageInput(FieldTile* target) override;
    ActionDamage GetDamageDisplayInfo() override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
    ActionDamageType damageType() const override { return damage.maxValue > 0 ? damage.type : ActionDamageType::None; }

    // Appends the tiles of the stacks to act on.
    virtual void GetTargets(std::vector<FieldTile*>& targets) = 0;
    // The tiles of the running (or last) use.
    const std::vector<FieldTile*>& targets() const { return targets_; }

    ActionDamage damage;
    std::vector<ActionEffect> effects;
    std::string perTargetAnimationTrigger;
    engine::Ref<AnimationBase> perTargetAnimation;

protected:
    void Apply(FieldTile* target) override;

private:
    std::vector<FieldTile*> targets_;
};

// Every stack of the side (and kinds) chosen.
class ActionBuffAll : public SideTargetsOf<ActionBuffMass> {};

// At most `maxTargets` of those stacks, drawn at random.
class ActionBuffRandom final : public RandomSideTargetsOf<ActionBuffMass> {};

}  // namespace Kestrava
