// Looking up a cropped sprite's frame.
#include "render/quads/sprite_frame.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace VoTech {

// Turns an animation name and a frame number into one atlas sprite, returned with a shared hold on
// its atlas. An unknown animation gives nothing silently, while an index outside the atlas is
// logged.
std::optional<VoSpriteFrame> FindSpriteFrame(VoSpriteBundle* bundle, std::string_view name, int frame,
                                             std::string_view owner) {
    if (!bundle || name.empty()) return std::nullopt;
    std::shared_ptr<VoSpriteAnimation> animation = bundle->FindAnimation(name);
    if (!animation || !animation->atlas) return std::nullopt;
    // At least 0, so that std::clamp gets a valid range for an empty animation. With startIndex 10
    // and frameCount 4, frame 9 becomes 3 and the index 13.
    const int last = std::max(animation->frameCount - 1, 0);
    const long index = static_cast<long>(animation->startIndex) + std::clamp(frame, 0, last);
    const auto& sprites = animation->atlas->sprites;
    if (index < 0 || index >= static_cast<long>(sprites.size())) {
        engine::Log::Error(std::string(owner) + ": animation " + std::string(name) + " of atlas " +
                           animation->atlas->name() + " names frame " + std::to_string(index) +
                           ", which the atlas lacks");
        return std::nullopt;
    }
    return VoSpriteFrame{animation->atlas, sprites[static_cast<std::size_t>(index)]};
}

}  // namespace VoTech
