// Where a window opened from another window is made. A window of its own made at (x, y) stands that far from
// the camera that shows it (the map's camera follows its view), so one opened from a window is made at the
// middle of the screen, like its opener, and `nearer` units in front of it (negative: behind it); making it at
// the opener's own place would put it as far again from the middle as the camera is from the map's origin.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Kestrava {

inline engine::Vec3 WindowPlaceInFrontOf(const engine::Component& opener, float nearer) {
    return {0, 0, opener.transform().position().z - nearer};
}

}  // namespace Kestrava
