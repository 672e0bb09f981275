// Placeholder art of the pad's button glyphs, one still picture a button, named as the pads report them:
// the face buttons "pad_act" (south, A), "pad_cancel" (east, B), "pad_special" (west, X) and "pad_special_up"
// (north, Y), the shoulders "pad_lb" and "pad_rb", the triggers "pad_lt" and "pad_rt", and "pad_select" and
// "pad_start".
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> GamepadGlyphAnimations();

}  // namespace Kestrava::Tools
