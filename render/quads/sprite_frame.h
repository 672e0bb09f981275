// The one atlas frame a cropped sprite shows: the animation of a bundle by name, at a frame number clamped
// into the animation, and the atlas it comes from.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "render/sprites/sprite_atlas.h"
#include "render/sprites/sprite_atlas_data.h"
#include "render/sprites/sprite_bundle.h"

namespace VoTech {

struct VoSpriteFrame {
    std::shared_ptr<VoSpriteAtlas> atlas;
    VoSpriteInfo info;
};

// The frame `frame` (clamped to 0..frameCount − 1) of the animation `name`: the atlas sprite at the
// animation's start index plus the frame. Nothing for a missing bundle or animation, or for a frame the
// atlas lacks (logged, naming `owner`).
std::optional<VoSpriteFrame> FindSpriteFrame(VoSpriteBundle* bundle, std::string_view name, int frame,
                                             std::string_view owner);

}  // namespace VoTech
