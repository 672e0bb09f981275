// The plain ranged attack: proximity, availability, targets, the search for a shooting position, the shot
// and its figures.
#include "model/actions/action_ranged.h"

#include <limits>
#include <queue>

#include "framework/localization/localization.h"
#include "model/actions/action_melee.h"
#include "model/actions/board_search.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/creatures/action_effects.h"

namespace Kestrava {

// Each string is the name that data uses for the member beside it, canRetailate included, so
// changing a string changes the accepted data format while renaming the member alone does not. The
// inherited fields are bound first.
void ActionRanged::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("rangeAccurate", rangeAccurate)("proximity", proximity)("damage", damage)("effects", effects);
    f("proximityAnimation", proximityAnimation)("proximityDamageFactor", proximityDamageFactor);
    f("canRetailate", canRetailate)("canProvokeRetaliation", canProvokeRetaliation);
}

// Without an owner the count is 1, so effects are still applied with the strength of a single
// creature.
std::int32_t ActionRanged::ownerCount() const {
    const CreatureStack* self = owner();
    return self ? self->count : 1;
}

// Built afresh on each call, so edits to the fields show at once, but inProximity_ is copied as
// UpdateState last left it. The values are positional and must follow the member order of
// RangedRules. The last one turns a melee-rule hit into a half hit: a factor of 0.5 gives true, a
// factor of 1 gives false.
RangedRules ActionRanged::rules() const {
    return {owner(),   player(),     targetType,
            range,     rangeMin,     rangeAccurate,
            proximity, inProximity_, proximityDamageFactor < 1};
}

// The answer is cached, not recomputed on demand. Availability, targets, damage factor and
// animation all read it, so after stacks move they keep the old answer until this runs again.
void ActionRanged::UpdateState() { inProximity_ = RangedRules::EnemyNextTo(owner()); }

// Only Disallowed blocks the action here. Under Allowed and Melee it stays available next to an
// enemy, with other targets or another damage factor.
bool ActionRanged::IsAvailable() {
    return CreatureAction::IsAvailable() && !(inProximity_ && proximity == ActionRangedProximity::Disallowed);
}

bool ActionRanged::HasAvailabilityDescription() {
    if (inProximity_ && proximity == ActionRangedProximity::Disallowed) return true;
    return CreatureAction::HasAvailabilityDescription();
}

// A reason given by the base class wins. The general ranged message fills in when that text is
// empty, as it may be when the proximity rule alone blocks the shot.
std::string ActionRanged::GetAvailabilityDescription() {
    std::string text = CreatureAction::GetAvailabilityDescription();
    return text.empty() ? VoTech::Localization::GetMessage("Actions.RangedNotAvailable") : text;
}

ActionTargetCheckInfo ActionRanged::CheckTarget(FieldTile* tile) { return rules().CheckTarget(tile); }

void ActionRanged::EnumerateProximityCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    rules().EnumerateProximity(visit);
}

// Three outcomes next to an enemy: Melee narrows the targets to adjacent stacks, Disallowed visits
// nothing, and Allowed falls through to the ordinary enumeration, as does a shooter with no enemy
// beside it.
void ActionRanged::EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    if (inProximity_ && proximity == ActionRangedProximity::Melee) return EnumerateProximityCreatureTargets(visit);
    if (inProximity_ && proximity == ActionRangedProximity::Disallowed) return;
    ActionBase::EnumerateCreatureTargets(visit);
}

std::int32_t ActionRanged::GetMeleeDistance(FieldTile* tile, FieldTile*& from) {
    return BoardSearch::MeleeReach(owner(), tile, from);
}

std::int32_t ActionRanged::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    return rules().GetDistanceToAct(tile, from);
}

std::int32_t ActionRanged::GetRangedDistance(FieldTile* tile, bool checkRange, FieldTile*& from) {
    return rules().ShootingDistance(tile, checkRange, from);
}

// The shared rules

bool RangedRules::EnemyNextTo(const CreatureStack* stack) {
    const FieldTile* at = stack ? stack->tile() : nullptr;
    if (!at) return false;
    for (const FieldTile* next : at->neighbours())
        if (const CreatureStack* standing = next->creature.get(); standing && standing->player() != stack->player())
            return true;
    return false;
}

ActionTargetCheckInfo RangedRules::CheckTarget(FieldTile* tile) const {
    if (!tile) return ActionTargetCheckInfo::None;
    // Adjacency is tested before the field check because under the melee rule distant targets are
    // out, even those that range and target type would accept.
    if (meleeRule() && !BoardSearch::Adjacent(tile, owner ? owner->tile() : nullptr))
        return ActionTargetCheckInfo::None;
    const ActionTargetCheckInfo check =
        LegacyCreatureAction::CheckTargetByFields(owner, tile, targetType, range, rangeMin);
    // Only a full Action can be weakened below; any other answer is passed on unchanged.
    if (check != ActionTargetCheckInfo::Action) return check;
    if (meleeRule() && halfInProximity) return ActionTargetCheckInfo::ActionHalf;
    if (rangeAccurate <= 0) return ActionTargetCheckInfo::Action;
    // The limit is inclusive: with rangeAccurate 3, a target 3 steps away is a full Action and one
    // 4 steps away an ActionHalf. Zero or a negative value has already switched this rule off
    // above.
    const std::int32_t d = BattleSeam::TileDistance(tile, owner ? owner->tile() : nullptr);
    return d > rangeAccurate ? ActionTargetCheckInfo::ActionHalf : ActionTargetCheckInfo::Action;
}

// This does not look at inProximity or the proximity rule, so the caller decides when it applies.
// A visitor that returns false ends the loop.
void RangedRules::EnumerateProximity(const std::function<bool(const ActionTarget&)>& visit) const {
    FieldTile* at = owner ? owner->tile() : nullptr;
    if (!at) return;
    for (const FieldTile* next : at->neighbours()) {
        CreatureStack* standing = next->creature.get();
        if (!standing) continue;
        // Sides are compared with `side`, not with the owner's player. A target type other than
        // these three matches nobody.
        const bool takes = targetType == ActionTargetType::AnyCreature ||
                           (targetType == ActionTargetType::Ally && standing->player() == side) ||
                           (targetType == ActionTargetType::Enemy && standing->player() != side);
        if (takes && !visit({standing, 0, at})) return;
    }
}

// Returns 0 when the owner can act from its tile, a positive number of steps when it must walk to
// `from` first, and -1 with a null `from` when neither works.
std::int32_t RangedRules::GetDistanceToAct(FieldTile* tile, FieldTile*& from) const {
    from = nullptr;
    if (!owner) return -1;
    std::int32_t a = 0;
    // With no upper or lower limit distance does not matter. Under Allowed the current tile then
    // serves without a search; under the other rules a search is still needed to get away from
    // enemies, but without the ring.
    if (range < 0 && rangeMin <= 0) {
        if (proximity == ActionRangedProximity::Allowed) {
            from = owner->tile();
            return 0;
        }
        a = ShootingDistance(tile, false, from);
    } else {
        a = ShootingDistance(tile, true, from);
    }
    if (a == 0) return 0;
    // A shooting position some steps away is of use only to a stack that can move. With a distance
    // of 3 and speed 0 the code goes on to the melee fallback.
    if (a > 0 && owner->GetEffectiveAttributes().effectiveSpeed() != 0) return a;
    // No shooting position to walk to: under the melee rule the shooter may still fight its way there.
    if (proximity == ActionRangedProximity::Melee) return BoardSearch::MeleeReach(owner, tile, from);
    // The search may have stored a tile that the stack has no speed to reach, so it is cleared to
    // match the -1.
    from = nullptr;
    return -1;
}

std::int32_t RangedRules::ShootingDistance(FieldTile* tile, bool checkRange, FieldTile*& from) const {
    from = nullptr;
    CreatureStack* self = owner;
    FieldTile* start = self ? self->tile() : nullptr;
    const Field* board = start ? start->field.get() : nullptr;
    if (!board || !tile) return -1;
    SearchGrid grid(*board);
    // The ring: every tile within max(range, rangeMin - 1) steps of the target holds -2 - its distance.
    if (checkRange) {
        std::queue<const FieldTile*> queue;
        // With range 3 the target holds -2, its neighbours -3, the next ring -4 and the last -5.
        // Negative cells count as visited, so each tile keeps its shortest distance.
        grid.at(tile->index()).value = -2;
        if (rangeMin > 1 || range > 0) queue.push(tile);
        while (!queue.empty()) {
            const FieldTile* p = queue.front();
            queue.pop();
            const std::int32_t v = grid.at(p->index()).value;
            for (const FieldTile* next : p->neighbours()) {
                SearchGrid::Cell& cell = grid.at(next->index());
                if (cell.value < 0) continue;
                cell.value = v - 1;
                // Here -v is the distance of `next` plus one, so a tile is expanded only if its
                // neighbours still belong to the ring. For range 3, a tile at distance 2 is queued
                // (3 >= 3) and one at distance 3 is not (3 >= 4 fails).
                if (-v < rangeMin || range >= -v) queue.push(next);
            }
        }
    }
    // No shooting next to an enemy unless the rule allows it.
    if (proximity != ActionRangedProximity::Allowed)
        if (const IBattleScene* battle = BattleSeam::current())
            for (const CreatureStack* stack : battle->AliveStacks()) {
                if (stack->isDead || stack->player() == self->player() || !stack->tile()) continue;
                // The value -1 fails both tests in shootsFrom. It is written after the ring
                // because the ring search treats negative cells as visited and would otherwise
                // stop at these tiles, leaving those behind them unmarked or with too long a
                // distance.
                for (const FieldTile* next : stack->tile()->neighbours()) grid.at(next->index()).value = -1;
            }
    // Unmarked tiles lie outside the ring and serve only an unlimited range. For marked ones -2 -
    // value restores the distance: with rangeMin 3, a value of -4 is distance 2 and is refused,
    // while -5 is distance 3 and passes.
    const auto shootsFrom = [&](std::int32_t value) {
        return (value >= 0 && range < 0) || (value <= -2 && -2 - value >= rangeMin);
    };
    if (shootsFrom(grid.at(start->index()).value)) {
        from = start;
        return 0;
    }
    const BoardSearch::Found found = BoardSearch::Walk(grid, start, [&](FieldTile*, FieldTile* next, std::int32_t) {
        if (!next->isPassableThrough()) return BoardSearch::Step::Skip;
        // Its value from the marks above is read before the walk writes its steps there.
        if (shootsFrom(grid.at(next->index()).value) && next->IsFreeFor(self)) return BoardSearch::Step::Found;
        // A tile that can be crossed but not shot from, or not stood on, is still entered, so the
        // path may lead through it.
        return BoardSearch::Step::Enter;
    });
    from = found.next;
    return found.next ? found.count + 1 : -1;
}

float ActionRanged::DamageFactorAt(const FieldTile* tile) const {
    // The proximity factor replaces the distance rule rather than multiplying with it, and it
    // applies under Allowed as well as Melee.
    if (inProximity_) return proximityDamageFactor;
    const CreatureStack* self = owner();
    if (self && rangeAccurate > 0 && BattleSeam::TileDistance(self->tile(), tile) > rangeAccurate) return 0.5f;
    return 1;
}

bool ActionRanged::NeedsRangeOutline() const { return rules().NeedsOutline(); }

bool RangedRules::NeedsOutline() const {
    const FieldTile* at = owner ? owner->tile() : nullptr;
    const Field* board = at ? at->field.get() : nullptr;
    if (!board || range <= 0 || rangeMin > 0) return false;
    // On a board of 10 rows and 12 columns, range 10 is still outlined because it falls short of
    // the columns; range 12 is not.
    return !(range >= board->rows && range >= board->columns);
}

IAnimation* ActionRanged::ResolveAnimation() {
    // A missing or unplayable close animation falls back to the ordinary one.
    if (inProximity_ && proximityAnimation)
        if (IAnimation* close = PlayableAnimation(proximityAnimation.get())) return close;
    return LegacyCreatureAction::ResolveAnimation();
}

void ActionRanged::Apply(FieldTile* target) {
    CreatureStack* struck = target ? target->creature.get() : nullptr;
    if (!struck) return;
    // The effects' rolls and animations start with the shot; the effects come after its damage.
    const std::vector<ActionEffectApplyData> rolled =
        CreatureActionExtensions::PreAnimate(effects, struck, animationSequence());
    // An action with a maximum damage of 0 only carries effects, so no damage call is made for it.
    if (damage.maxValue > 0)
        struck->TakeActionDamage(owner(), this, damage, DamageFactorAt(target), animationSequence());
    CreatureActionExtensions::Apply(rolled, player(), struck, ownerCount());
}

ActionDamage ActionRanged::GetDamageDisplayInfo() {
    return damage.maxValue > 0 ? damage : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

DamageInput ActionRanged::GetDamageInput(FieldTile* target) {
    const bool aimed = damage.maxValue > 0 && target && target->creature.get();
    // The factor needs a stack to aim at; for an empty or null tile the unreduced figures are
    // given.
    return damage.CreateDamageInput(aimed ? DamageFactorAt(target) : 1);
}

float ActionRanged::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, damage, damage.criticalPercent);
}

}  // namespace Kestrava
