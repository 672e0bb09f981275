// The nine-slice grid of a sprite frame along one axis: four lines whose outer cells keep the border sizes
// while the centre takes the rest, the centre vanishing when the target is narrower than the borders.
#pragma once

#include <array>

namespace VoTech::VoNineSlice {

struct Axis {
    float start = 0;       // the frame's spriteArea x (or y)
    float size = 0;        // its width (or height)
    float borderLow = 0;   // padding left (or bottom)
    float borderHigh = 0;  // padding right (or top)
    float trimLow = 0;     // trim left (or bottom)
    float trimHigh = 0;    // trim right (or top)
};

// The positions of the four lines for the sprite's scale and offset on this axis, the first and third snapped
// to multiples of `step` (halves to even). A frame of size 0 collapses onto its first line.
std::array<float, 4> Lines(const Axis& axis, float scale, float offset, float step);

// The texture coordinates of the four lines, from the frame's uv start and uv size on this axis.
std::array<float, 4> TextureLines(const Axis& axis, float uvStart, float uvSize);

// Halves to even; a step of 0 or below (or not a number) counts as 1.
float Snap(float value, float step);

}  // namespace VoTech::VoNineSlice
