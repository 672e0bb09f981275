// The breadth-first walk of BoardSearch (included by board_search.h).
#pragma once

#include <queue>

#include "model/actions/board_search.h"
#include "model/board/field_tile.h"

namespace Kestrava::BoardSearch {

template <class StepFn>
Found Walk(SearchGrid& grid, FieldTile* start, StepFn step) {
    std::queue<FieldTile*> queue;
    grid.at(start->index()) = {true, 0};
    queue.push(start);
    while (!queue.empty()) {
        FieldTile* p = queue.front();
        queue.pop();
        const std::int32_t count = grid.at(p->index()).value;
        for (FieldTile* next : p->neighbours()) {
            SearchGrid::Cell& cell = grid.at(next->index());
            // A tile is marked when it is entered, not when it is taken, so it is queued once. A
            // skipped tile stays unmarked and is offered again from its other neighbours, which
            // lets MeleeReach refuse one approach and accept a later one.
            if (cell.marked) continue;
            const Step answer = step(p, next, count);
            // `count` leads to `p`; callers that walk onto `next` add 1.
            if (answer == Step::Found) return {p, next, count};
            if (answer == Step::Enter) {
                cell = {true, count + 1};
                queue.push(next);
            }
        }
    }
    return {};
}

}  // namespace Kestrava::BoardSearch
