// Touch rectangles of buttons and touch-layer areas.
#include "framework/buttons/button_rect.h"

namespace VoTech {

// Places local touch rectangles in the world by scaling them and adding the object's position,
// ignoring rotation and depth.
engine::Rect ButtonWorldRect(engine::Rect local, engine::Vec3 position, engine::Vec3 scale) {
    engine::Rect r{position.x + local.x * scale.x, position.y + local.y * scale.y, scale.x * local.width,
                   scale.y * local.height};
    // A width of -4 at x 10 becomes x 6, width 4.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

bool AreaContains(engine::Rect local, engine::Vec3 position, engine::Vec3 scale, engine::Vec2 point) {
    const float left = position.x + local.x * scale.x;
    const float bottom = position.y + scale.y * local.y;
    // Right and top edges are excluded, so of two areas sharing an edge only one accepts a point
    // on it.
    return left <= point.x && point.x < left + scale.x * local.width && bottom <= point.y &&
           point.y < bottom + scale.y * local.height;
}

}  // namespace VoTech
