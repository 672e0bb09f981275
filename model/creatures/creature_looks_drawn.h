// DrawnCreatureLooks: the creatures' looks as the framework's sprites and opacity controllers draw them. The
// creatures' registration installs it. The battle's and the interface's code that shows a creature's picture
// itself (an action's icon from the creature's bundle, a walk timed by the sprite's frames) reaches the
// sprite through `SpriteOf`.
#pragma once

#include "model/creatures/creature_looks.h"

namespace VoTech {
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class DrawnCreatureLooks final : public ICreatureLooks {
public:
    static ICreatureLooks& instance();

    void PreloadPicture(Creature& creature) override;
    std::shared_ptr<void> PreloadBundle(std::string_view path) override;
    IAnimation* PlayAction(Creature& creature, std::string_view name, float fps) override;
    void PlayLoop(Creature& creature, std::string_view name, float fps) override;
    void PlayOnce(Creature& creature, std::string_view name, std::function<void()> finished) override;
    void Mirror(Creature& creature) override;
    bool hasOpacity(const Creature& creature) const override;
    float opacity(const Creature& creature) const override;
    void SetOpacity(Creature& creature, float opacity) override;
};

// The sprite of the creature's picture; null for no creature or none.
VoTech::VoSprite* SpriteOf(const Creature* creature);

}  // namespace Kestrava
