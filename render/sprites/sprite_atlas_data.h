// What an atlas holds: its frames (a mesh rectangle and a texture rectangle each, optionally split or with
// nine-slice borders) and its named animations with their frame events and slot tracks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "framework/padding.h"

namespace VoTech {

// One frame.
struct VoSpriteInfo {
    engine::Rect spriteArea;  // where the quad lies, in the sprite's local units, relative to its pivot
    engine::Rect uvArea;      // texture coordinates in the atlas texture (0..1, from the lower left)
    float scale = 1;          // the frame's pixel step: nine-slice corners snap to multiples of it
    int splitStart = 0;       // first index into the atlas's spriteAreas of a split frame
    int splitCount = 0;       // number of split rectangles; 0 = not split
    int nineSlice = 0;        // 0 = none; else a 1-based index into the atlas's spriteNineSlice
};

// One rectangle of a split frame.
struct VoSpriteAreaInfo {
    engine::Rect meshArea;
    engine::Rect uvArea;
};

// Nine-slice borders: the fixed borders' widths in the frame's units, and the transparent margin the atlas
// tool cut away on each side.
struct VoSpriteNineSliceInfo {
    Padding padding;
    Padding trim;
};

struct VoSpriteAnimationEventInfo {
    std::string name;
    int frame = 0;  // raised when play reaches this frame
};

struct VoSpriteAnimationSlotInfo {
    std::string name;
    int dataStart = 0;   // index in the atlas's slotData of the track's frame 0
    int floatStart = 0;  // index in the atlas's slotValuesFloat of the track's first value
};

// One authored animation: consecutive frames of the atlas.
struct VoSpriteAnimationInfo {
    std::string name;
    int startIndex = 0;  // frame k is the atlas sprite startIndex + k
    int frameCount = 0;
    float fps = 0;  // 0 or less: the configuration's defaultAnimationFps
    bool loop = false;
    int loopReturn = 0;  // the frame play returns to after the last frame of a looping animation
    std::vector<VoSpriteAnimationEventInfo> events;
    std::vector<VoSpriteAnimationSlotInfo> slots;
};

}  // namespace VoTech
