// The hero spell kinds.
#include "model/actions/spell_kinds.h"

#include <cmath>

#include "engine/core/random.h"
#include "model/achievements/achievement_helper.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_melee.h"
#include "model/animation/animation_base.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/action_effects.h"
#include "model/data/player.h"
#include "model/data/quantity.h"

namespace Kestrava {
namespace {

// The hero's share of a spell's damage, rounded down; a factor too large for an amount stops at its range.
std::int32_t Scaled(float factor, std::int32_t leadership) {
    // The product is formed in double, which holds every 32-bit leadership exactly. A factor of
    // 2.5 with leadership 7 gives 17.5, rounded down to 17.
    return GameData::Quantity::FromFloat(std::floor(static_cast<double>(factor) * leadership));
}

}  // namespace

// Without a current player the leadership is 0, so the damage factors contribute nothing.
std::int32_t HeroLeadership() {
    const GameData::Player* hero = GameData::Player::Current();
    return hero ? hero->GetAttributeValue(GameData::PlayerAttribute::Leadership) : 0;
}

// LegacySpell

void LegacySpell::Fields(engine::FieldSet& f) {
    Spell::Fields(f);
    f("targetType", targetType);
}

// An empty tile is judged by the FreeTile bit and by being free for no particular stack; an
// occupied one is judged by whose stack stands there.
ActionTargetCheckInfo LegacySpell::CheckTarget(FieldTile* tile) {
    if (!tile) return ActionTargetCheckInfo::None;
    const CreatureStack* standing = tile->creature.get();
    if (!standing)
        return HasTargetBit(targetType, ActionTargetType::FreeTile) && tile->IsFreeFor(nullptr)
                   ? ActionTargetCheckInfo::Action
                   : ActionTargetCheckInfo::None;
    // This is an exact comparison made before the side is looked up, so a spell for any creature
    // accepts a stack even when no player is known. Narrower types need a player.
    if (targetType == ActionTargetType::AnyCreature) return ActionTargetCheckInfo::Action;
    const IBattlePlayer* side = player();
    if (!side) return ActionTargetCheckInfo::None;
    // Everything not owned by the acting player counts as an enemy, including a stack without a
    // player.
    const ActionTargetType bit = standing->player() == side ? ActionTargetType::Ally : ActionTargetType::Enemy;
    return HasTargetBit(targetType, bit) ? ActionTargetCheckInfo::Action : ActionTargetCheckInfo::None;
}

// BuffSpell

void BuffSpell::Fields(engine::FieldSet& f) {
    LegacySpell::Fields(f);
    f("effects", effects);
}

// The stack is looked up once and every builder is added to it without a success roll, unlike the
// effect lists of MultiTargetSpell and InspirationSpell.
void BuffSpell::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    for (const engine::Ref<CreatureStackEffectBuilder>& builder : effects)
        CreatureActionExtensions::AddThroughBattle(builder.get(), player(), stack, OwnerCountOf(this));
}

// FireArrowSpell

void FireArrowSpell::Fields(engine::FieldSet& f) {
    LegacySpell::Fields(f);
    f("minDamageFactor", minDamageFactor)("maxDamageFactor", maxDamageFactor);
}

// The damage is fixed when the spell wakes: a later change of leadership does not reach this copy.
// GetDamageInput() and Apply() share the cached value, so the preview and the hit start from the
// same range.
void FireArrowSpell::Awake() {
    LegacySpell::Awake();
    const std::int32_t leadership = HeroLeadership();
    cachedDamage_ = {ActionDamageType::Magical, Scaled(minDamageFactor, leadership),
                     Scaled(maxDamageFactor, leadership), 0};
}

DamageInput FireArrowSpell::GetDamageInput(FieldTile* /*target*/) { return cachedDamage_.CreateDamageInput(1); }

void FireArrowSpell::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    // No creature is named as the attacker. The achievement receives the amount the stack reports
    // back, not the amount rolled.
    const std::int32_t dealt = stack->TakeActionDamage(nullptr, this, cachedDamage_, 1, animationSequence());
    AchievementHelper::FireArrowDamage(dealt);
}

// MultiTargetSpell

void MultiTargetSpell::Fields(engine::FieldSet& f) {
    LegacySpell::Fields(f);
    f("damage", damage)("effects", effects)("perTargetAnimationTrigger", perTargetAnimationTrigger);
    f("perTargetAnimation", perTargetAnimation);
}

engine::Routine MultiTargetSpell::Logic(FieldTile* target) {
    // The callback is kept by the routine and may outlive this call, so it holds a checked
    // reference instead of a bare `this`; if the spell is gone the list stays empty.
    const engine::Ref<MultiTargetSpell> self(this);
    return MultiTargetStep::Run(this, target, targets_,
                                {[self](std::vector<FieldTile*>& list) {
                                     if (self) self->GetTargets(list);
                                 },
                                 perTargetAnimationTrigger, perTargetAnimation});
}

float MultiTargetSpell::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, castDamage(), castDamage().criticalPercent);
}

DamageInput MultiTargetSpell::GetDamageInput(FieldTile* /*target*/) { return castDamage().CreateDamageInput(1); }

ActionDamage MultiTargetSpell::GetDamageDisplayInfo() {
    // A spell whose maximum is 0 or less shows as plain zeros whatever its type, matching
    // DealDamage(), which then strikes nobody.
    return castDamage().maxValue > 0 ? castDamage() : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

void MultiTargetSpell::DealDamage(CreatureStack* stack) {
    if (stack && castDamage().maxValue > 0)
        stack->TakeActionDamage(owner(), this, castDamage(), 1, animationSequence());
}

// Damage comes before the effects, so effects land only on a stack that is still on the tile after
// the hit.
void MultiTargetSpell::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    DealDamage(stack);
    for (const ActionEffect& entry : effects) {
        // Looked up again for each effect, because the damage or the previous effect may have
        // removed the stack; the old pointer must not be reused.
        stack = StackOn(target);
        if (!stack) break;
        CreatureActionExtensions::TryApply(entry, player(), stack, OwnerCountOf(this), animationSequence());
    }
}

// AllTargetSpell and RandomTargetSpell

// FireRainSpell

void FireRainSpell::Fields(engine::FieldSet& f) {
    RandomTargetSpell::Fields(f);
    f("minDamageFactor", minDamageFactor)("maxDamageFactor", maxDamageFactor);
}

void FireRainSpell::Awake() {
    RandomTargetSpell::Awake();
    // The authored damage stays as it was: the hero's share is added to this copy's cast damage only.
    const std::int32_t leadership = HeroLeadership();
    // Starting from the authored values each time keeps the bonus from piling up. An authored
    // minimum of 10 with factor 0.5 and leadership 15 becomes 10 + 7 = 17.
    castDamage_ = damage;
    // A type that was authored is kept; only None falls back to magical.
    if (castDamage_.type == ActionDamageType::None) castDamage_.type = ActionDamageType::Magical;
    castDamage_.minValue = GameData::Quantity::Add(castDamage_.minValue, Scaled(minDamageFactor, leadership));
    castDamage_.maxValue = GameData::Quantity::Add(castDamage_.maxValue, Scaled(maxDamageFactor, leadership));
}

// InspirationSpell

void InspirationSpell::StartAction(FieldTile* target) {
    AllTargetSpell::StartAction(target);
    // MultiTargetStep::Run() calls this before the first Apply() and FinishAction() last, so the
    // counter covers a single use.
    unitsAffected = 0;
}

void InspirationSpell::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    DealDamage(stack);
    for (const ActionEffect& entry : effects) {
        stack = StackOn(target);
        if (!stack) break;
        // The roll is made here rather than in TryApply(), so that only effects which pass it
        // reach the counter.
        const std::int32_t chance = entry.successPercent();
        // Needed ahead of the roll: a draw of exactly 0 is not greater than a chance of 0 and
        // would let the effect through.
        if (chance <= 0) continue;
        // At a chance of 30 a draw of 0.25 gives 25 and passes, while 0.5 gives 50 and is skipped.
        // At 100 or more nothing is drawn.
        if (chance < 100 && 100 * engine::Random::ValueInclusive() > static_cast<float>(chance)) continue;
        ++unitsAffected;
        CreatureActionExtensions::AddThroughBattle(entry.effect.get(), player(), stack, OwnerCountOf(this));
    }
}

void InspirationSpell::FinishAction() {
    // Reported once per completed use, zero included; a use whose action is destroyed midway never
    // gets here.
    AchievementHelper::UnitsInspired(unitsAffected);
    AllTargetSpell::FinishAction();
}

}  // namespace Kestrava
