// The targeting kinds that take a tile: infernal points, free tiles near the owner (to move to, to place a
// creature or an item on, to raise a corpse on), free tiles near the side's stacks, and the ranged kind.
#include <algorithm>

#include "engine/core/object.h"
#include "model/actions/board_search.h"
#include "model/actions/targeting.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/infernal_points.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"

namespace Kestrava {
namespace {

// Whether a placeable could be put on the tile: nothing living on it and no other placeable.
bool FreeForPlaceable(const FieldTile* tile) {
    if (!tile || tile->creature) return false;
    const auto& placed = tile->placeables();
    // Empty references in the list don't block the tile; one set reference does.
    return std::none_of(placed.begin(), placed.end(),
                        [](const engine::Ref<Placeable>& p) { return static_cast<bool>(p); });
}

}  // namespace

// Infernal points

void ActionTargetingInfernalPoints::Fields(engine::FieldSet& f) { f("maxPoints", maxPoints)("creature", creature); }

void ActionTargetingInfernalPoints::Load() {
    // Set before the lookup, so a missing battle, controller or component also caches its empty
    // list, and the search isn't repeated until UpdateState clears the flag.
    loaded_ = true;
    targets_.clear();
    // Clamped because a negative maxPoints cast to size_t would become a huge size and make
    // reserve throw.
    targets_.reserve(static_cast<std::size_t>(std::max(0, maxPoints)));
    const IBattleScene* battle = BattleSeam::current();
    engine::Object* controller = battle ? battle->controllerObject() : nullptr;
    if (InfernalPoints* points = controller ? controller->GetComponent<InfernalPoints>() : nullptr)
        points->FillTilesFor(nullptr, maxPoints, targets_);
}

// The reference is to the member list, which the first call after UpdateState clears and refills,
// so callers shouldn't keep pointers into it across an update.
const std::vector<FieldTile*>& ActionTargetingInfernalPoints::currentTargets() {
    if (!loaded_) Load();
    return targets_;
}

// A tile is matched by identity against the cached list, not tested against the board again, so
// the answer is as fresh as the last load.
ActionTargetCheckInfo ActionTargetingInfernalPoints::CheckTarget(FieldTile* tile) {
    const std::vector<FieldTile*>& candidates = currentTargets();
    return tile && std::find(candidates.begin(), candidates.end(), tile) != candidates.end()
               ? ActionTargetCheckInfo::Action
               : ActionTargetCheckInfo::None;
}

std::int32_t ActionTargetingInfernalPoints::GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) {
    const CreatureStack* self = owner();
    // The owner acts from where it stands, hence distance 0 for whatever tile is asked; without an
    // owner `from` becomes null.
    from = self ? self->tile() : nullptr;
    return 0;
}

void ActionTargetingInfernalPoints::ModifyTileAccent(FieldTile* /*tile*/, ActionTargetCheckInfo check,
                                                     FieldTileAccent& accent) {
    // For other results the accent keeps the value the caller passed in.
    if (check == ActionTargetCheckInfo::Action) accent = FieldTileAccent::InfernalPoint;
}

// Free tiles near the owner

void ActionTargetingTile::Fields(engine::FieldSet& f) { f("range", range); }

std::int32_t ActionTargetingTile::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    return BoardSearch::ZoneReach(owner(), tile, range, from);
}

bool ActionTargetingTile::WithinRange(FieldTile* tile) const {
    const CreatureStack* self = owner();
    // Without an owner there is nothing to measure from, so the range doesn't limit.
    if (!self) return true;
    // Zero is tested apart from the comparison below, which would let the owner's own tile through
    // at distance 0.
    if (range == 0) return false;
    return range < 0 || BattleSeam::TileDistance(tile, self->tile()) <= range;
}

ActionTargetCheckInfo ActionTargetingMove::CheckTarget(FieldTile* tile) {
    if (!tile) return ActionTargetCheckInfo::None;
    CreatureStack* self = owner();
    // The same meaning of 0 as in WithinRange, which isn't used here because it measures board
    // steps rather than the walk.
    if (self && range == 0) return ActionTargetCheckInfo::None;
    if (self && range > 0) {
        // A negative walk means no path. With range 3, a tile that takes 4 steps to walk to is
        // refused even if it lies 2 board steps away. A negative range skips this search, so no
        // path is asked for.
        const std::int32_t walk = BoardSearch::WalkingDistance(self, tile, self->tile());
        if (walk < 0 || walk > range) return ActionTargetCheckInfo::None;
    }
    // Tested for the owner itself, where placing a creature passes null and so asks for no
    // particular stack.
    return !tile->creature && tile->IsFreeFor(self) ? ActionTargetCheckInfo::Action : ActionTargetCheckInfo::None;
}

void ActionTargetingPlaceCreature::Fields(engine::FieldSet& f) {
    ActionTargetingTile::Fields(f);
    f("creature", creature);
}

ActionTargetCheckInfo ActionTargetingPlaceCreature::CheckTarget(FieldTile* tile) {
    // The range comes first; then the tile must hold no living stack and be free for a creature.
    if (!tile || !WithinRange(tile)) return ActionTargetCheckInfo::None;
    // Any creature stands where nothing living and nothing impassable is.
    return !tile->creature && tile->IsFreeForCreature(nullptr) ? ActionTargetCheckInfo::Action
                                                               : ActionTargetCheckInfo::None;
}

void ActionTargetingRaiseCreature::Fields(engine::FieldSet& f) {
    ActionTargetingPlaceCreature::Fields(f);
    f("ignorePrefixes", ignorePrefixes);
}

ActionTargetCheckInfo ActionTargetingRaiseCreature::CheckTarget(FieldTile* tile) {
    // Only the top corpse is looked at: if its kind is ignored, the tile is refused whatever lies
    // beneath.
    const CreatureStack* corpse = tile ? tile->GetTopDeadCreature() : nullptr;
    if (!corpse) return ActionTargetCheckInfo::None;
    if (!ignorePrefixes.empty()) {
        const Creature* c = corpse->creature();
        const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
        // A corpse without metadata gets an empty name, which no non-empty prefix matches, so it
        // isn't ignored.
        const std::string name = kind ? kind->className : std::string();
        // Searching backwards from position 0 can match only at the start: "Bone" matches "BoneX"
        // but not "OldBone". An empty prefix matches every name.
        for (const std::string& prefix : ignorePrefixes)
            if (name.rfind(prefix, 0) == 0) return ActionTargetCheckInfo::None;
    }
    // The corpse is an extra condition: the tile must still be in range and free, so a corpse
    // under a living stack can't be raised.
    return ActionTargetingPlaceCreature::CheckTarget(tile);
}

void ActionTargetingRaiseCreature::ModifyTileAccent(FieldTile* /*tile*/, ActionTargetCheckInfo check,
                                                    FieldTileAccent& accent) {
    if (check == ActionTargetCheckInfo::Action) accent = FieldTileAccent::Neutral;
}

void ActionTargetingPlaceItem::Fields(engine::FieldSet& f) {
    ActionTargetingTile::Fields(f);
    f("item", item);
}

ActionTargetCheckInfo ActionTargetingPlaceItem::CheckTarget(FieldTile* tile) {
    if (!tile || !WithinRange(tile)) return ActionTargetCheckInfo::None;
    // Stricter than placing a creature in one way: any placeable already there refuses the tile.
    return FreeForPlaceable(tile) ? ActionTargetCheckInfo::Action : ActionTargetCheckInfo::None;
}

// Free tiles near the side's stacks

void ActionTargetingProximity::Fields(engine::FieldSet& f) {
    f("placeableType", placeableType)("proximity", proximity);
}

ActionTargetCheckInfo ActionTargetingProximity::CheckTarget(FieldTile* tile) {
    const IBattlePlayer* side = player();
    // A side is required, since its stacks are what the search looks for, and a proximity of 0 or
    // less accepts nothing. The helper also refuses a null tile, so the board can be read from it
    // below.
    if (!side || !FreeForPlaceable(tile) || proximity <= 0) return ActionTargetCheckInfo::None;
    const Field* board = tile->field.get();
    if (!board) return ActionTargetCheckInfo::None;
    SearchGrid grid(*board);
    // The search starts at the candidate tile and spreads outwards until it meets a stack of the
    // side, so the owner's own position plays no part.
    const BoardSearch::Found found =
        BoardSearch::Walk(grid, tile, [&](FieldTile*, FieldTile* next, std::int32_t count) {
            // Tested before the limit, so a stack standing on the outermost tiles looked at still
            // counts.
            if (const CreatureStack* standing = next->creature.get(); standing && standing->player() == side)
                return BoardSearch::Step::Found;
            // Bounds the spread: with proximity 3, tiles are entered at counts 0 and 1 and skipped
            // at 2; with proximity 1 none is entered, so only the tiles next to the start are
            // examined.
            return count + 1 < proximity ? BoardSearch::Step::Enter : BoardSearch::Step::Skip;
        });
    return found.next ? ActionTargetCheckInfo::Action : ActionTargetCheckInfo::None;
}

std::int32_t ActionTargetingProximity::GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) {
    const CreatureStack* self = owner();
    from = self ? self->tile() : nullptr;
    return 0;
}

// Ranged

void ActionTargetingRanged::Fields(engine::FieldSet& f) {
    f("targetType", targetType)("range", range)("rangeMin", rangeMin)("rangeAccurate", rangeAccurate);
    f("proximity", proximity)("reduceMeleeDamage", reduceMeleeDamage);
}

RangedRules ActionTargetingRanged::rules() const {
    // Built anew for each question, so changed fields apply at once, but inProximity_ is the value
    // cached by UpdateState. The values are positional and must keep the order RangedRules
    // expects.
    return {owner(), player(), targetType, range, rangeMin, rangeAccurate, proximity, inProximity_, reduceMeleeDamage};
}

// Has to run after stacks move and before targets are asked for; until the first call the flag is
// false and the proximity rules don't apply.
void ActionTargetingRanged::UpdateState() { inProximity_ = RangedRules::EnemyNextTo(owner()); }

ActionTargetCheckInfo ActionTargetingRanged::CheckTarget(FieldTile* tile) {
    // With an enemy adjacent, a Disallowed action has no target at all, so the range isn't
    // consulted.
    if (inProximity_ && proximity == ActionRangedProximity::Disallowed) return ActionTargetCheckInfo::None;
    return rules().CheckTarget(tile);
}

std::int32_t ActionTargetingRanged::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    return rules().GetDistanceToAct(tile, from);
}

// An adjacent enemy changes the source of targets: Melee hands over to the proximity enumeration
// and Disallowed yields none. Otherwise the base enumeration is filtered, and a target that needs
// a walk returns true without reaching `visit`, because false would end the enumeration and lose
// the stacks after it.
void ActionTargetingRanged::EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    if (inProximity_ && proximity == ActionRangedProximity::Melee) return rules().EnumerateProximity(visit);
    if (inProximity_ && proximity == ActionRangedProximity::Disallowed) return;
    // A shot or a cast at range is made from where the owner stands (nobody walks before it): only the stacks
    // its range reaches from there are targets, not those a walk would bring into range.
    ActionTargetingBase::EnumerateCreatureTargets(
        [&](const ActionTarget& target) { return target.distanceToAct != 0 || visit(target); });
}

// The rules decide whether an outline is needed; the value returned is the outer range, not
// rangeMin or rangeAccurate.
std::int32_t ActionTargetingRanged::OutlinedRange() { return rules().NeedsOutline() ? range : 0; }

}  // namespace Kestrava
