// The mass buffs.
#include "model/actions/action_buff_mass.h"

#include "model/actions/action_buff.h"
#include "model/actions/action_melee.h"
#include "model/animation/animation_base.h"
#include "model/board/creature_stack.h"
#include "model/creatures/action_effects.h"

namespace Kestrava {

// ActionBuffMass

void ActionBuffMass::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("damage", damage)("effects", effects)("perTargetAnimationTrigger", perTargetAnimationTrigger);
    f("perTargetAnimation", perTargetAnimation);
}

engine::Routine ActionBuffMass::Logic(FieldTile* target) {
    // The target callback goes through this reference and tests it before calling GetTargets; an
    // empty one leaves the list as it was.
    const engine::Ref<ActionBuffMass> self(this);
    return MultiTargetStep::Run(this, target, targets_,
                                {[self](std::vector<FieldTile*>& list) {
                                     if (self) self->GetTargets(list);
                                 },
                                 perTargetAnimationTrigger, perTargetAnimation});
}

std::int32_t ActionBuffMass::GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) {
    // The tile asked about plays no part: the owner acts from where it stands, so the distance is
    // 0 and no walk is planned. Without an owner `from` is null.
    const CreatureStack* self = owner();
    from = self ? self->tile() : nullptr;
    return 0;
}

DamageInput ActionBuffMass::GetDamageInput(FieldTile* /*target*/) { return damage.CreateDamageInput(1); }

ActionDamage ActionBuffMass::GetDamageDisplayInfo() {
    // A buff without damage still has to return a figure, so it reports a physical range of 0 to
    // 0.
    return damage.maxValue > 0 ? damage : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

float ActionBuffMass::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, damage, damage.criticalPercent);
}

void ActionBuffMass::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    // Damage goes first, so the effects land only on what is still standing after it.
    if (damage.maxValue > 0) stack->TakeActionDamage(owner(), this, damage, 1, animationSequence());
    for (const ActionEffect& entry : effects) {
        // The damage or an earlier effect may have cleared the tile, so the stack is looked up
        // again before each effect instead of keeping the old pointer. An empty tile ends the
        // list.
        stack = StackOn(target);
        if (!stack) break;
        CreatureActionExtensions::TryApply(entry, player(), stack, OwnerCountOf(this), animationSequence());
    }
}

}  // namespace Kestrava
