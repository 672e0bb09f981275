// The map camera's arithmetic: the range its centre may take over a map larger than the screen, the right
// limit that follows the farthest open node, the rounding to whole units, and the camera size that never sees
// past the map's edges.
#pragma once

#include "engine/core/math.h"

namespace Kestrava {

// Halves go to the even number: 12.5 gives 12, 13.5 gives 14, −12.5 gives −12.
float RoundHalfToEven(float value);

struct MapCameraLimits {
    engine::Vec2 min;
    engine::Vec2 max;
    float halfWidth = 0;  // half the camera's visible width

    // The limits for a camera of orthographic size h (half its visible height) and this aspect over a map
    // whose top-left corner is at `corner`, `size` wide and tall, extending right and down. While the visible
    // area is limited, the map counts as at most `visibleRadius` wide until SetRight widens it.
    static MapCameraLimits Compute(engine::Vec2 corner, engine::Vec2 size, float h, float aspect, bool limitVisibleArea,
                                   float visibleRadius);
    // The right limit for an open node as far right as maxX (seeing visibleRadius beyond it, within the map,
    // never less than one screen); it only grows. True when it grew.
    bool WidenRight(float maxX, engine::Vec2 size, float visibleRadius);
    // The camera centre for a wanted position: each coordinate rounded half to even, then held within the
    // limits (the lower bound checked first).
    engine::Vec2 Apply(engine::Vec2 wanted) const;
};

// The depth of a map object at height y on a map `height` tall whose top edge is at y = 0: 50 at the top,
// 40 at the bottom, so that what stands lower is drawn in front.
float MapDepthForY(float y, float height);

// The orthographic size of a camera over a map of this size: the core's size, shrunk so that it sees no
// farther than the map's edges; a size of 0 in a dimension does not limit it there. Only ever shrinks:
// `current` stays when the result would exceed it.
float MapCameraSize(float coreSize, float current, engine::Vec2 mapSize, float aspect);

}  // namespace Kestrava
