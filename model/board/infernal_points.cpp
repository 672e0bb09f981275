// Infernal points.
#include "model/board/infernal_points.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/board/battle_seam.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"

namespace Kestrava {

void InfernalPoints::FillTilesFor(const Creature* creature, int maxCount, std::vector<FieldTile*>& target) {
    if (!set_) {
        auto sets = object()->GetComponents<InfernalPointsSet>();
        // With no set on the object the list stays untouched and set_ stays null, so the next call
        // searches again.
        if (sets.empty()) return;
        set_ = sets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sets.size())))];
    }
    set_->FillTilesFor(creature, maxCount, target);
}

void InfernalPointsSet::FillTilesFor(const Creature* creature, int maxCount, std::vector<FieldTile*>& target) const {
    const IBattleScene* battle = BattleSeam::current();
    const Field* board = battle ? battle->field() : nullptr;
    // Without a running battle, or with a battle that has no board, target is left exactly as it
    // came in.
    if (board) FillTilesFor(*board, creature, maxCount, target);
}

void InfernalPointsSet::FillTilesFor(const Field& board, const Creature* creature, int maxCount,
                                     std::vector<FieldTile*>& target) const {
    for (engine::Vec2 location : locations) {
        if (maxCount <= 0) return;
        // The board's whole transform applies: its position as well as its rotation and scale.
        const engine::Vec3 world = board.transform().TransformPoint({location, 0});
        FieldTile* tile = board.GetTileAtPosition(world.xy());
        if (!tile || !tile->IsFreeForCreature(creature)) continue;
        // The search covers the whole list, including tiles the caller had put there before the
        // call. Those do not lower maxCount: with one tile already listed and maxCount 2, the list
        // can end up with three.
        if (std::find(target.begin(), target.end(), tile) != target.end()) continue;
        target.push_back(tile);
        --maxCount;
    }
}

}  // namespace Kestrava
