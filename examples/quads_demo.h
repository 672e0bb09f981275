// The demo's quads: a background stretched over its camera's whole view, and a fill bar that fills and empties.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace VoTech {
class VoBackground;
class VoCroppedSprite;
}  // namespace VoTech

namespace Kestrava::Examples {

// Keeps the VoBackground on its object one unit larger on every side than the view of the camera that draws it.
class DemoScreenFill final : public engine::Component {
public:
    void Update() override;
};

// Fills the cropped bar on its object from empty to full and back every `period` seconds, by cutting the
// part not yet filled from its right side.
class DemoBarFiller final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("period", period); }
    void Update() override;

    float period = 4;

private:
    float phase_ = 0;
};

// Registers the components above.
void RegisterQuadsDemo();

}  // namespace Kestrava::Examples
