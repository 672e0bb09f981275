// Resolved sprite animations.
#include "render/sprites/vo_sprite_animation.h"

namespace VoTech {

// Overwrites this animation in place with one table entry, so holders of the shared object see the
// new variant; an index out of range throws from at() before any field changes.
VoSpriteAnimation& VoSpriteAnimation::Assign(std::shared_ptr<VoSpriteAtlas> from,
                                             const std::vector<VoSpriteAnimationInfo>& animations, int index) {
    const VoSpriteAnimationInfo& info = animations.at(static_cast<std::size_t>(index));
    atlas = std::move(from);
    startIndex = info.startIndex;
    frameCount = info.frameCount;
    fps = info.fps;
    loop = info.loop;
    if (info.loop) loopReturn = info.loopReturn;
    events = info.events;
    slots = info.slots;
    return *this;
}

}  // namespace VoTech
