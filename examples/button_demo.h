// The demo's row of buttons: each logs its taps, follows the mouse with a hover look, and the last one
// switches the first on and off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace Kestrava::Examples {

// On the parent of the row's VoSpriteButtons. Logs "button <name> tapped"; a tap of `toggle` disables or
// enables `target`. Buttons without a touch area take their sprite's area. Every frame each button hovers
// while the mouse is over it.
class DemoButtonRow final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("toggle", toggle)("target", target); }
    void Start() override;
    void Update() override;

    engine::Ref<engine::Object> toggle;
    engine::Ref<engine::Object> target;
};

void RegisterButtonDemo();

}  // namespace Kestrava::Examples
