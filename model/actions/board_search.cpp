// Scratch grids and the melee reach.
#include "model/actions/board_search.h"

#include <algorithm>
#include <memory>

#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"

namespace Kestrava {
namespace {

// Spare cell buffers, kept so that a search allocates nothing once the board's size has been seen.
std::vector<std::unique_ptr<std::vector<SearchGrid::Cell>>>& Spares() {
    static std::vector<std::unique_ptr<std::vector<SearchGrid::Cell>>> spares;
    return spares;
}

}  // namespace

SearchGrid::SearchGrid(const Field& field) : width_(std::max(0, field.tilesWidth())), height_(std::max(0, field.tilesHeight())) {
    auto& spares = Spares();
    if (spares.empty()) spares.push_back(std::make_unique<std::vector<Cell>>());
    cells_ = spares.back().release();
    spares.pop_back();
    cells_->assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
}

SearchGrid::~SearchGrid() { Spares().emplace_back(cells_); }

SearchGrid::Cell& SearchGrid::at(VoTech::IntVector2 index) {
    if (index.x < 0 || index.y < 0 || index.x >= width_ || index.y >= height_) {
        outside_ = Cell{};
        return outside_;
    }
    return (*cells_)[static_cast<std::size_t>(index.x) + static_cast<std::size_t>(width_) * static_cast<std::size_t>(index.y)];
}

namespace BoardSearch {

bool Adjacent(const FieldTile* a, const FieldTile* b) { return a && b && Hex::DirectionTo(a->index(), b->index()) >= 0; }

std::int32_t MeleeReach(CreatureStack* owner, const FieldTile* target, FieldTile*& from) {
    from = nullptr;
    FieldTile* start = owner ? owner->tile() : nullptr;
    const Field* board = start ? start->field.get() : nullptr;
    if (!target || !board) return -1;
    SearchGrid grid(*board);
    const Found found = Walk(grid, start, [&](FieldTile* p, FieldTile* next, std::int32_t) {
        // The target is never entered: a free tile next to it ends the walk.
        if (next == target) return p->IsFreeFor(owner) ? Step::Found : Step::Skip;
        return next->isPassableThrough() ? Step::Enter : Step::Skip;
    });
    from = found.tile;
    return found.count;
}

}  // namespace BoardSearch

}  // namespace Kestrava
