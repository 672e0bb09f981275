// Walking distances on the battle board: breadth-first searches between two tiles (with the tile before
// the goal, the path, or the tile part of the way along it), the distance field from one tile, and the
// pool of scratch grids the searches borrow. Neighbours are always tried in the board's direction order,
// which is the tie-break of every path.
//
// The distance from a to b is how far a stack on a must walk to act on b: the steps to a free tile next to
// b, plus one; 0 when a is b, and Unreachable when no such tile can be reached. Searches pass only through
// tiles a walk may cross, unless they are told to pass through everything, when the answer is the plain
// hex distance on the board.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "battle/rules/board_view.h"
#include "framework/int_vector2.h"
#include "model/board/board_utilities.h"

namespace Kestrava {

using VoTech::IntVector2;

// Scratch grids of the board's size, lent to searches and taken back. The pool grows only to the largest
// number of grids in use at once.
class UtilityMapPool {
public:
    UtilityMapPool() = default;
    UtilityMapPool(int width, int height) : width_(width), height_(height) {}

    // A new size drops the spare grids of the old one.
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // The last grid given back, or a new one when there is none.
    std::unique_ptr<UtilityMap> Acquire();
    // Clears the grid and keeps it for the next search; a grid of another size is dropped.
    void Release(std::unique_ptr<UtilityMap> map);
    std::size_t spare() const { return spare_.size(); }

    // A grid borrowed for one scope.
    class Lease {
    public:
        explicit Lease(UtilityMapPool& pool) : pool_(pool), map_(pool.Acquire()) {}
        ~Lease() { pool_.Release(std::move(map_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        UtilityMap& operator*() const { return *map_; }
        UtilityMap* operator->() const { return map_.get(); }

    private:
        UtilityMapPool& pool_;
        std::unique_ptr<UtilityMap> map_;
    };

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::unique_ptr<UtilityMap>> spare_;
};

// The walk from every tile of a grid to one goal (BoardDistances::DistancesThroughEverythingTo).
struct DistanceField {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> steps;  // x + y * width
    // Unreachable for a tile outside the grid.
    std::int32_t at(IntVector2 tile) const {
        if (tile.x < 0 || tile.y < 0 || tile.x >= width || tile.y >= height)
            return std::numeric_limits<std::int32_t>::max();
        return steps[static_cast<std::size_t>(tile.x + tile.y * width)];
    }
};

class BoardDistances {
public:
    // The answer for a tile that cannot be reached.
    static constexpr std::int32_t Unreachable = std::numeric_limits<std::int32_t>::max();

    // The pool takes the board's size.
    BoardDistances(const BoardView& board, UtilityMapPool& pool) : board_(board), pool_(pool) {
        pool_.Resize(board.width(), board.height());
    }

    std::int32_t GetDistance(IntVector2 a, IntVector2 b, bool passThroughImpassable) const;
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                             bool passThroughImpassable) const;
    // `prev` receives the tile from which b is entered (a when b is a or cannot be reached).
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, IntVector2& prev, bool passThroughImpassable) const;
    // Appends the path to the list: b first, a's neighbour last, a itself left out; nothing when b cannot be
    // reached.
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, std::vector<IntVector2>& path,
                             bool passThroughImpassable) const;
    // The search itself: the tile before b and, when a list is given, the path.
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t& xBefore,
                             std::int32_t& yBefore, std::vector<IntVector2>* path, bool passThroughImpassable) const;
    // The same search, with the tile `trimDistance` steps from a along the path found (counted back from b
    // when negative): a for fewer than 1 step, b for the whole way or more. When b cannot be reached the
    // trimmed tile is a.
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                             std::int32_t trimDistance, std::int32_t& xTrimmed, std::int32_t& yTrimmed,
                             bool passThroughImpassable) const;

    // Fills the grid with the steps from (x, y): every cell unmarked at -1 first, then breadth-first through
    // tiles a walk may cross (every tile when passing through everything). Unreached and impassable tiles
    // keep -1; the cells' flags are left as they are.
    void MarkDistance(UtilityMap& map, std::int32_t x, std::int32_t y, bool passThroughImpassable) const;

    // GetDistance(a, b, true) for every tile a of the grid at once, from one search out of b (a walk that may
    // pass through everything is as long both ways). A decision that asks how far many tiles are from the
    // same goal asks this once instead.
    DistanceField DistancesThroughEverythingTo(IntVector2 b) const;

private:
    // The search from a to b on a borrowed grid: 0 when a is b; `found` hears of the grid, the distance and
    // the tile before b only when b was reached.
    std::int32_t SearchBetween(IntVector2 a, IntVector2 b, bool passThroughImpassable,
                               const std::function<void(const UtilityMap&, std::int32_t, IntVector2)>& found) const;
    // Breadth-first from a over a grid whose cells are unmarked, until b is reached (every reachable tile
    // without a b); the grid keeps its marks for the walk back.
    std::int32_t Search(UtilityMap& map, IntVector2 a, const IntVector2* b, IntVector2& before,
                        bool passThroughImpassable) const;
    // From a tile with `steps` steps, the first neighbour marked with one step less; false when none is.
    bool StepBack(const UtilityMap& map, IntVector2& tile, std::int32_t steps) const;

    const BoardView& board_;
    UtilityMapPool& pool_;
};

}  // namespace Kestrava
