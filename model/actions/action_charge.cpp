// The charge of a charged shot.
#include "model/actions/action_charge.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/effects/effect_rules.h"

namespace Kestrava {

void ActionCharge::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("chargedAction", chargedAction)("visualization", visualization);
}

void ActionCharge::LogMissingShot() const {
    const engine::Object* o = object();
    engine::Log::Error("the charge " + className + (o ? " of " + o->name() : std::string()) +
                       " has no charged shot to charge");
}

void ActionCharge::Initialize() {
    LegacyCreatureAction::Initialize();
    if (!chargedAction) LogMissingShot();
}

bool ActionCharge::IsAvailable() {
    const ActionRangedCharged* shot = chargedAction.get();
    // The shot holds its marker weakly, so this action becomes available again by itself once the
    // marker is destroyed, whether it was spent or removed in some other way.
    if (!shot || !shot->charge.expired()) return false;
    return LegacyCreatureAction::IsAvailable();
}

ActionTargetCheckInfo ActionCharge::CheckTarget(FieldTile* tile) {
    const CreatureStack* self = owner();
    // The owner test comes before the inherited check, so the legacy target fields can narrow the
    // choice but never widen it beyond the owner's tile.
    if (!tile || !self || tile->creature.get() != self) return ActionTargetCheckInfo::None;
    return LegacyCreatureAction::CheckTarget(tile);
}

void ActionCharge::EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    CreatureStack* self = owner();
    // There is at most one target, at distance 0, so the visitor's answer about going on is not
    // needed.
    if (self && self->tile() && CanTarget(self->tile())) visit({self, 0, self->tile()});
}

std::shared_ptr<CreatureStackEffect> ActionCharge::CreateEffect() {
    auto effect = std::make_shared<Effect>();
    effect->visual = visualization;
    return effect;
}

// The null test matters when there is no owner: a null stack would otherwise equal the null owner
// and pass.
bool ActionCharge::CanAffect(CreatureStack* stack) { return stack && stack == owner(); }

void ActionCharge::Apply(FieldTile* target) {
    CreatureStack* charged = target ? target->creature.get() : nullptr;
    if (!charged) return;
    ActionRangedCharged* shot = chargedAction.get();
    if (!shot) {
        LogMissingShot();
        return;
    }
    const std::int32_t count = owner() ? owner()->count : 1;
    IBattleScene* battle = BattleSeam::current();
    // Inside a battle the marker goes through the scene; without one the effect rules attach it
    // directly. Either way the result is a plain pointer, null when nothing was added.
    const CreatureStackEffect* added =
        battle ? battle->AddEffect(this, player(), charged, count) : EffectRules::Apply(this, player(), charged, count);
    // The old link is dropped first, so a marker that was not added leaves the shot uncharged.
    shot->charge.reset();
    // A weak link can only be made from the shared pointer that owns the marker, so the stack's
    // list is searched for the entry matching the returned pointer.
    for (const std::shared_ptr<CreatureStackEffect>& effect : charged->effects)
        if (effect.get() == added && added) shot->charge = effect;
}

}  // namespace Kestrava
