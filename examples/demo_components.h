// The components of the demo scene: something that moves and something that reports on a timer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"

namespace Kestrava::Examples {

// Swings its object back and forth along x around where it started.
class Swinger final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("amplitude", amplitude)("period", period); }
    void Start() override;
    void Update() override;

    float amplitude = 100;
    float period = 2;

private:
    engine::Vec3 origin_;
    float phase_ = 0;
};

// Logs a line every `interval` seconds from a routine, `count` times.
class Reporter final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("interval", interval)("count", count)("watch", watch); }
    void Start() override;

    float interval = 0.5f;
    int count = 3;
    engine::Ref<engine::Object> watch;

private:
    engine::Routine Report();
};

void RegisterComponents();

}  // namespace Kestrava::Examples
