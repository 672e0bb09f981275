// The acting stack's action map: for every tile of the board, how many steps away it is along a path the
// stack could walk, and what the stack could do there with the points it has left (move, move as its last
// step, activate an object). The battle recomputes it before every decision; the player's input colours
// the board from it, the computer player and the walk read it, and TrimPath walks back along it to the
// nearest tile the stack can stop on.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/rules/board_view.h"
#include "framework/int_vector2.h"

namespace Kestrava {

using VoTech::IntVector2;

enum class BattleTileType : std::int32_t {
    None = 0,
    // The acting stack's own tile.
    Self = 1,
    // Reachable with points to spare.
    Move = 2,
    // Reachable with exactly the points left.
    MoveLast = 3,
    // Kept for the numbering; the action map never assigns it.
    Action = 4,
    // An object within reach that is activated from a neighbouring tile.
    Activate = 5,
    // An object within reach that the stack steps onto to activate it.
    MoveActivate = 6,
};

struct BattleTile {
    // The search has visited the tile.
    bool marked = false;
    // Steps from the acting stack's tile along passable tiles: 0 on its own tile, -1 where the search did
    // not reach or did not enter.
    std::int32_t value = -1;
    BattleTileType type = BattleTileType::None;
    // A mark the player's input sets for its own display; every recomputation clears it.
    bool hint = false;
};

class ActionMap {
public:
    ActionMap() = default;
    ActionMap(int width, int height) { Resize(width, height); }

    // A grid of width × height cleared tiles (the board's table size).
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    bool InGrid(IntVector2 tile) const { return tile.WithinBounds(width_, height_); }
    // The entry of a tile; throws std::out_of_range outside the grid.
    BattleTile& at(IntVector2 tile);
    const BattleTile& at(IntVector2 tile) const;

    // Rewrites every entry for a stack standing on `from` with `pointsLeft` movement points. Every tile
    // reachable through passable tiles gets its step count, also beyond this turn's reach; only the types
    // are limited to the points left. Tiles with a stack on them are never entered. The grid takes the
    // board's size first. A `from` off the board leaves every entry cleared.
    void Calculate(const BoardView& board, IntVector2 from, std::int32_t pointsLeft);

    // Walks back along the map from (x, y) to the first tile where the acting stack can stop with
    // `pointsLeft` points (within reach and free), writes it into x and y and answers true. Answers false,
    // leaving x and y unchanged, when the tile is off the map, was not reached by the map, or the walk
    // back finds no way; when the walk comes back to the stack's own tile, that tile is written back and
    // the answer is false.
    bool TrimPath(const BoardView& board, std::int32_t& x, std::int32_t& y, std::int32_t pointsLeft) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<BattleTile> tiles_;  // [x + width × y]
};

}  // namespace Kestrava
