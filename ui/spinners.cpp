/*
 * Turns objects and scrolls textures by speed times frame time, so the pace does not depend on the
 * frame rate. ScrollTexture also follows an opacity controller: Start connects to it, its reports
 * switch the component and the renderer together, and OnDestroy drops the connection.
 */
#include "ui/spinners.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

namespace {

using engine::FrameTime;

}  // namespace

void Rotation::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + speed * FrameTime());
}

void RotationY::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotationY(t.localRotationY() + speed * FrameTime());
}

void ScrollTexture::Fields(engine::FieldSet& f) {
    f("Speed", Speed)("OpacityController", OpacityController)("Invert", Invert)("Shift", Shift);
}

// 0.9 moved by 0.3 gives 0.2, and 0.1 moved by -0.3 gives 0.8. A sum that is not finite restarts
// at 0, because NaN would otherwise stay in Shift for good.
float ScrollTexture::Advance(float shift, float distance) {
    const float v = shift + distance;
    if (!std::isfinite(v)) return 0;
    return std::clamp(v - std::floor(v), 0.0f, 1.0f);
}

void ScrollTexture::Start() {
    if (VoOpacityController* controller = OpacityController.get()) opacityConnection_ = controller->Connect(this);
}

void ScrollTexture::Update() {
    Shift = Advance(Shift, Speed * FrameTime());
    auto* renderer = object()->GetComponent<engine::Renderer>();
    if (engine::Material* material = renderer ? renderer->material() : nullptr) material->SetFloat("Shift", Shift);
}

void ScrollTexture::OnDestroy() { opacityConnection_ = {}; }

void ScrollTexture::ControllerOpacityChanged(float value) {
    // At a partial opacity such as 0.5 both settings are active; they differ only at the two ends.
    const bool active = Invert ? value < 1 : value > 0;
    if (active == enabled()) return;
    SetEnabled(active);
    if (auto* renderer = object()->GetComponent<engine::Renderer>()) renderer->SetEnabled(active);
}

}  // namespace VoTech
