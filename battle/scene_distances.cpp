// The battle's action map and distances: thin calls into the board rules over the live board.
#include "battle/battle_scene.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"

namespace Kestrava {

// Answers distance and action-map queries for the live board by passing them to the board rules.
// Each distance query points the shared boardView_ at the current field and builds a short-lived
// BoardDistances over it and the pool utilityMaps_. Building one also sizes the pool to the board,
// so spare grids of another size are gone before a search borrows one.
BoardDistances BattleScene::distances() {
    boardView_.SetField(field_.get());
    return BoardDistances(boardView_, utilityMaps_);
}

void BattleScene::CalculateActionMap(std::int32_t pointsLeft) {
    boardView_.SetField(field_.get());
    const CreatureStack* stack = currentStack.get();
    const FieldTile* tile = stack ? stack->tile() : nullptr;
    // Without a current stack, or with one that stands on no tile, the calculation is given (-1,
    // -1) as its start.
    map_.Calculate(boardView_, tile ? tile->index() : IntVector2{-1, -1}, pointsLeft);
}

bool BattleScene::TrimPath(std::int32_t& x, std::int32_t& y, std::int32_t pointsLeft) {
    boardView_.SetField(field_.get());
    // Works on map_ as CalculateActionMap last filled it; only the view of the field is refreshed
    // here.
    return map_.TrimPath(boardView_, x, y, pointsLeft);
}

std::unique_ptr<UtilityMap> BattleScene::AcquireUtilityMap() {
    // Called only for its effect: building the object resizes the pool to the present board, so
    // the grid handed out fits it. The result is discarded.
    distances();
    return utilityMaps_.Acquire();
}

// The pool is not resized first; a grid that no longer has the pool's size is dropped.
void BattleScene::ReleaseUtilityMap(std::unique_ptr<UtilityMap> utilityMap) { utilityMaps_.Release(std::move(utilityMap)); }

void BattleScene::MarkDistance(UtilityMap& utilityMap, std::int32_t x, std::int32_t y, bool passThroughImpassable) {
    distances().MarkDistance(utilityMap, x, y, passThroughImpassable);
}

std::int32_t BattleScene::GetDistance(IntVector2 a, IntVector2 b, bool passThroughImpassable) {
    return distances().GetDistance(a, b, passThroughImpassable);
}

std::int32_t BattleScene::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      bool passThroughImpassable) {
    return distances().GetDistance(x0, y0, x1, y1, passThroughImpassable);
}

std::int32_t BattleScene::GetDistance(IntVector2 a, IntVector2 b, IntVector2& prev, bool passThroughImpassable) {
    return distances().GetDistance(a, b, prev, passThroughImpassable);
}

std::int32_t BattleScene::GetDistance(IntVector2 a, IntVector2 b, std::vector<IntVector2>& path, bool passThroughImpassable) {
    return distances().GetDistance(a, b, path, passThroughImpassable);
}

std::int32_t BattleScene::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t& xBefore,
                                      std::int32_t& yBefore, std::vector<IntVector2>* path, bool passThroughImpassable) {
    return distances().GetDistance(x0, y0, x1, y1, xBefore, yBefore, path, passThroughImpassable);
}

std::int32_t BattleScene::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      std::int32_t trimDistance, std::int32_t& xTrimmed, std::int32_t& yTrimmed,
                                      bool passThroughImpassable) {
    return distances().GetDistance(x0, y0, x1, y1, trimDistance, xTrimmed, yTrimmed, passThroughImpassable);
}

}  // namespace Kestrava
