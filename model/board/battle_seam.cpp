// The running battle's defaults for what a battle without its own rules is asked (the board's tests, a
// board shown outside a battle).
#include "model/board/battle_seam.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/run_context.h"

#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"

namespace Kestrava {

std::int32_t IBattleRules::TileDistance(const FieldTile* a, const FieldTile* b, bool /*passThroughImpassable*/) const {
    // A missing tile counts as unreachable, so it loses any search for the nearest one.
    if (!a || !b) return std::numeric_limits<std::int32_t>::max();
    return Hex::Distance(a->index(), b->index());
}

IBattleScene*& BattleSeam::bound() {
    // Handing out a reference to the slot lets Bind write the same pointer that current() reads.
    static engine::RunScoped<IBattleScene*> scene;
    return scene.get();
}

std::int32_t BattleSeam::TileDistance(const FieldTile* a, const FieldTile* b) {
    // A running battle is asked first, even when a tile is null, so its own TileDistance decides
    // that case too.
    if (const IBattleScene* battle = current()) return battle->TileDistance(a, b, true);
    if (!a || !b) return std::numeric_limits<std::int32_t>::max();
    return Hex::Distance(a->index(), b->index());
}

bool IBattleRules::PlaceObject(Placeable* placeable, FieldTile* tile) {
    if (!placeable) {
        engine::Log::Error("Invalid placeable");
        return false;
    }
    Field* board = field();
    // Nothing on the board changes unless all three checks pass; the placeable was tested earlier
    // because IsFreeFor needs it.
    if (!tile || !board || !tile->IsFreeFor(placeable)) {
        engine::Log::Error("Invalid target tile");
        return false;
    }
    board->AssignPlaceable(placeable, tile);
    return true;
}

// Stacks are found through the tiles' `creature`, so a living stack that no tile refers to is left
// out. Without a board the list is empty.
std::vector<CreatureStack*> IBattleRules::AliveStacks() const {
    std::vector<CreatureStack*> alive;
    if (const Field* board = field())
        for (FieldTile* tile : board->tiles())
            if (CreatureStack* stack = tile->creature.get(); stack && !stack->isDead) alive.push_back(stack);
    return alive;
}

}  // namespace Kestrava
