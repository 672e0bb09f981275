// BattleBoardSearch: the battle's searches over the live board, thin calls into battle/rules/: every
// distance form, the distance field, the pool of scratch grids the searches borrow, and the acting stack's
// action map (a grid of the board's size) with its trimming. What any decision maker may ask of the board.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/rules/action_map.h"
#include "battle/rules/board_view.h"
#include "battle/rules/distances.h"
#include "engine/core/math.h"
#include "framework/int_vector2.h"

namespace Kestrava {

struct BattleRoster;

class BattleBoardSearch {
public:
    explicit BattleBoardSearch(const BattleRoster& roster) : roster_(roster) {}

    // Sizes the action map to the board (at the start of the battle).
    void SizeToBoard();
    // The acting stack's action map.
    ActionMap& map() { return map_; }
    int mapWidth() const { return mapWidth_; }
    int mapHeight() const { return mapHeight_; }
    void CalculateActionMap(std::int32_t pointsLeft);
    bool TrimPath(std::int32_t& x, std::int32_t& y, std::int32_t pointsLeft);

    std::unique_ptr<UtilityMap> AcquireUtilityMap();
    void ReleaseUtilityMap(std::unique_ptr<UtilityMap> utilityMap);
    void MarkDistance(UtilityMap& utilityMap, std::int32_t x, std::int32_t y, bool passThroughImpassable);
    // GetDistance(a, b, true) for every tile a.
    DistanceField DistancesThroughEverythingTo(IntVector2 b);
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, bool passThroughImpassable);
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                             bool passThroughImpassable);
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, IntVector2& prev, bool passThroughImpassable);
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, std::vector<IntVector2>& path, bool passThroughImpassable);
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t& xBefore,
                             std::int32_t& yBefore, std::vector<IntVector2>* path, bool passThroughImpassable);
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                             std::int32_t trimDistance, std::int32_t& xTrimmed, std::int32_t& yTrimmed,
                             bool passThroughImpassable);

    // Development aid for the computer player: labels every tile with its action-map value in yellow
    // through the debug overlay (VoDebug::ClearLabels takes them away).
    static constexpr engine::Color DebugMapColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    void DebugMap();

private:
    BoardDistances distances();

    const BattleRoster& roster_;
    ActionMap map_;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    FieldBoardView boardView_;
    UtilityMapPool utilityMaps_;
};

}  // namespace Kestrava
