// The battle board's shape as plain maths.
//
// In the diagonal index a tile's centre lies (2x - y + 1) half-tiles right of `start` and y row steps above
// it, in every row: an even row's half-tile shift and an odd row's shorter count cancel out. Integer
// division applies to tile indexes only; sizes stay floats throughout.
#include "model/board/board_geometry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/value_support.h"

namespace Kestrava {

using VoTech::WrapSub;

int FloorToInt(float value) {
    const float f = std::floor(value);
    if (!std::isfinite(f) || f < -2147483648.0f || f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(f);
}

BoardGeometry::BoardGeometry(const BoardShape& shape, engine::Vec3 origin) : shape_(shape), origin_(origin) {
    offset_ = {shape.tileWidth / 2, (shape.tileHeight + shape.tileThickness) / 2};
    capHeight_ = (shape.tileHeight - shape.tileThickness) / 2;
    projection_ = capHeight_ / offset_.x;
    const float rise = shape.tileHeight - shape.tileThickness;
    diagonalLength_ = std::sqrt(shape.tileWidth * shape.tileWidth + rise * rise) / 2;
}

engine::Vec3 BoardGeometry::start() const {
    return {origin_.x - offset_.x * static_cast<float>(shape_.columns - 1),
            origin_.y - offset_.y * 0.5f * static_cast<float>(shape_.rows - 1), origin_.z};
}

bool BoardGeometry::Contains(IntVector2 index) const {
    if (index.y < 0 || index.y >= shape_.rows) return false;
    // Half-tiles right of the first centre of an odd row; the board spans 0 .. 2 × (columns - 1).
    const std::int64_t halves = 2 * std::int64_t{index.x} - index.y + 1;
    return halves >= 0 && halves <= 2 * std::int64_t{shape_.columns} - 2;
}

std::vector<IntVector2> BoardGeometry::Tiles() const {
    std::vector<IntVector2> out;
    for (int y = 0; y < shape_.rows; ++y)
        for (int x = 0; x < tilesWidth(); ++x)
            if (Contains({x, y})) out.push_back({x, y});
    return out;
}

engine::Vec3 BoardGeometry::CentreAt(IntVector2 index) const {
    const engine::Vec3 s = start();
    const float halves = static_cast<float>(2 * std::int64_t{index.x} - index.y + 1);
    return {s.x + offset_.x * halves, s.y + offset_.y * static_cast<float>(index.y), s.z};
}

engine::Vec3 BoardGeometry::PositionAt(IntVector2 index) const {
    const engine::Vec3 c = CentreAt(index);
    return {std::nearbyint(c.x), std::nearbyint(c.y), ZForY(c.y)};
}

IntVector2 BoardGeometry::IndexAt(engine::Vec2 point) const {
    const engine::Vec3 s = start();
    // Height above the bottom point of row 0, the row, and the tile whose cell (its full width) holds x.
    const float dy = point.y - (s.y - shape_.tileHeight / 2);
    const int row = FloorToInt(dy / offset_.y);
    const float rowShift = offset_.x * static_cast<float>(row);
    const int x = FloorToInt((point.x - s.x + rowShift) / shape_.tileWidth);
    // Height within the row's band, from the bottom points of its hexes.
    const float h = dy - offset_.y * static_cast<float>(row);
    if (h > capHeight_) return {x, row};
    // The bottom cap band: below a slanted edge the point belongs to the neighbour underneath.
    const float lx = point.x - (s.x - rowShift + shape_.tileWidth * static_cast<float>(x));
    if (lx < offset_.x && h < (offset_.x - lx) * projection_) return {WrapSub(x, 1), WrapSub(row, 1)};
    if (lx >= offset_.x && h < (lx - offset_.x) * projection_) return {x, WrapSub(row, 1)};
    return {x, row};
}

float BoardGeometry::ZForY(float y) const {
    return (static_cast<float>(shape_.rows - 1) - (y - start().y) / offset_.y) * -10.0f + 120.0f;
}

engine::Rect BoardGeometry::BoundingRect() const {
    const float rowsBelow = static_cast<float>(shape_.rows - 1);
    return {origin_.x - offset_.x * static_cast<float>(shape_.columns - 1) - offset_.x,
            origin_.y - offset_.y * rowsBelow / 2 - shape_.tileHeight / 2,
            shape_.tileWidth * static_cast<float>(shape_.columns), shape_.tileHeight + offset_.y * rowsBelow};
}

engine::Vec2 BoardGeometry::BorderDot(int direction) const {
    const float w = shape_.tileWidth / 2, t = shape_.tileThickness / 2, h = shape_.tileHeight / 2;
    switch (direction) {
        case 0: return {w, -t};
        case 1: return {w, t};
        case 2: return {0, h};
        case 3: return {-w, t};
        case 4: return {-w, -t};
        case 5: return {0, -h};
        default: throw std::out_of_range("hex border direction " + std::to_string(direction) + " is outside 0..5");
    }
}

std::pair<engine::Vec2, engine::Vec2> BoardGeometry::BorderLine(int direction) const {
    const engine::Vec2 a = BorderDot(direction);
    return {a, BorderDot((direction + 1) % 6)};
}

float BoardGeometry::BorderLength(int direction) const {
    return direction == 0 || direction == 3 ? verticalLength() : diagonalLength_;
}

}  // namespace Kestrava
