// VoSpriteAnimationCookie: the pooled handle of one sprite play request, through which animation code waits
// on a sprite: `isFinished` once the animation has ended (or the request was replaced) and `currentEvents`,
// the frame events reached in the current frame. The play state holds one reference; a caller that keeps the
// cookie retains it and releases it when done.
#pragma once

#include <string>
#include <vector>

#include "framework/pooled_object.h"

namespace VoTech {

class VoSpriteAnimationCookie final : public PooledObject<VoSpriteAnimationCookie> {
public:
    VoSpriteAnimationCookie() { currentEvents.reserve(1); }

    static VoSpriteAnimationCookie* Acquire() { return AcquireInternal(); }

    bool isFinished = false;
    std::vector<std::string> currentEvents;

protected:
    void Cleanup() override {
        isFinished = false;
        currentEvents.clear();
    }
};

}  // namespace VoTech
