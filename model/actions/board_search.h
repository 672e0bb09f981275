// The searches of the attack actions on the hex board: a scratch grid of one mark and one value per cell of
// the board's index table, borrowed for one search and given back when it ends; and the melee reach (the
// nearest free tile next to a target that a stack can walk to).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/int_vector2.h"

namespace Kestrava {

class CreatureStack;
class Field;
class FieldTile;

class SearchGrid {
public:
    struct Cell {
        bool marked = false;
        std::int32_t value = 0;
    };

    // All cells unmarked and 0.
    explicit SearchGrid(const Field& field);
    ~SearchGrid();
    SearchGrid(const SearchGrid&) = delete;
    SearchGrid& operator=(const SearchGrid&) = delete;

    // The cell of a tile index; indexes outside the table share one scratch cell that is cleared on each
    // access.
    Cell& at(VoTech::IntVector2 index);

private:
    std::vector<Cell>* cells_;
    int width_ = 0;
    int height_ = 0;
    Cell outside_;
};

namespace BoardSearch {

// What a walk does with a neighbour of a tile it has taken.
enum class Step { Skip, Enter, Found };
struct Found {
    FieldTile* tile = nullptr;  // the tile taken when the walk ended
    FieldTile* next = nullptr;  // its neighbour that ended it
    std::int32_t count = -1;    // the steps to `tile`; -1 when nothing was found
};
// Breadth-first from the tile over the grid (the start marked with 0 steps): each unmarked neighbour of a
// taken tile, in direction order, is handed to `step`, which may end the walk there, enter the neighbour
// (marked with one step more and taken later) or pass it by. The cells' values are read by `step` before a
// neighbour is entered.
template <class StepFn>
Found Walk(SearchGrid& grid, FieldTile* start, StepFn step);

// The steps the owner walks to strike the target tile from a free neighbour of it: a breadth-first search
// from the owner's tile through passable tiles, neighbours in direction order; the first tile next to the
// target that is free for the owner (its own tile counts) answers with its step count and is `from`. -1 and
// a null `from` when none can be reached (or without owner or target).
std::int32_t MeleeReach(CreatureStack* owner, const FieldTile* target, FieldTile*& from);

// While one lives, MeleeReach answers every question about an owner from one search out of the owner's tile
// (made on the first question) instead of a search per target: the first free tile in the walk's order next to
// a target is the same whichever target is asked about, as long as the target itself cannot be walked through
// (one that can is searched for alone). For a stretch in which nothing on the board moves or changes, such as
// one decision of the computer player. Scopes nest; the outermost one ends the answers.
class MeleeReachScope {
public:
    MeleeReachScope();
    ~MeleeReachScope();
    MeleeReachScope(const MeleeReachScope&) = delete;
    MeleeReachScope& operator=(const MeleeReachScope&) = delete;
};

// The zone rule of the support kinds: the steps the stack walks to act on the tile from within `range` steps
// of it, and the tile it acts from.
//   range < 0, or the stack stands on the tile: 0 from the stack's tile (none without a stack);
//   range 0: the stack must stand on the tile itself: the walk there through passable tiles when the tile is
//            free for it, else -1;
//   range > 0: 0 when the stack already stands within range of the tile, else the walk through passable
//            tiles to the nearest free tile within range (neighbours in direction order).
// -1 and no tile whenever there is no way, and always for a limited range without a stack.
std::int32_t ZoneReach(CreatureStack* stack, FieldTile* tile, std::int32_t range, FieldTile*& from);

// Hands `visit` every tile 1 to `radius` steps from the centre over the board's existing tiles (obstacles
// and stacks ignored), nearest first, ties in direction order; the centre itself never.
void Ring(FieldTile* centre, std::int32_t radius, const std::function<void(FieldTile*)>& visit);

// The steps a stack walks from one tile to another without passing through anything that stands in the
// way (the last tile before `to` is `from` or free for the stack): 0 for the same tile, -1 when there is
// no way.
std::int32_t WalkingDistance(CreatureStack* stack, FieldTile* from, FieldTile* to);

// Whether the two tiles are neighbours.
bool Adjacent(const FieldTile* a, const FieldTile* b);

}  // namespace BoardSearch

}  // namespace Kestrava

#include "model/actions/board_search_walk.h"
