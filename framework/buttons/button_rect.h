// Touch rectangles of buttons and touch-layer areas: a local rectangle placed by an object's world position and
// scaled by its world scale.
#pragma once

#include "engine/core/math.h"

namespace VoTech {

// A button's world rectangle: a negative scale flips the rectangle, which is then normalised so that it still
// has a positive width and height.
engine::Rect ButtonWorldRect(engine::Rect local, engine::Vec3 position, engine::Vec3 scale);

// Whether a touch-layer area accepts the point. Unlike a button's rectangle this one is not normalised: an
// area under a negative world scale accepts nothing.
bool AreaContains(engine::Rect local, engine::Vec3 position, engine::Vec3 scale, engine::Vec2 point);

}  // namespace VoTech
