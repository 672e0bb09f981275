// Placement of the board's visual animations.
#include "model/animation/animation_placement.h"

#include "engine/core/object.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_visual.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"

namespace Kestrava::AnimationPlacement {
namespace {

// Effects stand this much nearer than the row's creatures.
constexpr float EffectDepthOffset = 5;

// The tile's own board wins; the running battle's is asked only when the tile is null or has none.
// Null when there is neither.
const Field* BoardOf(const FieldTile* tile) {
    if (tile)
        if (const Field* f = tile->field.get()) return f;
    const IBattleScene* battle = BattleSeam::current();
    return battle ? battle->field() : nullptr;
}

}  // namespace

const ICreatureVisual* VisualOf(const CreatureStack* stack) {
    if (!stack) return nullptr;
    const engine::Object* creature = stack->creatureObject();
    return creature ? creature->GetComponent<ICreatureVisual>() : nullptr;
}

float VisualHeight(const CreatureStack* stack) {
    const ICreatureVisual* visual = VisualOf(stack);
    return visual ? visual->GetVisualHeight() : 0;
}

bool LooksLeft(const CreatureStack* stack) {
    const ICreatureVisual* visual = VisualOf(stack);
    return visual && visual->isLookingLeft();
}

float VisualHeightOn(const FieldTile* tile) { return tile ? VisualHeight(tile->creature.get()) : 0; }

float BoardDepth(const FieldTile* tile, float y, float fallback) {
    const Field* board = BoardOf(tile);
    return board ? board->GetZForY(y) : fallback;
}

// A stack without a tile passes null on, and so still gets the depth of the running battle's board
// before the fallback is used.
float BoardDepth(const CreatureStack* stack, float y, float fallback) {
    return BoardDepth(stack ? stack->tile() : nullptr, y, fallback);
}

// Top raises the height but not the depth, so an effect at the creature's head keeps the depth of
// the tile's row. A tile at y 2 with a picture 3 high, Top and offset y 1 gives y 6, while the
// depth is asked for 2; if the board answers 20, z is 20 - 5 = 15 plus the offset's z.
void PlaceOnTile(engine::Object& object, const FieldTile& tile, CreatureStackAnimationLocation location,
                 engine::Vec3 offset) {
    const engine::Vec3 p = tile.transform().position();
    float y = p.y + offset.y;
    if (location == CreatureStackAnimationLocation::Top) y += VisualHeightOn(&tile);
    const float z = BoardDepth(&tile, p.y, p.z) - EffectDepthOffset + offset.z;
    object.transform().SetPosition({p.x + offset.x, y, z});
}

}  // namespace Kestrava::AnimationPlacement
