// Breadth-first distances on the battle board and the pool of scratch grids.
#include "battle/rules/distances.h"

#include <algorithm>
#include <functional>
#include <queue>

#include "model/board/hex.h"

namespace Kestrava {

// Fills a grid with breadth-first step counts and reads the answers back from it. The two-tile
// GetDistance forms lead to SearchBetween, which borrows a grid, runs Search on it and hands it to
// a callback before the grid returns to the pool; the callback walks the path backwards with
// StepBack. MarkDistance runs the same Search without a goal on the caller's grid, while
// DistancesThroughEverythingTo keeps its own array. Search needs unmarked cells, which Release
// restores for pooled grids and MarkDistance for the caller's.
void UtilityMapPool::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    spare_.clear();
}

std::unique_ptr<UtilityMap> UtilityMapPool::Acquire() {
    if (spare_.empty()) return std::make_unique<UtilityMap>(width_, height_);
    std::unique_ptr<UtilityMap> map = std::move(spare_.back());
    spare_.pop_back();
    return map;
}

void UtilityMapPool::Release(std::unique_ptr<UtilityMap> map) {
    // A null pointer, or a grid lent before a Resize to another size, is dropped: the grid dies
    // with the parameter. So spare_ holds only grids of the present size and Acquire need not
    // check.
    if (!map || map->width() != width_ || map->height() != height_) return;
    map->Clear();
    spare_.push_back(std::move(map));
}

std::int32_t BoardDistances::GetDistance(IntVector2 a, IntVector2 b, bool passThroughImpassable) const {
    std::int32_t x = 0, y = 0;
    return GetDistance(a.x, a.y, b.x, b.y, x, y, nullptr, passThroughImpassable);
}

std::int32_t BoardDistances::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                         bool passThroughImpassable) const {
    std::int32_t x = 0, y = 0;
    return GetDistance(x0, y0, x1, y1, x, y, nullptr, passThroughImpassable);
}

std::int32_t BoardDistances::GetDistance(IntVector2 a, IntVector2 b, IntVector2& prev,
                                         bool passThroughImpassable) const {
    return GetDistance(a.x, a.y, b.x, b.y, prev.x, prev.y, nullptr, passThroughImpassable);
}

std::int32_t BoardDistances::GetDistance(IntVector2 a, IntVector2 b, std::vector<IntVector2>& path,
                                         bool passThroughImpassable) const {
    std::int32_t x = 0, y = 0;
    return GetDistance(a.x, a.y, b.x, b.y, x, y, &path, passThroughImpassable);
}

std::int32_t BoardDistances::SearchBetween(
    IntVector2 a, IntVector2 b, bool passThroughImpassable,
    const std::function<void(const UtilityMap&, std::int32_t, IntVector2)>& found) const {
    // Equal tiles end here before a grid is borrowed, even when they lie off the board. As with an
    // unreachable goal, found is not called, so callers set their outputs beforehand.
    if (a == b) return 0;
    UtilityMapPool::Lease map(pool_);
    IntVector2 before = a;
    const std::int32_t d = Search(*map, a, &b, before, passThroughImpassable);
    // Without a path there is nothing to walk back along.
    if (d != Unreachable) found(*map, d, before);
    return d;
}

std::int32_t BoardDistances::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                         std::int32_t& xBefore, std::int32_t& yBefore, std::vector<IntVector2>* path,
                                         bool passThroughImpassable) const {
    const IntVector2 b{x1, y1};
    xBefore = x0;
    yBefore = y0;
    return SearchBetween({x0, y0}, b, passThroughImpassable,
                         [&](const UtilityMap& map, std::int32_t d, IntVector2 before) {
                             xBefore = before.x;
                             yBefore = before.y;
                             if (!path) return;
                             IntVector2 tile = b;
                             // With d = 3 this adds b, steps back to a tile at 2 and adds it, then
                             // to a tile at 1 and adds that. It stops there because one more step
                             // back would reach a, which the list leaves out.
                             for (std::int32_t steps = d; steps >= 1; --steps) {
                                 path->push_back(tile);
                                 if (steps == 1 || !StepBack(map, tile, steps)) break;
                             }
                         });
}

std::int32_t BoardDistances::GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                         std::int32_t trimDistance, std::int32_t& xTrimmed, std::int32_t& yTrimmed,
                                         bool passThroughImpassable) const {
    const IntVector2 b{x1, y1};
    xTrimmed = x0;
    yTrimmed = y0;
    return SearchBetween({x0, y0}, b, passThroughImpassable, [&](const UtilityMap& map, std::int32_t d, IntVector2) {
        // With d = 5, a trimDistance of -2 gives c = 3, so two steps back from b are taken. A
        // value of 7 takes none and leaves b; 0 or -5 gives c = 0 and the outputs stay at a, as
        // set above.
        const std::int64_t c = trimDistance < 0 ? static_cast<std::int64_t>(d) + trimDistance : trimDistance;
        if (c < 1) return;
        IntVector2 tile = b;
        for (std::int32_t steps = d; steps > c; --steps)
            if (!StepBack(map, tile, steps)) break;
        xTrimmed = tile.x;
        yTrimmed = tile.y;
    });
}

std::int32_t BoardDistances::Search(UtilityMap& map, IntVector2 a, const IntVector2* b, IntVector2& before,
                                    bool passThroughImpassable) const {
    if (!map.Contains(a)) return Unreachable;
    std::queue<IntVector2>& queue = map.queue();
    // The queue lives in the grid and is reused. An earlier search that reached its goal may have
    // returned with tiles still queued, and those must not leak into this one.
    std::queue<IntVector2>().swap(queue);
    UtilityTile& start = map.at(a);
    start.marked = true;
    start.value = 0;
    queue.push(a);
    while (!queue.empty()) {
        const IntVector2 t = queue.front();
        queue.pop();
        const std::int32_t v = map.at(t).value;
        for (const IntVector2 direction : Hex::Directions) {
            const IntVector2 p = t + direction;
            if (!board_.Contains(p) || !map.Contains(p)) continue;
            // The goal counts as reached from a tile a stack could stand on to act on it.
            if (b && p == *b && (passThroughImpassable || v == 0 || board_.IsFree(t))) {
                // The start (v == 0) counts without being free, since the acting stack stands
                // there, so neighbours are 1 apart. Tiles leave the queue in order of their steps,
                // so the first match is the shortest.
                before = t;
                return v + 1;
            }
            UtilityTile& tile = map.at(p);
            // The goal test comes before this one, so an occupied b can be matched, and b can
            // still be matched from a free tile after it was marked as a tile to walk through.
            if (tile.marked || (!passThroughImpassable && !board_.IsPassableThrough(p))) continue;
            // Marking on entry to the queue rather than on exit keeps a tile from being queued
            // twice by two neighbours.
            tile.marked = true;
            tile.value = v + 1;
            queue.push(p);
        }
    }
    return Unreachable;
}

bool BoardDistances::StepBack(const UtilityMap& map, IntVector2& tile, std::int32_t steps) const {
    for (const IntVector2 direction : Hex::Directions) {
        const IntVector2 p = tile + direction;
        if (!board_.Contains(p) || !map.Contains(p)) continue;
        const UtilityTile& cell = map.at(p);
        // A cell without a mark was not reached by this search, so its value proves nothing. When
        // no neighbour fits, tile keeps its old value.
        if (cell.marked && cell.value == steps - 1) {
            tile = p;
            return true;
        }
    }
    return false;
}

void BoardDistances::MarkDistance(UtilityMap& map, std::int32_t x, std::int32_t y, bool passThroughImpassable) const {
    for (std::int32_t cy = 0; cy < map.height(); ++cy)
        for (std::int32_t cx = 0; cx < map.width(); ++cx) {
            UtilityTile& cell = map.at({cx, cy});
            cell.marked = false;
            cell.value = -1;
        }
    IntVector2 before;
    Search(map, {x, y}, nullptr, before, passThroughImpassable);
}

DistanceField BoardDistances::DistancesThroughEverythingTo(IntVector2 b) const {
    DistanceField field{std::max(0, pool_.width()), std::max(0, pool_.height()), {}};
    const std::int32_t width = field.width, height = field.height;
    std::vector<std::int32_t>& out = field.steps;
    out.assign(static_cast<std::size_t>(width * height), Unreachable);
    const auto index = [width](IntVector2 t) { return static_cast<std::size_t>(t.x + t.y * width); };
    const auto inGrid = [&](IntVector2 t) { return t.x >= 0 && t.y >= 0 && t.x < width && t.y < height; };
    if (!inGrid(b)) return field;
    // Set before the board test, because a tile is 0 steps from itself even off the board.
    out[index(b)] = 0;
    // A goal off the board is never reached from anywhere else.
    if (!board_.Contains(b)) return field;
    // Over the board's tiles the search out of b gives the walk to b.
    std::queue<IntVector2> queue;
    queue.push(b);
    while (!queue.empty()) {
        const IntVector2 t = queue.front();
        queue.pop();
        const std::int32_t v = out[index(t)];
        for (const IntVector2 direction : Hex::Directions) {
            const IntVector2 p = t + direction;
            if (!inGrid(p) || !board_.Contains(p) || out[index(p)] != Unreachable || p == b) continue;
            out[index(p)] = v + 1;
            queue.push(p);
        }
    }
    // A tile off the board starts its walk on a neighbour that is on it.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const IntVector2 a{x, y};
            if (a == b || board_.Contains(a)) continue;
            std::int32_t best = Unreachable;
            for (const IntVector2 direction : Hex::Directions) {
                const IntVector2 p = a + direction;
                if (inGrid(p) && board_.Contains(p)) best = std::min(best, out[index(p)]);
            }
            // Unreachable is the largest 32-bit value, so adding one to it would overflow.
            out[index(a)] = best == Unreachable ? Unreachable : best + 1;
        }
    return field;
}

}  // namespace Kestrava
