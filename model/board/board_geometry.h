// The battle board's shape as plain maths: which diagonal indexes lie on the board, where a tile's centre
// lies in the world, which tile a world point falls into, the drawing depth of a row, the board's bounding
// rectangle and the corners and edges of one hex. The Field component wraps it.
//
// The hexes are pointy-topped and lie in horizontal rows; row 0 is at the bottom. Odd rows hold `columns`
// tiles; even rows hold `columns` - 1 and are shifted right by half a tile. The board is centred on its
// origin (the field's world position).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "framework/int_vector2.h"

namespace Kestrava {

using VoTech::IntVector2;

// The authored sizes of a board.
struct BoardShape {
    float tileWidth = 0;      // width of one hex; the step between neighbours in a row
    float tileHeight = 0;     // from a hex's bottom point to its top point
    float tileThickness = 0;  // length of a hex's left and right vertical edges
    int rows = 0;
    int columns = 0;  // tiles in an odd row
};

class BoardGeometry {
public:
    BoardGeometry() = default;
    BoardGeometry(const BoardShape& shape, engine::Vec3 origin);

    const BoardShape& shape() const { return shape_; }
    engine::Vec3 origin() const { return origin_; }
    void SetOrigin(engine::Vec3 origin) { origin_ = origin; }

    // (tileWidth / 2, distance between row centres).
    engine::Vec2 offset() const { return offset_; }
    // Height of a hex's pointed top and bottom caps.
    float capHeight() const { return capHeight_; }
    // Slope of the slanted edges.
    float projection() const { return projection_; }
    float verticalLength() const { return shape_.tileThickness; }
    float diagonalLength() const { return diagonalLength_; }
    // The centre of the first tile of an odd row, at the height of row 0.
    engine::Vec3 start() const;
    // The size of the table that holds every tile by diagonal index.
    int tilesWidth() const { return shape_.columns + (shape_.rows - 1) / 2; }
    int tilesHeight() const { return shape_.rows; }

    // Whether a diagonal index names a tile of the board.
    bool Contains(IntVector2 index) const;
    // Every tile of the board, row by row from the bottom, left to right.
    std::vector<IntVector2> Tiles() const;

    // The exact centre of a tile (it need not be on the board).
    engine::Vec3 CentreAt(IntVector2 index) const;
    // The centre with x and y rounded to whole numbers (halves to even); z is the depth of the exact y.
    engine::Vec3 PositionAt(IntVector2 index) const;
    // The diagonal index of the hex that contains a world point; it may lie off the board. A point exactly
    // on an edge belongs to the upper tile. A coordinate that is not finite gives the smallest integer.
    IntVector2 IndexAt(engine::Vec2 point) const;

    // Drawing depth at a world height: the top row at 120, each row below it 10 nearer.
    float ZForY(float y) const;
    // The world rectangle that holds every hex of the board.
    engine::Rect BoundingRect() const;

    // The corner of a hex, relative to its centre, where edge `direction` starts: edge d runs from corner d
    // to corner d + 1 and is shared with the neighbour in direction d. Throws std::out_of_range outside 0..5.
    engine::Vec2 BorderDot(int direction) const;
    std::pair<engine::Vec2, engine::Vec2> BorderLine(int direction) const;
    // The vertical edges (0 and 3) are `tileThickness` long; every other value gives the slanted length.
    float BorderLength(int direction) const;

private:
    BoardShape shape_;
    engine::Vec3 origin_;
    engine::Vec2 offset_;
    float capHeight_ = 0;
    float projection_ = 0;
    float diagonalLength_ = 0;
};

// Floor of a float as a 32-bit integer; values that are not finite or do not fit give the smallest one.
int FloorToInt(float value);

}  // namespace Kestrava
