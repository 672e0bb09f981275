// VoSpriteAnimation: an animation as a bundle resolved it, with the atlas of the variant that won. Sprites
// hold it while they play it; the bundle may point it at a better variant while it builds its table.
#pragma once

#include <memory>
#include <vector>

#include "render/sprites/sprite_atlas.h"
#include "render/sprites/sprite_atlas_data.h"

namespace VoTech {

class VoSpriteAnimation {
public:
    // Takes the entry at `index` of `animations` from `atlas`. The frame events and slot tracks are those of
    // the new entry, none when it has none: a replaced variant's tracks index another atlas's arrays and its
    // events belong to other frames, so nothing of them is kept. A non-looping entry keeps the previous
    // loopReturn (it is never read then).
    VoSpriteAnimation& Assign(std::shared_ptr<VoSpriteAtlas> atlas,
                              const std::vector<VoSpriteAnimationInfo>& animations, int index);

    std::shared_ptr<VoSpriteAtlas> atlas;
    int startIndex = 0;
    int frameCount = 0;
    float fps = 0;
    bool loop = false;
    int loopReturn = 0;
    std::vector<VoSpriteAnimationEventInfo> events;
    std::vector<VoSpriteAnimationSlotInfo> slots;
};

}  // namespace VoTech
