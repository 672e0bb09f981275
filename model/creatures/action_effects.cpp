// Effects handed out by actions.
#include "model/creatures/action_effects.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/effects/creature_stack_effect.h"
#include "model/effects/effect_rules.h"

namespace Kestrava {
namespace {

// The builder refuses the target: no roll is made.
bool Refused(const ActionEffect& e, CreatureStack* target) {
    CreatureStackEffectBuilder* builder = e.effect.get();
    // A missing builder or target does not count as a refusal: the roll goes ahead, and the
    // functions that add the effect return null for it.
    return builder && target && !builder->CanAffect(target);
}

}  // namespace

CreatureStackEffect* ActionEffectApplyData::Apply(IBattlePlayer* player, CreatureStack* target,
                                                  std::int32_t count) const {
    CreatureStackEffectBuilder* builder = effect.get();
    // `apply` carries the verdict PreAnimate reached earlier, so nothing is rolled or asked of the
    // builder again here.
    if (!apply || !builder || !target) return nullptr;
    return CreatureActionExtensions::AddThroughBattle(builder, player, target, count);
}

namespace CreatureActionExtensions {

CreatureStackEffect* AddThroughBattle(CreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                                      std::int32_t count) {
    if (!builder || !target) return nullptr;
    IBattleScene* battle = BattleSeam::current();
    // A current battle adds the effect itself; without one the rules are applied directly, so
    // effects also work outside a battle scene.
    return battle ? battle->AddEffect(builder, player, target, count)
                  : EffectRules::Apply(builder, player, target, count);
}

bool RollPercent(std::int32_t percent) {
    // Both ends are settled without drawing a number, so 0 never succeeds and 100 never fails
    // whatever the generator returns. In between, for 30 percent, a draw of 0.25 gives 25 and
    // succeeds, while 0.31 gives 31 and fails.
    if (percent <= 0) return false;
    if (percent >= 100) return true;
    return engine::Random::Value() * 100 <= static_cast<float>(percent);
}

void PlayInSequence(AnimationBase* authored, AnimationSequence* sequence, CreatureStack* owner, FieldTile* target) {
    if (!authored || !sequence) return;
    bool instantiated = false;
    AnimationBase* playable = AnimationBase::GetAnimation(authored, instantiated);
    if (!playable) return;
    sequence->Play(playable, owner, target);
    // An animation that was not instantiated for this call is not ours to destroy, so only a copy
    // gets the clean-up handler.
    if (!instantiated) return;
    // The handler keeps a Ref, not a raw pointer, and checks it when the animation finishes, since
    // the copy may already have been destroyed by then.
    const engine::Ref<engine::Object> copy(playable->object());
    sequence->Finished(playable,
                       AnimationSequence::AnimationFinishedHandler::Bind([copy](AnimationSequence*, IAnimation*) {
                           if (engine::Object* o = copy.get()) engine::Destroy(o);
                       }));
}

// Skips the builder's refusal and the roll, but still needs a positive count. The animation plays
// only once an effect was really added, with the target as its owner and the target's tile as its
// place.
CreatureStackEffect* ApplyUnconditionally(const ActionEffect& e, IBattlePlayer* player, CreatureStack* target,
                                          std::int32_t count, AnimationSequence* sequence) {
    CreatureStackEffectBuilder* builder = e.effect.get();
    if (!builder || count <= 0 || !target) return nullptr;
    CreatureStackEffect* added = AddThroughBattle(builder, player, target, count);
    if (added && sequence) PlayInSequence(e.applyAnimation.get(), sequence, target, target->tile());
    return added;
}

bool TryApply(const ActionEffect& e, IBattlePlayer* player, CreatureStack* target, std::int32_t count,
              AnimationSequence* sequence, CreatureStackEffect** added) {
    // Cleared first so that the caller reads null after a refusal or a failed roll.
    if (added) *added = nullptr;
    if (Refused(e, target) || !RollPercent(e.successPercent())) return false;
    CreatureStackEffect* effect = ApplyUnconditionally(e, player, target, count, sequence);
    if (added) *added = effect;
    // True means that an effect was added, not just that the roll succeeded: a count of 0 passes
    // the roll and still gives false.
    return effect != nullptr;
}

CreatureStackEffect* Apply(const ActionEffect& e, IBattlePlayer* player, CreatureStack* target, std::int32_t count,
                           AnimationSequence* sequence) {
    CreatureStackEffect* added = nullptr;
    TryApply(e, player, target, count, sequence, &added);
    return added;
}

void Apply(const std::vector<ActionEffect>& effects, IBattlePlayer* player, CreatureStack* target, std::int32_t count,
           AnimationSequence* sequence) {
    // Every effect rolls separately and in list order, so with two effects of 50 percent both, one
    // or neither may land.
    for (const ActionEffect& e : effects) TryApply(e, player, target, count, sequence);
}

// The first half of a split TryApply: refusal, roll and animation happen now, and the returned
// entry adds the effect later. The animation therefore starts before the effect exists, and plays
// even if adding it later yields nothing.
ActionEffectApplyData PreAnimate(const ActionEffect& e, CreatureStack* target, AnimationSequence* sequence) {
    if (Refused(e, target) || !RollPercent(e.successPercent())) return {};
    if (sequence && target) PlayInSequence(e.applyAnimation.get(), sequence, target, target->tile());
    return {true, e.effect};
}

std::vector<ActionEffectApplyData> PreAnimate(const std::vector<ActionEffect>& effects, CreatureStack* target,
                                              AnimationSequence* sequence) {
    std::vector<ActionEffectApplyData> rolled;
    rolled.reserve(effects.size());
    // Failed effects get an entry too, so the result at each index belongs to the effect at the
    // same index.
    for (const ActionEffect& e : effects) rolled.push_back(PreAnimate(e, target, sequence));
    return rolled;
}

void Apply(const std::vector<ActionEffectApplyData>& rolled, IBattlePlayer* player, CreatureStack* target,
           std::int32_t count) {
    for (const ActionEffectApplyData& entry : rolled) entry.Apply(player, target, count);
}

}  // namespace CreatureActionExtensions

}  // namespace Kestrava
