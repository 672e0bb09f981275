// The targeted creature actions.
#include "model/actions/action_targeted.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/actions/action_looks.h"
#include "model/actions/action_melee.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/action_effects.h"
#include "model/data/quantity.h"

namespace Kestrava {

void LogMissingTargeting(const ActionBase& action) {
    const engine::Object* o = action.object();
    engine::Log::Error("the targeted action " + action.className + (o ? " of " + o->name() : std::string()) +
                       " has no targeting component");
}

std::int32_t OutlinedRangeOf(const engine::Ref<ActionTargetingBase>& targeting) {
    ActionTargetingBase* t = targeting.get();
    return t ? t->OutlinedRange() : 0;
}

std::int32_t TargetedCreatureAction::ownerCount() const {
    const CreatureStack* self = owner();
    return self ? self->count : 1;
}

// Strike

void ActionTargetedSimple::Fields(engine::FieldSet& f) {
    TargetedCreatureAction::Fields(f);
    f("damage", damage)("effects", effects);
}

void ActionTargetedSimple::Apply(FieldTile* target) {
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    if (!struck) return;
    const std::vector<ActionEffectApplyData> rolled =
        CreatureActionExtensions::PreAnimate(effects, struck, animationSequence());
    if (damage.maxValue > 0) struck->TakeActionDamage(owner(), this, damage, 1, animationSequence());
    CreatureActionExtensions::Apply(rolled, player(), struck, ownerCount());
}

float ActionTargetedSimple::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, damage, damage.criticalPercent);
}

DamageInput ActionTargetedSimple::GetDamageInput(FieldTile* /*target*/) { return damage.CreateDamageInput(1); }

ActionDamage ActionTargetedSimple::GetDamageDisplayInfo() {
    return damage.maxValue > 0 ? damage : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

// Call

ActionTargetCheckInfo ActionTargetedCall::CheckTarget(FieldTile* tile) {
    const CreatureStack* self = owner();
    if (self && tile && tile->creature.get() == self) return ActionTargetCheckInfo::None;
    return TargetedCreatureAction::CheckTarget(tile);
}

void ActionTargetedCall::EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    const CreatureStack* self = owner();
    TargetedCreatureAction::EnumerateCreatureTargets(
        [&](const ActionTarget& target) { return target.stack == self || visit(target); });
}

void ActionTargetedCall::Apply(FieldTile* target) {
    CreatureStack* called = target ? target->creature.get() : nullptr;
    IBattleScene* battle = BattleSeam::current();
    if (!called || !battle || called == owner()) return;
    battle->AppendActor(std::make_unique<InstantCreatureActor>(called, battle->actingStack()));
}

// Teleport

bool ActionTeleport::IsAvailable() {
    if (!TargetedCreatureAction::IsAvailable()) return false;
    CreatureStack* self = owner();
    return !self || self->GetEffectiveAttributes().effectiveSpeed() != 0;
}

void ActionTeleport::Apply(FieldTile* target) {
    CreatureStack* self = owner();
    Field* board = target ? target->field.get() : nullptr;
    if (!self || !board || !target->IsFreeForCreature(nullptr)) return;
    board->AssignStackToTile(self, target);
    if (IBattleScene* battle = BattleSeam::current()) battle->AnimateTileActions(self, animationSequence());
}

// Healing item

void ActionTargetedPlaceHealingItem::Fields(engine::FieldSet& f) {
    TargetedCreatureAction::Fields(f);
    f("healing", healing)("mode", mode)("spriteProjectile", spriteProjectile)("itemPrototype", itemPrototype);
    f("variations", variations);
}

void ActionTargetedPlaceHealingItem::StartAction(FieldTile* target) {
    TargetedCreatureAction::StartAction(target);
    variation_ = variations.empty() ? -1 : engine::Random::Range(0, static_cast<int>(variations.size()));
    if (AnimationBase* projectile = spriteProjectile.get(); projectile && variation_ >= 0)
        if (IActionLooks* looks = ActionLooks::current())
            looks->SetProjectileAnimation(*projectile, variations[static_cast<std::size_t>(variation_)]);
}

void ActionTargetedPlaceHealingItem::Apply(FieldTile* target) {
    if (!target || itemPrototype.empty()) return;
    engine::Object* item = engine::Engine::current().Instantiate(itemPrototype, target->transform().position());
    if (!item) return;
    if (IActionLooks* looks = ActionLooks::current(); looks && variation_ >= 0)
        looks->PlayPicture(*item, variations[static_cast<std::size_t>(variation_)]);
    auto* applicator = item->AddComponent<HealingApplicator>();
    // The healing of the whole stack, kept within the value's range.
    const std::int64_t value = static_cast<std::int64_t>(healing) * ownerCount();
    applicator->value = GameData::Quantity::Clamp(value);
    applicator->healingMode = mode;
    auto* placeable = item->GetComponent<AnimatedActivatable>();
    IBattleScene* battle = BattleSeam::current();
    if (!placeable || !battle || !battle->PlaceObject(placeable, target)) engine::Destroy(item);
}

// Random effect

void ActionRandomEffect::Fields(engine::FieldSet& f) {
    TargetedCreatureAction::Fields(f);
    f("items", items);
}

namespace {

std::int32_t WeightOf(const ActionEffect& item) { return std::clamp(item.successPercent(), 0, 100); }

}  // namespace

std::int32_t ActionRandomEffect::TotalWeight() const {
    std::int32_t total = 0;
    for (const ActionEffect& item : items) total += WeightOf(item);
    return total;
}

std::int32_t ActionRandomEffect::ItemFor(std::int32_t r) const {
    std::int32_t sum = 0;
    for (std::size_t j = 0; j < items.size(); ++j) {
        sum += WeightOf(items[j]);
        if (r < sum) return static_cast<std::int32_t>(j);
    }
    return -1;
}

engine::Routine ActionRandomEffect::Logic(FieldTile* target) {
    const engine::Ref<ActionRandomEffect> self(this);
    const engine::Ref<FieldTile> tile(target);
    const std::int32_t total = TotalWeight();
    currentItem_ = total > 0 ? ItemFor(engine::Random::Range(0, total)) : -1;
    StartAction(target);
    AnimationSequence* sequence = animationSequence();
    if (IAnimation* start = startActionAnimation()) {
        sequence->Play(start, owner(), tile);
        if (!actionAnimationEvent.empty())
            for (;;) {
                if (sequence->ScanEvents() && sequence->HasEvent(actionAnimationEvent)) break;
                if (sequence->CheckFinished()) break;
                co_yield engine::NextFrame{};
                if (!self) co_return;
            }
    }
    TryApply(tile.get());
    while (self && !sequence->CheckFinished()) co_yield engine::NextFrame{};
    if (self) FinishAction();
}

void ActionRandomEffect::Apply(FieldTile* target) {
    CreatureStack* stack = target ? target->creature.get() : nullptr;
    if (!stack || currentItem_ < 0 || currentItem_ >= static_cast<std::int32_t>(items.size())) return;
    CreatureActionExtensions::ApplyUnconditionally(items[static_cast<std::size_t>(currentItem_)], player(), stack,
                                                   ownerCount(), animationSequence());
}

}  // namespace Kestrava
