// BattleBoardSearch: the action map and distances, thin calls into the board rules over the live board, and
// the action map's development labels.
#include "battle/battle_board_search.h"

#include <string>

#include "battle/battle_roster.h"
#include "framework/debug/vo_debug.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"

namespace Kestrava {

// Answers distance and path questions about the live board by pointing one shared board view at
// the roster's current field and passing the call on. Distance calls go through distances(), which
// builds a new BoardDistances each time over that view and a pool of reusable scratch grids. The
// action map is kept between calls: SizeToBoard gives it its size, CalculateActionMap fills it for
// the acting stack, and TrimPath and DebugMap then read what was last calculated. With no field,
// SizeToBoard keeps the previous dimensions.
void BattleBoardSearch::SizeToBoard() {
    if (const Field* board = roster_.field.get()) {
        mapWidth_ = board->tilesWidth();
        mapHeight_ = board->tilesHeight();
    }
    map_.Resize(mapWidth_, mapHeight_);
}

// The field is set anew on every call, so a field put into the roster after this object was built
// is still picked up.
BoardDistances BattleBoardSearch::distances() {
    boardView_.SetField(roster_.field.get());
    return BoardDistances(boardView_, utilityMaps_);
}

void BattleBoardSearch::CalculateActionMap(std::int32_t pointsLeft) {
    boardView_.SetField(roster_.field.get());
    const CreatureStack* stack = roster_.currentStack.get();
    const FieldTile* tile = stack ? stack->tile() : nullptr;
    // With no acting stack, or one that stands on no tile, the start is passed as (-1, -1).
    map_.Calculate(boardView_, tile ? tile->index() : IntVector2{-1, -1}, pointsLeft);
}

// x and y are both input and output. The map is the one left by the last CalculateActionMap, so
// that must have run for the present stack and points.
bool BattleBoardSearch::TrimPath(std::int32_t& x, std::int32_t& y, std::int32_t pointsLeft) {
    boardView_.SetField(roster_.field.get());
    return map_.TrimPath(boardView_, x, y, pointsLeft);
}

std::unique_ptr<UtilityMap> BattleBoardSearch::AcquireUtilityMap() {
    // The returned object is dropped; the call is made for its effect on the shared view and pool
    // before a grid is taken.
    distances();
    return utilityMaps_.Acquire();
}

// Takes ownership, so the caller has to move its grid in and can no longer use it afterwards.
void BattleBoardSearch::ReleaseUtilityMap(std::unique_ptr<UtilityMap> utilityMap) {
    utilityMaps_.Release(std::move(utilityMap));
}

void BattleBoardSearch::MarkDistance(UtilityMap& utilityMap, std::int32_t x, std::int32_t y,
                                     bool passThroughImpassable) {
    distances().MarkDistance(utilityMap, x, y, passThroughImpassable);
}

DistanceField BattleBoardSearch::DistancesThroughEverythingTo(IntVector2 b) {
    return distances().DistancesThroughEverythingTo(b);
}

std::int32_t BattleBoardSearch::GetDistance(IntVector2 a, IntVector2 b, bool passThroughImpassable) {
    return distances().GetDistance(a, b, passThroughImpassable);
}

std::int32_t BattleBoardSearch::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                            bool passThroughImpassable) {
    return distances().GetDistance(x0, y0, x1, y1, passThroughImpassable);
}

std::int32_t BattleBoardSearch::GetDistance(IntVector2 a, IntVector2 b, IntVector2& prev, bool passThroughImpassable) {
    return distances().GetDistance(a, b, prev, passThroughImpassable);
}

std::int32_t BattleBoardSearch::GetDistance(IntVector2 a, IntVector2 b, std::vector<IntVector2>& path,
                                            bool passThroughImpassable) {
    return distances().GetDistance(a, b, path, passThroughImpassable);
}

std::int32_t BattleBoardSearch::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                            std::int32_t& xBefore, std::int32_t& yBefore, std::vector<IntVector2>* path,
                                            bool passThroughImpassable) {
    return distances().GetDistance(x0, y0, x1, y1, xBefore, yBefore, path, passThroughImpassable);
}

std::int32_t BattleBoardSearch::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                            std::int32_t trimDistance, std::int32_t& xTrimmed, std::int32_t& yTrimmed,
                                            bool passThroughImpassable) {
    return distances().GetDistance(x0, y0, x1, y1, trimDistance, xTrimmed, yTrimmed, passThroughImpassable);
}

void BattleBoardSearch::DebugMap() {
    const Field* board = roster_.field.get();
    if (!board) return;
    for (const FieldTile* tile : board->tiles()) {
        const IntVector2 index = tile->index();
        // The map keeps the size it was last given, so a tile outside that grid has no value to
        // read.
        if (!map_.InGrid(index)) continue;
        VoTech::VoDebug::DrawLabel(std::to_string(map_.at(index).value), tile->transform().position(), DebugMapColor);
    }
}

}  // namespace Kestrava
