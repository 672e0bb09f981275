// The action map's breadth-first search and the walk back along it.
#include "battle/rules/action_map.h"

#include <stdexcept>

#include "model/board/board_utilities.h"
#include "model/board/hex.h"

namespace Kestrava {

// Builds a step-count map around the acting stack and walks back along it. Calculate clears the
// tiles and spreads outwards from the stack, storing the distance in value and the possible action
// in type. TrimPath then follows falling values towards the stack, so it needs a map calculated
// for the same board and position. A negative size becomes 0, which leaves an empty grid.
void ActionMap::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    tiles_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), BattleTile{});
}

BattleTile& ActionMap::at(IntVector2 tile) {
    if (!InGrid(tile)) throw std::out_of_range("action map tile " + tile.ToString() + " is outside the map");
    return tiles_[static_cast<std::size_t>(tile.x) +
                  static_cast<std::size_t>(width_) * static_cast<std::size_t>(tile.y)];
}

const BattleTile& ActionMap::at(IntVector2 tile) const { return const_cast<ActionMap*>(this)->at(tile); }

void ActionMap::Calculate(const BoardView& board, IntVector2 from, std::int32_t pointsLeft) {
    if (board.width() != width_ || board.height() != height_) Resize(board.width(), board.height());
    for (BattleTile& t : tiles_) t = BattleTile{};
    if (!board.Contains(from) || !InGrid(from)) return;

    BattleTile& self = at(from);
    self.marked = true;
    self.value = 0;
    self.type = BattleTileType::Self;
    std::queue<IntVector2>& queue = Utilities::BreadthQueue();
    // Drops anything left in the borrowed queue, as stale tiles would be expanded as part of this
    // search.
    std::queue<IntVector2>().swap(queue);
    queue.push(from);
    while (!queue.empty()) {
        const IntVector2 t = queue.front();
        queue.pop();
        const std::int32_t n = at(t).value + 1;
        for (const IntVector2 direction : Hex::Directions) {
            const IntVector2 p = t + direction;
            if (!board.Contains(p) || !InGrid(p)) continue;
            BattleTile& tile = at(p);
            if (tile.marked) continue;
            // Marked before the passability test, so a blocked tile is judged once. The queue is
            // first in, first out, so that first visit has the smallest step count.
            tile.marked = true;
            bool object = false;
            if (n <= pointsLeft) {
                const TileActivation activation = board.Activation(p);
                if (activation != TileActivation::None) {
                    object = true;
                    tile.type =
                        activation == TileActivation::StepOn ? BattleTileType::MoveActivate : BattleTileType::Activate;
                }
            }
            // A blocked tile keeps value -1 but also keeps an activation type set above, so an
            // object can be a target without being part of a path.
            if (!board.IsPassableThrough(p)) continue;
            tile.value = n;
            // An activation type takes precedence over a move type. With 3 points left, a free
            // tile at 2 steps is Move, at 3 MoveLast, and at 4 it has a value but no type.
            if (!object && board.IsFree(p)) {
                if (n < pointsLeft) tile.type = BattleTileType::Move;
                else if (n == pointsLeft) tile.type = BattleTileType::MoveLast;
            }
            // Queued even beyond the points left, so that TrimPath can start from a distant tile.
            queue.push(p);
        }
    }
}

bool ActionMap::TrimPath(const BoardView& board, std::int32_t& x, std::int32_t& y, std::int32_t pointsLeft) const {
    IntVector2 current{x, y};
    if (!InGrid(current)) return false;
    std::int32_t v = at(current).value;
    // A tile the map did not reach is no place to stop, and there is no way back from it.
    if (v < 0) return false;
    while (v != 0) {
        // For a target 5 steps away with 3 points, the walk passes 4 and stops at 3, or at 2 if
        // the tile at 3 is not free.
        if (v <= pointsLeft && board.IsFree(current)) {
            x = current.x;
            y = current.y;
            return true;
        }
        bool found = false;
        for (const IntVector2 direction : Hex::Directions) {
            const IntVector2 p = current + direction;
            // Each step must lower the value by exactly one, so the loop ends after at most the
            // starting number of steps.
            if (!board.Contains(p) || !InGrid(p) || at(p).value != v - 1) continue;
            current = p;
            v = at(p).value;
            found = true;
            break;
        }
        if (!found) return false;
    }
    x = current.x;
    y = current.y;
    return false;
}

}  // namespace Kestrava
