// Components that keep something moving at a constant speed:
// - Rotation turns its object about z, RotationY about its own y axis (seen as a coin spinning on its edge),
//   `speed` degrees a second;
// - ScrollTexture shifts the texture of its object's renderer along x, `Speed` texture widths a second, by
//   the "Shift" property of the renderer's own material; with an opacity controller it scrolls only while
//   shown (with `Invert`, only while not fully shown), switching its renderer off meanwhile.
#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/opacity/opacity_controllable.h"

namespace VoTech {

class VoOpacityController;

class Rotation final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("speed", speed); }
    void Update() override;

    float speed = 0;
};

class RotationY final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("speed", speed); }
    void Update() override;

    float speed = 0;
};

class ScrollTexture final : public engine::Component, public IVoOpacityControllable {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override;

    // One step: the shift moved by `distance` and brought back into 0..1 (v - floor v, so a negative speed
    // scrolls the other way instead of sticking at 0).
    static float Advance(float shift, float distance);

    float Speed = 0.2f;
    engine::Ref<VoOpacityController> OpacityController;
    bool Invert = false;
    float Shift = 0;

private:
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
