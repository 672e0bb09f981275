// The demo's input and sound: a component that answers taps, the back key and the pad's Act button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace Kestrava::Examples {

// Logs every tap ("tap at x, y in frame n", screen pixels from the lower left) and plays the AudioSource on
// its object; logs the back key and the pad's Act button too. With `follow` set, that object moves to where
// the tap ended, as the main camera sees it.
class TapResponder final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("follow", follow)("taps", taps); }
    void Update() override;

    engine::Ref<engine::Object> follow;
    int taps = 0;  // so far
};

// Registers the components above.
void RegisterTapDemo();

}  // namespace Kestrava::Examples
