// A folder of PNG frames read as a sheet for the atlas packer.
//
// With a file "atlas.json" in the folder, it says everything:
//   {"name": "Heroes", "padding": 2, "folder": "", "platformTags": [],
//    "animations": [{"name": "knight_idle", "frames": ["knight_idle_0.png", "knight_idle_1.png"], "fps": 6,
//                    "loop": true, "loopReturn": 0, "events": [{"name": "apply", "frame": 1}],
//                    "pivot": [48, 14], "nineSlice": {"top": 8, "right": 8, "bottom": 8, "left": 8}}]}
// "pivot" is in pixels from the frame's lower left corner (the bottom centre when left out); "nineSlice" makes
// every frame of the animation a nine-slice frame with those borders.
//
// Without it, every "<animation>_<n>.png" or "<animation>.png" is a frame: animations in name order, frames in
// the order of n, the pivot at the bottom centre, the frame rate the configuration's default.
#pragma once

#include <string>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

bool ReadFrameFolder(const std::string& folder, const std::string& defaultName, Sheet& sheet, std::string* error);

}  // namespace Kestrava::Tools
