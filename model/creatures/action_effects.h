// The effects an action hands out: the success roll of an ActionEffect, adding the effect through the battle
// with its apply animation, and the two-step form the attacks use (roll and animate while the blow lands, add
// the effect after the damage).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/instance.h"
#include "model/board/activatables/activatable.h"

namespace Kestrava {

class AnimationBase;
class AnimationSequence;
class CreatureStack;
class CreatureStackEffect;
class CreatureStackEffectBuilder;
class FieldTile;
class IBattlePlayer;

// A roll made and animated ahead: the effect is added later (when `apply`).
struct ActionEffectApplyData {
    bool apply = false;
    engine::Ref<CreatureStackEffectBuilder> effect;
    // The added effect, or null when the roll failed or the battle refused it.
    CreatureStackEffect* Apply(IBattlePlayer* player, CreatureStack* target, std::int32_t count) const;
};

namespace CreatureActionExtensions {

// A chance in percent: 0 or less never, 100 or more always (both without a draw); otherwise one draw r in
// [0, 1) succeeds when r × 100 is not above the percent.
bool RollPercent(std::int32_t percent);

// Adds an effect through the running battle (the model's rules outside one): the builder's can-affect test,
// merging by id, the badge.
CreatureStackEffect* AddThroughBattle(CreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                                      std::int32_t count);

// Plays a playable instance of an authored animation in the sequence with an owner and a target tile; a copy
// made of a stored template is destroyed once it has finished. Nothing for a null animation or sequence.
void PlayInSequence(AnimationBase* authored, AnimationSequence* sequence, CreatureStack* owner, FieldTile* target);

// When the builder can affect the target, the roll; on success ApplyUnconditionally. True when an effect was
// added (`added` receives it when given).
bool TryApply(const ActionEffect& e, IBattlePlayer* player, CreatureStack* target, std::int32_t count,
              AnimationSequence* sequence, CreatureStackEffect** added = nullptr);
CreatureStackEffect* Apply(const ActionEffect& e, IBattlePlayer* player, CreatureStack* target, std::int32_t count,
                           AnimationSequence* sequence);
void Apply(const std::vector<ActionEffect>& effects, IBattlePlayer* player, CreatureStack* target, std::int32_t count,
           AnimationSequence* sequence);
// Adds the effect through the battle without a roll and plays its apply animation on the target.
CreatureStackEffect* ApplyUnconditionally(const ActionEffect& e, IBattlePlayer* player, CreatureStack* target,
                                          std::int32_t count, AnimationSequence* sequence);
// The builder test and the roll now, the apply animation now on success; the effect is added later.
ActionEffectApplyData PreAnimate(const ActionEffect& e, CreatureStack* target, AnimationSequence* sequence);
std::vector<ActionEffectApplyData> PreAnimate(const std::vector<ActionEffect>& effects, CreatureStack* target,
                                              AnimationSequence* sequence);
void Apply(const std::vector<ActionEffectApplyData>& rolled, IBattlePlayer* player, CreatureStack* target,
           std::int32_t count);

}  // namespace CreatureActionExtensions

}  // namespace Kestrava
