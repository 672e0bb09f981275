// Hex maths of the battle board: the six directions, neighbours, distances, rings and lines over the
// board's diagonal tile index. Everything that walks the board goes through these, so that their order is
// the tie-break of every search.
//
// A tile is addressed by its diagonal index (x, y): y is the row, counted from the bottom, and x is the
// position in the row plus y / 2. In this index the six neighbours of a tile are the same offsets in every
// row, so nothing here depends on whether a row is odd or even.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/int_vector2.h"

namespace Kestrava::Hex {

using VoTech::IntVector2;

inline constexpr int DirectionCount = 6;
// Adding it to a direction (modulo 6) gives the opposite one.
inline constexpr int DirectionInvert = 3;

// Right, upper right, upper left, left, lower left, lower right. The order is fixed: every neighbour walk
// and breadth-first search follows it.
inline constexpr std::array<IntVector2, DirectionCount> Directions{
    IntVector2{1, 0}, IntVector2{1, 1}, IntVector2{0, 1}, IntVector2{-1, 0}, IntVector2{-1, -1}, IntVector2{0, -1}};

// A direction index brought into 0..5 (negative ones count backwards).
constexpr int WrapDirection(int direction) {
    int d = direction % DirectionCount;
    return d < 0 ? d + DirectionCount : d;
}
constexpr int Opposite(int direction) { return WrapDirection(direction + DirectionInvert); }
constexpr IntVector2 Neighbour(IntVector2 tile, int direction) { return tile + Directions[WrapDirection(direction)]; }

// The direction from a tile to one of its neighbours, or -1 when `to` is not a neighbour of `from`.
int DirectionTo(IntVector2 from, IntVector2 to);

// The number of steps between two tiles on an unbounded board.
int Distance(IntVector2 a, IntVector2 b);

// The tiles exactly `radius` steps from the centre: the centre alone for 0, nothing for a negative radius.
// The ring starts `radius` steps to the lower left of the centre and goes round in direction order
// (right first), 6 × radius tiles.
std::vector<IntVector2> Ring(IntVector2 centre, int radius);
// The centre and every ring up to `radius`, nearest first.
std::vector<IntVector2> Disc(IntVector2 centre, int radius);

// The tiles a straight line from the centre of `from` to the centre of `to` passes through, both ends
// included, one tile per step (Distance + 1 tiles); each consecutive pair are neighbours. A line that runs
// exactly along the edge between two tiles takes the same side every time.
std::vector<IntVector2> Line(IntVector2 from, IntVector2 to);

// Row-and-position form to diagonal index and back: (x + y / 2, y) and (x - y / 2, y), the division
// truncating toward zero.
constexpr IntVector2 ConvertToDiagonal(int x, int y) { return {VoTech::WrapAdd(x, y / 2), y}; }
constexpr IntVector2 ConvertFromDiagonal(int x, int y) { return {VoTech::WrapSub(x, y / 2), y}; }

}  // namespace Kestrava::Hex
