// What the battle's searches ask of the board, tile by tile: whether a tile is on the board, whether a
// walking stack may pass through it, whether a stack may stand on it, and whether an object there is
// activated by the stack that reaches it. The searches (the action map, the distances) run over this view,
// so the same code serves the live board of a battle (FieldBoardView) and a plain grid (BoardGrid) that
// tests, benchmarks and look-ahead reasoning fill by hand.
//
// Tiles are addressed by the board's diagonal index; the view's grid is width × height cells, of which
// only those the board contains are tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/instance.h"
#include "framework/int_vector2.h"
#include "model/board/board_geometry.h"

namespace Kestrava {

using VoTech::IntVector2;

class Field;

// How an object on a tile is activated by a stack that comes within reach of it.
enum class TileActivation : std::int32_t {
    None = 0,
    // The stack steps onto the tile (the object lets it stand there).
    StepOn = 1,
    // The stack acts on it from a neighbouring tile (the object cannot be stood on).
    FromBeside = 2,
};

class BoardView {
public:
    virtual ~BoardView() = default;
    // The size of the grid that holds every tile.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Whether the index names a tile of the board.
    virtual bool Contains(IntVector2 tile) const = 0;
    // No stack stands there, and every object there lets a walk pass through. False off the board.
    virtual bool IsPassableThrough(IntVector2 tile) const = 0;
    // A stack could stand there (no stack and no object that forbids it). False off the board. For a
    // stack, every tile but its own is free for it exactly when it is free in this sense.
    virtual bool IsFree(IntVector2 tile) const = 0;
    // The first object on the tile, in the tile's order, that is activatable and either cannot be stood on
    // or is shown as a target, and how it is activated; None when there is none.
    virtual TileActivation Activation(IntVector2 tile) const = 0;
};

// The board of a running battle, read live from its tiles.
class FieldBoardView final : public BoardView {
public:
    FieldBoardView() = default;
    explicit FieldBoardView(Field* field);
    void SetField(Field* field);
    Field* field() const;

    int width() const override;
    int height() const override;
    bool Contains(IntVector2 tile) const override;
    bool IsPassableThrough(IntVector2 tile) const override;
    bool IsFree(IntVector2 tile) const override;
    TileActivation Activation(IntVector2 tile) const override;

private:
    engine::Ref<Field> field_;
};

// A board as plain data: every tile starts empty; stacks, obstacles and objects are put on tiles by hand.
class BoardGrid final : public BoardView {
public:
    // One cell of the grid.
    struct Cell {
        bool onBoard = false;
        bool stack = false;
        // An object there forbids standing on the tile.
        bool blocksStanding = false;
        // An object there forbids walking through the tile.
        bool blocksPassing = false;
        TileActivation activation = TileActivation::None;
    };

    BoardGrid() = default;
    // Every cell of a width × height grid is a tile.
    BoardGrid(int width, int height);
    // The tiles of a board of that shape.
    explicit BoardGrid(const BoardShape& shape);

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool Contains(IntVector2 tile) const override;
    bool IsPassableThrough(IntVector2 tile) const override;
    bool IsFree(IntVector2 tile) const override;
    TileActivation Activation(IntVector2 tile) const override;

    // Changes; tiles off the board are ignored.
    void SetOnBoard(IntVector2 tile, bool onBoard);
    void PutStack(IntVector2 tile, bool present = true);
    // An impassable object that cannot be walked through (a rock).
    void PutObstacle(IntVector2 tile);
    // A general object: whether a stack may stand on it, walk through it, and how it is activated (the
    // first activatable object of a tile counts, so a later one does not replace an earlier activation).
    void PutObject(IntVector2 tile, bool passable, bool passThrough, TileActivation activation = TileActivation::None);
    // Takes everything off the tile.
    void ClearTile(IntVector2 tile);

    const Cell* CellAt(IntVector2 tile) const;

private:
    Cell* MutableCell(IntVector2 tile);

    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;  // [x + width × y]
};

}  // namespace Kestrava
