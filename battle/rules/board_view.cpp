// The board as the battle's searches see it: the live board and the plain grid.
#include "battle/rules/board_view.h"

#include "model/board/activatables/activatable.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

// Answers the same tile questions from two sources. FieldBoardView looks every answer up in the
// live Field at the time of the call, so it holds no copy that could go stale. BoardGrid answers
// from its own cells, which callers fill through the Put methods. In both, a tile off the board
// counts as neither passable nor free, and so does every tile of a FieldBoardView without a field.
const FieldTile* TileOf(const engine::Ref<Field>& field, IntVector2 tile) {
    const Field* board = field.get();
    return board ? board->GetTileAtIndex(tile) : nullptr;
}

}  // namespace

FieldBoardView::FieldBoardView(Field* field) : field_(field) {}
void FieldBoardView::SetField(Field* field) { field_ = field; }
Field* FieldBoardView::field() const { return field_.get(); }

// Without a field both sizes are 0, which gives ActionMap::Calculate an empty grid.
int FieldBoardView::width() const {
    const Field* board = field_.get();
    return board ? board->tilesWidth() : 0;
}

int FieldBoardView::height() const {
    const Field* board = field_.get();
    return board ? board->tilesHeight() : 0;
}

bool FieldBoardView::Contains(IntVector2 tile) const { return TileOf(field_, tile) != nullptr; }

bool FieldBoardView::IsPassableThrough(IntVector2 tile) const {
    const FieldTile* t = TileOf(field_, tile);
    return t && t->isPassableThrough();
}

bool FieldBoardView::IsFree(IntVector2 tile) const {
    const FieldTile* t = TileOf(field_, tile);
    return t && t->IsFreeForObject(nullptr);
}

TileActivation FieldBoardView::Activation(IntVector2 tile) const {
    const FieldTile* t = TileOf(field_, tile);
    if (!t) return TileActivation::None;
    for (const auto& p : t->placeables()) {
        const auto* activatable = dynamic_cast<const Activatable*>(p.get());
        if (!activatable) continue;
        // Tested before markAsTarget, so an object that cannot be stood on counts even when it is
        // not shown as a target. A passable object that is not a target is skipped, and a later
        // one on the tile may still decide.
        if (!activatable->isPassable()) return TileActivation::FromBeside;
        if (activatable->markAsTarget()) return TileActivation::StepOn;
    }
    return TileActivation::None;
}

// The sizes are clamped before they are multiplied, since a negative one would become a huge
// unsigned cell count. The cells rely on width_ and height_ being declared, and so initialised,
// first.
BoardGrid::BoardGrid(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    for (Cell& c : cells_) c.onBoard = true;
}

BoardGrid::BoardGrid(const BoardShape& shape) {
    const BoardGeometry geometry(shape, {});
    width_ = geometry.tilesWidth() > 0 ? geometry.tilesWidth() : 0;
    height_ = geometry.tilesHeight() > 0 ? geometry.tilesHeight() : 0;
    // Cells start off the board and only the shape's own tiles are switched on, so the rest of the
    // rectangle stays outside.
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), {});
    for (IntVector2 tile : geometry.Tiles())
        if (Cell* c = MutableCell(tile)) c->onBoard = true;
}

const BoardGrid::Cell* BoardGrid::CellAt(IntVector2 tile) const {
    if (!tile.WithinBounds(width_, height_)) return nullptr;
    // Rows lie one after another: in a grid 5 wide, tile (2, 3) is cell 17.
    return &cells_[static_cast<std::size_t>(tile.x) +
                   static_cast<std::size_t>(width_) * static_cast<std::size_t>(tile.y)];
}

BoardGrid::Cell* BoardGrid::MutableCell(IntVector2 tile) { return const_cast<Cell*>(CellAt(tile)); }

bool BoardGrid::Contains(IntVector2 tile) const {
    const Cell* c = CellAt(tile);
    return c && c->onBoard;
}

bool BoardGrid::IsPassableThrough(IntVector2 tile) const {
    const Cell* c = CellAt(tile);
    // Passing and standing are separate: an object may block standing only, so a walk can cross
    // the tile but not end there.
    return c && c->onBoard && !c->stack && !c->blocksPassing;
}

bool BoardGrid::IsFree(IntVector2 tile) const {
    const Cell* c = CellAt(tile);
    return c && c->onBoard && !c->stack && !c->blocksStanding;
}

TileActivation BoardGrid::Activation(IntVector2 tile) const {
    const Cell* c = CellAt(tile);
    return c && c->onBoard ? c->activation : TileActivation::None;
}

void BoardGrid::SetOnBoard(IntVector2 tile, bool onBoard) {
    // Unlike the Put methods, this also reaches cells that are off the board. Contents stay in the
    // cell, so a tile taken off and put back has them again.
    if (Cell* c = MutableCell(tile)) c->onBoard = onBoard;
}

void BoardGrid::PutStack(IntVector2 tile, bool present) {
    // Presence is a flag, not a count: one call with false undoes any number of earlier puts.
    if (Cell* c = MutableCell(tile); c && c->onBoard) c->stack = present;
}

void BoardGrid::PutObstacle(IntVector2 tile) { PutObject(tile, false, false); }

void BoardGrid::PutObject(IntVector2 tile, bool passable, bool passThrough, TileActivation activation) {
    Cell* c = MutableCell(tile);
    if (!c || !c->onBoard) return;
    // Blocks are only ever added, so a passable object does not lift those of an earlier one. When
    // passable is true, passThrough has no effect.
    if (!passable) c->blocksStanding = true;
    if (!passable && !passThrough) c->blocksPassing = true;
    if (c->activation == TileActivation::None) c->activation = activation;
}

void BoardGrid::ClearTile(IntVector2 tile) {
    // Resets the stack, the blocks and the activation together, after which PutObject can set a
    // new activation.
    if (Cell* c = MutableCell(tile); c && c->onBoard) *c = Cell{.onBoard = true};
}

}  // namespace Kestrava
