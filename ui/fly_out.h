// FlyOut: a floating text or picture (a damage number over a creature) that rises at `speed` world units a
// second of interface time, fades from 1 to 0 over `time` seconds through its opacity controller and then
// destroys its object. A battle tile queues several so that they rise one after another: while one waits
// it is switched off and transparent.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/framework_types.h"
#include "model/board/field_tile.h"
#include "render/render_types.h"

namespace VoTech {

class FlyOut final : public engine::Component, public Kestrava::IFieldFlyOut {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    // The distance risen so far.
    float travelled() const override { return travelled_; }
    void SetTravelled(float value) { travelled_ = value; }
    float timeElapsed() const { return timeElapsed_; }

    // What a tile's queue does with it.
    void SetOpacity(float opacity) override;
    void SetRunning(bool running) override { SetEnabled(running); }
    engine::Object* flyOutObject() override { return object(); }

    float time = 0;
    float speed = 0;
    engine::Ref<VoOpacityController> opacityController;

private:
    std::shared_ptr<TimeController> time_;
    float timeElapsed_ = 0;
    float travelled_ = 0;
};

}  // namespace VoTech
