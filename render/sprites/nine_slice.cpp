// Nine-slice lines, computed in float in the order the borders and the centre are laid.
#include "render/sprites/nine_slice.h"

#include <cmath>
#include <limits>

#include "render/core/vo_math.h"

namespace VoTech::VoNineSlice {
namespace {

// Computes where a stretched sprite's four grid lines fall on one axis, and which texture
// coordinates belong to them. Lines picks a border factor kb and a centre factor kc, then lays the
// cells one after another from the snapped first line.
constexpr float kTiny = std::numeric_limits<float>::denorm_min() * 8;

// The negated comparison makes a value that is not a number count as zero too.
bool Zero(float value) { return !(std::fabs(value) >= kTiny); }

}  // namespace

float Snap(float value, float step) {
    if (!(step > 0)) step = 1;
    return VoMath::RoundHalfEven(value / step) * step;
}

std::array<float, 4> Lines(const Axis& a, float scale, float offset, float step) {
    const float trimTotal = a.trimLow + a.trimHigh;
    const float target = scale * (a.size + a.trimLow + a.trimHigh) - trimTotal;
    const float border = a.borderLow + a.borderHigh;
    const float centre = a.size - border;
    float kb, kc;
    if (Zero(a.size)) {
        // Nothing to divide by: a frame without extent draws as a line of zero width.
        kb = 0;
        kc = 0;
    } else if (Zero(border) || Zero(centre)) {
        // Without borders, or without a centre, the whole frame stretches evenly.
        kb = target / a.size;
        kc = 1;
    } else if (border > std::fabs(target)) {
        kb = target / border;
        kc = 0;
    } else {
        kb = 1;
        kc = (target - border) / centre;
    }
    std::array<float, 4> lines{};
    lines[0] = Snap(offset + a.trimLow + scale * (a.start - a.trimLow), step);
    lines[1] = lines[0] + kb * a.borderLow;
    lines[2] = Snap(lines[1] + centre * kb * kc, step);
    lines[3] = lines[2] + kb * a.borderHigh;
    return lines;
}

std::array<float, 4> TextureLines(const Axis& a, float uvStart, float uvSize) {
    std::array<float, 4> lines{};
    lines[0] = uvStart;
    if (Zero(a.size)) {
        lines[1] = lines[2] = lines[3] = uvStart;
        return lines;
    }
    lines[1] = lines[0] + uvSize * a.borderLow / a.size;
    lines[2] = lines[1] + uvSize * (a.size - (a.borderLow + a.borderHigh)) / a.size;
    lines[3] = lines[2] + uvSize * a.borderHigh / a.size;
    return lines;
}

}  // namespace VoTech::VoNineSlice
