// The computer player's abilities that move the acting stack: a teleport next to the main target, and a
// shooter's jump away to where it would retreat when walking would not take it there.
#include <algorithm>
#include <limits>
#include <queue>
#include <string>

#include "battle/ai/ai_logic_state.h"
#include "battle/ai/ai_special_use.h"
#include "battle/battle_scene.h"
#include "model/actions/action_ranged.h"
#include "model/actions/action_targeted.h"
#include "model/actions/targeting.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/rules/ai_special_weights.h"

namespace Kestrava {
namespace {

// The flags of the teleport search's grid: the region from which the mover could walk to the main target
// this turn, and the tiles the teleport's walk has visited.
constexpr int RegionFlag = 1;
constexpr int VisitedFlag = 2;

}  // namespace

void AILogicState::DecideTeleport(FieldTile* mainTarget, ActionBase* special, SpecialUse& use) {
    auto* teleport = dynamic_cast<ActionTeleport*>(special);
    auto* place = teleport ? dynamic_cast<ActionTargetingPlaceCreature*>(teleport->targeting.get()) : nullptr;
    FieldTile* own = moverTile();
    Field* field = scene->field();
    CreatureStack* stack = mover_.get();
    if (!place || !mainTarget || moverActionPoints_ <= 0 || !own || !field) return;
    std::unique_ptr<UtilityMap> grid = scene->search().AcquireUtilityMap();
    std::queue<IntVector2>& queue = grid->queue();
    // The region: the free tiles within this turn's walk of the main target.
    std::queue<IntVector2>().swap(queue);
    grid->at(mainTarget->index()).SetFlag(RegionFlag, true);
    grid->at(mainTarget->index()).value = 0;
    queue.push(mainTarget->index());
    while (!queue.empty()) {
        const IntVector2 p = queue.front();
        queue.pop();
        const std::int32_t d = grid->at(p).value;
        for (const IntVector2 direction : Utilities::Directions) {
            const IntVector2 n = p + direction;
            FieldTile* next = grid->Contains(n) ? field->GetTileAtIndex(n) : nullptr;
            if (!next || grid->at(n).GetFlag(RegionFlag) || !next->IsFreeFor(stack)) continue;
            grid->at(n).SetFlag(RegionFlag, true);
            grid->at(n).value = d + 1;
            if (d + 1 < moverActionPoints_) queue.push(n);
        }
    }
    // The teleport's reach from the mover's tile, over every tile: the region tile nearest the main target.
    if (!grid->at(own->index()).GetFlag(RegionFlag)) {
        const std::int32_t range = place->range;
        std::int32_t best = std::numeric_limits<std::int32_t>::max();
        // Walk distances of the teleport are kept apart from the region's.
        std::vector<std::int32_t> walked(static_cast<std::size_t>(grid->width() * grid->height()), 0);
        const auto at = [&](IntVector2 p) -> std::int32_t& {
            return walked[static_cast<std::size_t>(p.x + grid->width() * p.y)];
        };
        std::queue<IntVector2>().swap(queue);
        grid->at(own->index()).SetFlag(VisitedFlag, true);
        at(own->index()) = 0;
        if (range != 0) queue.push(own->index());
        while (!queue.empty()) {
            const IntVector2 p = queue.front();
            queue.pop();
            const std::int32_t d = at(p);
            for (const IntVector2 direction : Utilities::Directions) {
                const IntVector2 n = p + direction;
                FieldTile* next = grid->Contains(n) ? field->GetTileAtIndex(n) : nullptr;
                if (!next || grid->at(n).GetFlag(VisitedFlag)) continue;
                if (grid->at(n).GetFlag(RegionFlag) && special->CanTarget(next) && grid->at(n).value < best) {
                    use.target = next;
                    use.moveTo = nullptr;
                    use.priority = SpecialWeights::Move;
                    best = grid->at(n).value;
                }
                grid->at(n).SetFlag(VisitedFlag, true);
                at(n) = d + 1;
                if (range < 0 || d + 1 < range) queue.push(n);
            }
        }
    }
    scene->search().ReleaseUtilityMap(std::move(grid));
}

void AILogicState::DecideJump(FieldTile* mainTarget, ActionBase* special, SpecialUse& use) {
    auto* teleport = dynamic_cast<ActionTeleport*>(special);
    auto* move = teleport ? dynamic_cast<ActionTargetingMove*>(teleport->targeting.get()) : nullptr;
    auto* ranged = dynamic_cast<ActionRanged*>(defaultAction_.get());
    FieldTile* own = moverTile();
    if (!move || !ranged || !mainTarget || moverActionPoints_ <= 0 || !own) return;
    const std::int64_t budget = static_cast<std::int64_t>(moverActionPoints_) + move->range;
    FieldTile* destination = DecideRangedEscape(
        mainTarget, ranged,
        static_cast<std::int32_t>(std::clamp<std::int64_t>(budget, 0, std::numeric_limits<std::int32_t>::max())),
        nullptr);
    if (!destination) return;
    std::int32_t x = own->index().x, y = own->index().y;
    const std::int32_t d = scene->search().GetDistance(own->index().x, own->index().y, destination->index().x,
                                                       destination->index().y, move->range, x, y, false);
    if (d < moverActionPoints_) return;
    decideEscape_ = false;
    use.target = scene->field()->GetTileAtIndex(x, y);
    use.memorize = mainTarget;
    use.priority = SpecialWeights::Move;
}

}  // namespace Kestrava
