// The two ways visuals turn an effective opacity into 8 bits, kept apart on purpose: quads and labels write
// min(255, floor(opacity × 256)) as vertex alpha; sprite meshes and the colour channels of labels write
// round(clamp01(x) × 255) with halves to even.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/core/vo_math.h"

namespace VoTech::VoOpacityAlpha {

inline std::uint8_t QuadAlpha(float opacity) {
    float scaled = std::floor(VoMath::Clamp01(opacity) * 256.0f);
    return static_cast<std::uint8_t>(scaled >= 255.0f ? 255.0f : scaled);
}

inline std::uint8_t ChannelByte(float value) {
    return static_cast<std::uint8_t>(VoMath::RoundHalfEven(VoMath::Clamp01(value) * 255.0f));
}

}  // namespace VoTech::VoOpacityAlpha
