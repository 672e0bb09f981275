// WorldMapOpacityController: the opacity controller of map objects (spots, icons, event visuals, road dots).
// While the map is loading (the map's `animateOpacity` is off, until its curtain is gone) a change is made
// at once; after that every change fades over `animationTime` seconds.
#pragma once

#include "engine/core/routine.h"
#include "render/opacity/opacity_controller.h"

namespace Kestrava {

class WorldMapOpacityController final : public VoTech::VoOpacityController {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    // The target once started.
    float opacity() const override;
    void SetOpacity(float value) override;

    bool animating() const { return animating_; }

    // Whether changes fade, for every map controller of the run (off until the map has loaded).
    static bool animateOpacity();
    static void SetAnimateOpacity(bool value);

    float animationTime = 1;

private:
    engine::Routine Fade();

    float target_ = 1;
    bool animating_ = false;
};

}  // namespace Kestrava
