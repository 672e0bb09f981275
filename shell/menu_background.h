// A screen's full-screen background (the menus' and the arena's): its 1364 x 768 art fills the screen, cropped
// in width and centred on screens narrower than the art, stretched in width on wider ones.
#pragma once

#include "engine/core/math.h"

namespace VoTech {
class VoBackgroundArea;
}

namespace Kestrava {

// The part of the art shown on a screen of this aspect (width / height).
engine::Rect MenuBackgroundArea(float aspect);
// Fits the background to the graphics core's camera and enables it; nothing without one.
void FitMenuBackground(VoTech::VoBackgroundArea* background);

}  // namespace Kestrava
