// MapWindows: the windows the map opens for its events and story: an information window, a message and a
// reward window, each made from the map's templates in front of the map (z 20) and each with a wait handle
// that finishes once the window is gone, for the caller to wait on before its next step. A template that is
// missing or holds no window of its kind is logged and opens nothing (its handle reads finished).
#pragma once

#include <memory>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"

namespace engine {
class Object;
}
namespace VoTech {
class InfoPopup;
class VoSpriteBundle;
}  // namespace VoTech

namespace Kestrava {

class MapWindows {
public:
    static constexpr float PopupZ = 20;

    MapWindows() = default;
    MapWindows(engine::Template reward, engine::Template info) : reward_(std::move(reward)), info_(std::move(info)) {}

    // Finishes once the object is gone; a null object gives a finished handle.
    static engine::WaitHandle UntilGone(engine::Object* object);

    VoTech::InfoPopup* MakeInfo(const std::string& title, const std::string& description,
                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle, const std::string& iconSprite) const;
    engine::WaitHandle ShowInfo(const std::string& title, const std::string& description,
                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle, const std::string& iconSprite) const;
    engine::WaitHandle ShowMessage(const std::string& text) const;
    // The sprite centred, the comment under it when there is one.
    engine::WaitHandle ShowReward(const std::string& text, const std::string& spriteBundle, const std::string& sprite,
                                  const std::string& comment) const;

private:
    engine::Template reward_;
    engine::Template info_;
};

}  // namespace Kestrava
