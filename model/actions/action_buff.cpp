// Buffs on one stack and the heal.
#include "model/actions/action_buff.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "model/actions/action_melee.h"
#include "model/actions/board_search.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/action_effects.h"

namespace Kestrava {

// Falls back to 1 without an action or owner, so effects are still applied as if by a single
// creature.
std::int32_t OwnerCountOf(const ActionBase* action) {
    const CreatureStack* self = action ? action->owner() : nullptr;
    return self ? self->count : 1;
}

CreatureStack* StackOn(const FieldTile* tile) { return tile ? tile->creature.get() : nullptr; }

// ActionBuff

void ActionBuff::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("damage", damage)("effect", effect)("effect2", effect2);
}

std::int32_t ActionBuff::GetDistanceToAct(FieldTile* tile, CreatureStack* owner, std::int32_t range, FieldTile*& from) {
    // With no range the owner acts from where it stands and the target tile is not examined: the
    // distance is 0 for any tile. A positive range is left to the zone search, which also fills in
    // `from`.
    if (range <= 0) {
        from = owner ? owner->tile() : nullptr;
        return 0;
    }
    return BoardSearch::ZoneReach(owner, tile, range, from);
}

std::int32_t ActionBuff::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    return GetDistanceToAct(tile, owner(), range, from);
}

ActionDamage ActionBuff::GetDamageDisplayInfo() {
    return damage.maxValue > 0 ? damage : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

DamageInput ActionBuff::GetDamageInput(FieldTile* /*target*/) { return damage.CreateDamageInput(1); }

float ActionBuff::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, damage, damage.criticalPercent);
}

void ActionBuff::DealDamage(CreatureStack* stack) {
    if (stack && damage.maxValue > 0) stack->TakeActionDamage(owner(), this, damage, 1, animationSequence());
}

void ActionBuff::AddEffects(CreatureStack* stack) {
    if (!stack) return;
    // The two effects take different routes: this one is added through the battle, while effect2
    // is applied together with the animation sequence.
    CreatureActionExtensions::AddThroughBattle(effect.get(), player(), stack, OwnerCountOf(this));
    CreatureActionExtensions::Apply(effect2, player(), stack, OwnerCountOf(this), animationSequence());
}

// Damage comes first, so the effects being added are not yet on the stack when it is hurt.
void ActionBuff::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    DealDamage(stack);
    AddEffects(stack);
}

// ActionBuffAndDamage

void ActionBuffAndDamage::Fields(engine::FieldSet& f) {
    ActionBuff::Fields(f);
    f("effectFirst", effectFirst);
}

void ActionBuffAndDamage::StartAction(FieldTile* target) {
    // Restarts the count for each action; otherwise the next one would begin as if its first hit
    // had already landed.
    order_ = 0;
    ActionBuff::StartAction(target);
}

void ActionBuffAndDamage::Apply(FieldTile* target) {
    if (!allowMultipleApply) return ActionBuff::Apply(target);
    CreatureStack* stack = StackOn(target);
    // An empty tile returns before the count is raised, so it does not use up the first hit.
    if (!stack) return;
    const bool first = order_ == 0;
    ++order_;
    // With effectFirst off, three hits give damage, effects, effects. With it on, every hit deals
    // the damage and then adds the effects.
    if (effectFirst || first) DealDamage(stack);
    if (effectFirst || !first) AddEffects(stack);
}

// ActionBuffBackfire

void ActionBuffBackfire::Fields(engine::FieldSet& f) {
    ActionBuff::Fields(f);
    f("hpDamageFactor", hpDamageFactor);
}

// Takes a share of the maximum hit points, rounded down, but leaves at least one of the current
// ones. With a factor of 0.5 and a maximum of 25 the share is 12; a stack with 8 left loses 7, and
// one with 1 left loses nothing. Working in double and capping before the cast keeps a large
// factor from overflowing.
std::int32_t ActionBuffBackfire::BackfireDamage(CreatureStack* stack) {
    if (!stack) return 0;
    const double share = std::floor(static_cast<double>(hpDamageFactor) * stack->GetEffectiveAttributes().maxHitPoints);
    const double cap = static_cast<double>(stack->hitPoints) - 1;
    return static_cast<std::int32_t>(std::max(0.0, std::min(cap, share)));
}

void ActionBuffBackfire::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    // effect2 is decided and its animation prepared before the stack loses hit points, but it
    // takes hold only after the damage. The inherited `damage` is not dealt here; the loss comes
    // from BackfireDamage alone.
    const ActionEffectApplyData decided = CreatureActionExtensions::PreAnimate(effect2, stack, animationSequence());
    if (const std::int32_t d = BackfireDamage(stack); d > 0)
        stack->TakeRawDamage(owner(), this, d, false, false, animationSequence());
    decided.Apply(player(), stack, OwnerCountOf(this));
    CreatureActionExtensions::AddThroughBattle(effect.get(), player(), stack, OwnerCountOf(this));
}

// ActionHeal

void ActionHeal::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("healEffectPrototype", healEffectPrototype)("value", value)("mode", mode);
}

std::int32_t ActionHeal::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    // A negative range also goes this way and is treated there as acting from the owner's tile.
    if (range != 0) return ActionBuff::GetDistanceToAct(tile, owner(), range, from);
    // A heal of range 0 is for the owner itself.
    const CreatureStack* self = owner();
    if (self && tile && self->tile() == tile) {
        from = tile;
        return 0;
    }
    // Any other tile is out of reach, marked by -1 and no tile to act from.
    from = nullptr;
    return -1;
}

void ActionHeal::Apply(FieldTile* target) {
    CreatureStack* stack = StackOn(target);
    if (!stack) return;
    // The healing is complete at this point; everything below is display, so a missing template or
    // failed copy costs only the visual effect.
    stack->TakeHealing(owner(), this, value, mode, animationSequence());
    if (healEffectPrototype.empty()) return;
    const engine::Vec3 at = target->transform().position();
    const Field* board = target->field.get();
    // Depth follows the tile's height on the board, or the tile's own z when it has no board.
    const float z = (board ? board->GetZForY(at.y) : at.z) - 5;
    engine::Object* sparkle =
        engine::Engine::current().Instantiate(healEffectPrototype, {at.x, at.y, z}, target->object());
    if (!sparkle) return;
    // A copy may start inactive, so it is switched on before its animation is played.
    if (!sparkle->activeSelf()) sparkle->SetActive(true);
    if (AnimationBase* animation = sparkle->GetComponent<AnimationBase>()) {
        animationSequence()->Play(animation, owner(), target);
        // The handler holds a reference instead of the raw pointer, because the copy may already
        // be gone when the animation finishes; get() is then null and nothing is destroyed twice.
        const engine::Ref<engine::Object> copy(sparkle);
        animationSequence()->Finished(
            animation, AnimationSequence::AnimationFinishedHandler::Bind([copy](AnimationSequence*, IAnimation*) {
                if (engine::Object* o = copy.get()) engine::Destroy(o);
            }));
    } else {
        // Without an animation no finish would ever remove the copy, so it goes at once.
        engine::Destroy(sparkle);
    }
}

}  // namespace Kestrava
