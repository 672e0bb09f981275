// The sprite framework's vocabulary: forward declarations, the atlas storage formats and the flags and event
// kinds of slot tracks.
#pragma once

#include <cstdint>

namespace VoTech {

class VoSprite;
class VoSpriteAtlas;
class VoSpriteAnimation;
class VoSpriteBundle;
class VoSpriteAnimationCookie;
class VoSpriteMesh;
class VoSpriteManager;

// How an atlas's texture is stored.
enum class VoSpriteAtlasStorageFormat : std::int32_t {
    Resource = 0,                      // the texture is a resource
    StreamingAsset = 1,                // a PNG of the read-only data folder
    ResourceCompressedAlphaSplit = 2,  // a resource whose alpha lives in a second texture
};

// One frame of a slot track: which quantities carry a new value on that frame. Each of the bits X to Rotation
// that is set means one float follows in the atlas's slot values, in this bit order; Visible carries none.
namespace VoSpriteSlotData {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Visible = 1;
inline constexpr std::uint8_t X = 2;
inline constexpr std::uint8_t Y = 4;
inline constexpr std::uint8_t ScaleX = 8;
inline constexpr std::uint8_t ScaleY = 16;
inline constexpr std::uint8_t Rotation = 32;
// The number of float values a frame with these flags carries.
constexpr int ValueCount(std::uint8_t flags) {
    int n = 0;
    for (std::uint8_t bit : {X, Y, ScaleX, ScaleY, Rotation})
        if (flags & bit) ++n;
    return n;
}
}  // namespace VoSpriteSlotData

// What a slot handler is told.
enum class VoSpriteSlotEventType : std::int32_t { Normal = 0, Started = 1, Finished = 2 };

}  // namespace VoTech
