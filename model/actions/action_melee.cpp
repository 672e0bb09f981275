// The plain melee attack: reach, targets, the strike and its figures.
#include "model/actions/action_melee.h"

#include "model/actions/board_search.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/action_effects.h"
#include "model/creatures/creature.h"
#include "model/rules/stack_rules.h"

namespace Kestrava {

float AverageAttackDamage(const ActionBase& action, CreatureStack* enemy, const ActionDamage& damage,
                          std::int32_t criticalPercent) {
    // The attacker is taken from the action itself, so one helper serves each attack; the caller
    // chooses which damage to weigh, as the burst does with its stronger blow.
    const DamageData data = CreatureStack::CalculateDamageData(enemy, action.owner(), &action, damage, 1);
    return StackRules::AverageDamage(data, criticalPercent);
}

std::int32_t CreatureLevel(const CreatureStack* stack) {
    // Each missing link gives level 0. Such a stack therefore counts as weak: fear may take it,
    // and it does not strike back where a level of 1 or more is required.
    const Creature* c = stack ? stack->creature() : nullptr;
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? kind->level : 0;
}

ActionMelee::ActionMelee() {
    // Starting values for a melee attack. The reach itself comes from the search in
    // GetDistanceToAct, which does not read `range`.
    targetType = ActionTargetType::Enemy;
    range = 1;
}

void ActionMelee::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("damage", damage)("effects", effects)("canRetaliate", canRetaliate)("canProvokeRetaliation",
                                                                          canProvokeRetaliation);
}

std::int32_t ActionMelee::ownerCount() const {
    const CreatureStack* self = owner();
    return self ? self->count : 1;
}

std::int32_t ActionMelee::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    // The search fills `from` with the tile to strike from and returns the steps to it;
    // CheckTarget reads a negative result as out of reach.
    return BoardSearch::MeleeReach(owner(), tile, from);
}

ActionTargetCheckInfo ActionMelee::CheckTarget(FieldTile* tile) {
    if (!tile) return ActionTargetCheckInfo::None;
    // Without an owner the reach stays 0, so only the tile and what stands on it are judged.
    std::int32_t reach = 0;
    if (CreatureStack* self = owner()) {
        FieldTile* from = nullptr;
        // With 3 action points a walk of 2 is accepted, while a walk of 3 is refused. A reach of 0
        // skips the points test, so a neighbour can be struck without walking.
        reach = GetDistanceToAct(tile, from);
        // A walk of the points left would leave none to strike with.
        if (reach < 0 || (reach > 0 && reach >= self->GetActionPoints())) return ActionTargetCheckInfo::None;
    }
    const CreatureStack* standing = tile->creature.get();
    if (!standing) {
        // An empty tile counts only for attacks whose target type includes free tiles, and only
        // when the tile is free with no particular stack in mind.
        return HasTargetBit(targetType, ActionTargetType::FreeTile) && tile->IsFreeFor(nullptr)
                   ? ActionTargetCheckInfo::Action
                   : ActionTargetCheckInfo::None;
    }
    if (!CreatureMatches(standing)) return ActionTargetCheckInfo::None;
    return reach > 0 ? ActionTargetCheckInfo::MoveAndAction : ActionTargetCheckInfo::Action;
}

void ActionMelee::Apply(FieldTile* target) {
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    // The blow lands before the effects. An attack without damage skips it and still hands out its
    // effects.
    if (struck && damage.maxValue > 0) struck->TakeActionDamage(owner(), this, damage, 1, animationSequence());
    for (const ActionEffect& effect : effects) {
        // The blow or an earlier effect may have removed the stack, so the tile is read again each
        // time and the remaining effects are dropped once it is empty.
        struck = target ? target->creature.get() : nullptr;
        if (!struck) break;
        CreatureActionExtensions::Apply(effect, player(), struck, ownerCount(), animationSequence());
    }
}

ActionDamage ActionMelee::GetDamageDisplayInfo() {
    // An attack that deals nothing shows as physical 0 to 0, whatever type its damage names;
    // damageType() still reports the named type.
    return damage.maxValue > 0 ? damage : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

DamageInput ActionMelee::GetDamageInput(FieldTile* /*target*/) { return damage.CreateDamageInput(1); }

float ActionMelee::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, damage, damage.criticalPercent);
}

}  // namespace Kestrava
