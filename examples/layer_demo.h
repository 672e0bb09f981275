// The demo's input layers and music: quads that each take the taps that land on them through an input layer
// of their own (so where they overlap, only the nearest one answers), and the music that fades in and then
// cross-fades to a second theme.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_touch_info.h"
#include "framework/sound/vo_sound.h"

namespace Kestrava::Examples {

// An input layer over a rectangle of `size` centred on its object, at the object's z (nearer is above).
// Logs "tap on <name> at x, y" (world units) for each tap that begins and ends on it, and plays `sound`.
class DemoTouchLayer final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("size", size)("sound", sound); }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Vec2 size{100, 100};
    std::string sound = "ui_button";
    int taps = 0;  // so far
    VoTech::VoInputLayer* layer() const { return layer_.get(); }

private:
    VoTech::VoInputLayerRef layer_;
    VoTech::VoTouchRef held_;
    std::shared_ptr<VoTech::VoSound> tapSound_;
};

// Plays `first` as music, and `hold` seconds after it has faded in, cross-fades to `second`; logs each step.
class DemoMusic final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("first", first)("second", second)("hold", hold); }
    void Start() override;

    std::string first = "Music/Title";
    std::string second = "Music/Theme";
    float hold = 1;

private:
    engine::Routine Play();
};

// Registers the components above.
void RegisterLayerDemo();

}  // namespace Kestrava::Examples
