// SpriteBounce: a sprite that bounces each time it becomes visible. The object's clip player (an engine
// Animation whose clip writes this component's "animatedScale") drives the sprite's scale while it plays;
// a scale that something else gives the sprite meanwhile is adopted. Hidden mid-bounce, the sprite goes back
// to the scale it had when it started; shown again, it bounces from the beginning.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "render/opacity/opacity_controllable.h"

namespace VoTech {

class VoSprite;

class SpriteBounce final : public engine::Component, public IVoOpacityControllable {
public:
    void Fields(engine::FieldSet& f) override { f("animatedScale", animatedScale); }
    void Start() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override;

    bool bouncing() const { return bouncing_; }
    engine::Vec2 originalScale() const { return originalScale_; }

    engine::Vec2 animatedScale{1, 1};

private:
    engine::Routine Bounce();

    engine::Ref<VoSprite> sprite_;
    engine::WaitHandle animation_;
    bool bouncing_ = false;
    bool started_ = false;
    engine::Vec2 scale_{1, 1};
    engine::Vec2 originalScale_{1, 1};
    std::optional<bool> state_;
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
