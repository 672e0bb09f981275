// The step of the actions that act on a set of stacks at once (the mass buffs and the hero spells that pick
// their own targets), and the test by which they choose those stacks.
//
// The step plays the action's animation and applies to every target at its apply event. When the action
// has a per-target animation, the animation's trigger event starts one copy of it over each target, each in
// a sequence of its own, and a target whose copy raises the apply event before the main one did is applied
// then. Whatever was not applied by the time every animation has finished is applied at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

class AnimationBase;
class CreatureStack;
class FieldTile;
class IBattlePlayer;

// Which side's stacks a mass action takes, measured from the acting side.
enum class ActionTargetSide : std::int32_t { None = 0, Enemy = 1, Ally = 2, Any = 3 };

// The choice of a mass action: a target type (None takes nothing), a side, and optionally the creature
// kinds it takes (catalogue names; none: every kind). Neutral stacks are never taken.
struct MassTargetChoice {
    ActionTargetType targetType = ActionTargetType::None;
    ActionTargetSide targetSide = ActionTargetSide::None;
    const std::vector<std::string>* targetTypes = nullptr;

    bool AppliesTo(const CreatureStack* stack, const IBattlePlayer* player) const;
    // Whether a living stack of the battle qualifies.
    bool AnyQualifies(const IBattlePlayer* player) const;
    // The tiles of every living stack that qualifies, in the battle's order; then, with maxTargets given,
    // entries drawn at random are dropped until no more than maxTargets remain (none for 0 or less).
    void Collect(const IBattlePlayer* player, std::vector<FieldTile*>& targets,
                 const std::int32_t* maxTargets = nullptr) const;
};

class MultiTargetStep {
public:
    struct Setup {
        // Appends the tiles of the stacks to act on.
        std::function<void(std::vector<FieldTile*>&)> getTargets;
        std::string perTargetAnimationTrigger;
        engine::Ref<AnimationBase> perTargetAnimation;
    };

    // The step of one use of `action` on the tile; `targets` is the action's list, refilled for the use.
    static engine::Routine Run(AnimatedActionBase* action, FieldTile* target, std::vector<FieldTile*>& targets,
                               Setup setup);
};

}  // namespace Kestrava
