// Scratch grids and the melee reach.
#include "model/actions/board_search.h"

#include <algorithm>
#include <map>
#include <memory>
#include <queue>
#include <vector>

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

SearchGrid::SearchGrid(const Field& field)
    : width_(std::max(0, field.tilesWidth())), height_(std::max(0, field.tilesHeight())) {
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
    return (*cells_)[static_cast<std::size_t>(index.x) +
                     static_cast<std::size_t>(width_) * static_cast<std::size_t>(index.y)];
}

namespace BoardSearch {

bool Adjacent(const FieldTile* a, const FieldTile* b) {
    return a && b && Hex::DirectionTo(a->index(), b->index()) >= 0;
}

namespace {

// What one search out of an owner's tile answers for every tile next to the walk: the steps to the first free
// tile beside it and that tile.
struct Reach {
    const FieldTile* start = nullptr;
    std::int32_t width = 0;
    std::vector<std::int32_t> steps;  // -1: not reached
    std::vector<FieldTile*> from;
};

struct ReachAnswers {
    int depth = 0;
    std::map<const CreatureStack*, Reach> byOwner;
};

ReachAnswers& Answers() {
    static ReachAnswers answers;
    return answers;
}

const Reach& ReachOf(CreatureStack* owner, FieldTile* start, const Field& board) {
    Reach& reach = Answers().byOwner[owner];
    if (reach.start == start && !reach.steps.empty()) return reach;
    reach.start = start;
    reach.width = std::max(0, board.tilesWidth());
    const std::size_t cells =
        static_cast<std::size_t>(reach.width) * static_cast<std::size_t>(std::max(0, board.tilesHeight()));
    reach.steps.assign(cells, -1);
    reach.from.assign(cells, nullptr);
    SearchGrid grid(board);
    // The same walk as a search for one target, never stopped: each tile it takes that is free for the owner
    // answers for its neighbours that no earlier one answered for.
    Walk(grid, start, [&](FieldTile* p, FieldTile* next, std::int32_t count) {
        const VoTech::IntVector2 at = next->index();
        if (at.x >= 0 && at.y >= 0 && at.x < reach.width) {
            const std::size_t i =
                static_cast<std::size_t>(at.x) + static_cast<std::size_t>(reach.width) * static_cast<std::size_t>(at.y);
            if (i < cells && reach.steps[i] < 0 && p->IsFreeFor(owner)) {
                reach.steps[i] = count;
                reach.from[i] = p;
            }
        }
        return next->isPassableThrough() ? Step::Enter : Step::Skip;
    });
    return reach;
}

}  // namespace

MeleeReachScope::MeleeReachScope() { ++Answers().depth; }

MeleeReachScope::~MeleeReachScope() {
    ReachAnswers& answers = Answers();
    if (--answers.depth == 0) answers.byOwner.clear();
}

std::int32_t MeleeReach(CreatureStack* owner, const FieldTile* target, FieldTile*& from) {
    from = nullptr;
    FieldTile* start = owner ? owner->tile() : nullptr;
    const Field* board = start ? start->field.get() : nullptr;
    if (!target || !board) return -1;
    if (Answers().depth > 0 && target->field.get() == board && !target->isPassableThrough() && target != start) {
        const Reach& reach = ReachOf(owner, start, *board);
        const VoTech::IntVector2 at = target->index();
        if (at.x < 0 || at.y < 0 || at.x >= reach.width) return -1;
        const std::size_t i =
            static_cast<std::size_t>(at.x) + static_cast<std::size_t>(reach.width) * static_cast<std::size_t>(at.y);
        if (i >= reach.steps.size()) return -1;
        from = reach.from[i];
        return reach.steps[i];
    }
    SearchGrid grid(*board);
    const Found found = Walk(grid, start, [&](FieldTile* p, FieldTile* next, std::int32_t) {
        // The target is never entered: a free tile next to it ends the walk.
        if (next == target) return p->IsFreeFor(owner) ? Step::Found : Step::Skip;
        return next->isPassableThrough() ? Step::Enter : Step::Skip;
    });
    from = found.tile;
    return found.count;
}

std::int32_t ZoneReach(CreatureStack* stack, FieldTile* tile, std::int32_t range, FieldTile*& from) {
    FieldTile* start = stack ? stack->tile() : nullptr;
    from = start;
    if (range < 0 || (start && start == tile)) return 0;
    from = nullptr;
    const Field* board = start ? start->field.get() : nullptr;
    if (!board || !tile) return -1;
    SearchGrid grid(*board);
    if (range == 0) {
        if (!tile->IsFreeForCreature(stack->creature())) return -1;
        const Found found = Walk(grid, start, [&](FieldTile*, FieldTile* next, std::int32_t) {
            if (next == tile) return Step::Found;
            return next->isPassableThrough() ? Step::Enter : Step::Skip;
        });
        if (!found.next) return -1;
        from = tile;
        return found.count + 1;
    }
    // The zone: every tile within `range` steps of the target, obstacles ignored, holds -2 - its distance.
    std::queue<const FieldTile*> queue;
    grid.at(tile->index()).value = -2;
    queue.push(tile);
    while (!queue.empty()) {
        const FieldTile* p = queue.front();
        queue.pop();
        const std::int32_t v = grid.at(p->index()).value;
        if (-2 - v >= range) continue;
        for (const FieldTile* next : p->neighbours()) {
            SearchGrid::Cell& cell = grid.at(next->index());
            if (cell.value < 0) continue;
            cell.value = v - 1;
            queue.push(next);
        }
    }
    if (grid.at(start->index()).value <= -2) {
        from = start;
        return 0;
    }
    const Found found = Walk(grid, start, [&](FieldTile*, FieldTile* next, std::int32_t) {
        if (!next->isPassableThrough()) return Step::Skip;
        // The zone mark is read before the walk writes its steps there.
        if (grid.at(next->index()).value <= -2 && next->IsFreeFor(stack)) return Step::Found;
        return Step::Enter;
    });
    from = found.next;
    return found.next ? found.count + 1 : -1;
}

void Ring(FieldTile* centre, std::int32_t radius, const std::function<void(FieldTile*)>& visit) {
    const Field* board = centre ? centre->field.get() : nullptr;
    if (!board || radius <= 0) return;
    SearchGrid grid(*board);
    Walk(grid, centre, [&](FieldTile*, FieldTile* next, std::int32_t count) {
        if (count >= radius) return Step::Skip;
        // Entered tiles are taken in the order they are entered, so each is handed over as it is entered.
        visit(next);
        return Step::Enter;
    });
}

std::int32_t WalkingDistance(CreatureStack* stack, FieldTile* from, FieldTile* to) {
    const Field* board = from ? from->field.get() : nullptr;
    if (!board || !to) return -1;
    if (from == to) return 0;
    SearchGrid grid(*board);
    const Found found = Walk(grid, from, [&](FieldTile* p, FieldTile* next, std::int32_t) {
        if (next == to) return p == from || p->IsFreeFor(stack) ? Step::Found : Step::Skip;
        return next->isPassableThrough() ? Step::Enter : Step::Skip;
    });
    return found.next ? found.count + 1 : -1;
}

}  // namespace BoardSearch

}  // namespace Kestrava
