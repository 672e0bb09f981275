// Where the board's visual animations stand: the board depth of a height on the screen, the creature on a
// tile with its picture's height and facing, and the placement of an effect on a tile. Shared by the
// indicator, particle, clip and projectile kinds.
#pragma once

#include <cstdint>

#include "engine/core/core_types.h"
#include "engine/core/math.h"
#include "model/model_types.h"

namespace engine {}

namespace Kestrava {

class ICreatureVisual;

// Where on a stack an effect is placed: at the tile's own height or at the top of the creature's picture.
enum class CreatureStackAnimationLocation : std::int32_t { Bottom = 0, Top = 1 };

namespace AnimationPlacement {

// The creature a stack draws, as the visuals read it; null without a stack or a creature that tells.
const ICreatureVisual* VisualOf(const CreatureStack* stack);
// The height of the stack's creature picture; 0 without a stack or without a creature that tells.
float VisualHeight(const CreatureStack* stack);
// The stack's creature faces left.
bool LooksLeft(const CreatureStack* stack);
// The height of the creature standing on the tile (a living or dead stack held by it); 0 for an empty tile.
float VisualHeightOn(const FieldTile* tile);

// The board's drawing depth for a world height: the tile's board when it has one, else the running battle's;
// `fallback` without any board.
float BoardDepth(const FieldTile* tile, float y, float fallback);
// The same for a stack, through its tile.
float BoardDepth(const CreatureStack* stack, float y, float fallback);

// Moves `object` onto the tile: x and y of the tile plus the offset's, raised by the creature's picture
// height for Top when a stack stands there, at the board depth of the tile's own y − 5 + offset z.
void PlaceOnTile(engine::Object& object, const FieldTile& tile, CreatureStackAnimationLocation location,
                 engine::Vec3 offset);

}  // namespace AnimationPlacement
}  // namespace Kestrava
