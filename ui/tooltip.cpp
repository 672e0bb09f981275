// The tooltip: its fade, its placement away from the edges and its close.
#include "ui/tooltip.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/text/vo_text.h"
#include "render/core/vo_cameras.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "render/textures/texture_manager.h"

namespace VoTech {

namespace {

using engine::FrameTime;

}  // namespace

void Tooltip::Fields(engine::FieldSet& f) {
    f("text", text)("opacityController", opacityController)("textMesh", textMesh);
}

void Tooltip::Start() {
    // Close may have come before the start; such a tooltip is already given up for destruction and
    // must not begin to fade in.
    if (state_ == State::Closed) return;
    Configure();
    // Hidden before the routine starts, so nothing shows while it waits for textures.
    SetOpacity(0);
    appear_ = StartRoutine(Appear(), "Appear");
}

void Tooltip::Configure() {
    if (VoTextMesh* label = textMesh.get()) label->SetText(VoText::Wrap(text, WrapLength));
}

// A missing controller reads as 0, so Disappear skips its loop and destroys the object at once.
// Appear handles that case itself.
float Tooltip::Opacity() const {
    const VoOpacityController* controller = opacityController.get();
    return controller ? controller->opacity() : 0;
}

void Tooltip::SetOpacity(float value) {
    if (VoOpacityController* controller = opacityController.get()) controller->SetOpacity(value);
}

engine::Routine Tooltip::Appear() {
    state_ = State::Appearing;
    co_yield engine::NextFrame{};
    while (VoTextureManager::current()->isLoading()) co_yield engine::NextFrame{};
    const std::vector<engine::Camera*> cameras = VoCameras::All();
    // Searches from the last camera back and lays out for the first match only. A second layout
    // could negate the scale and offset again and undo the mirroring.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        if ((*it)->Culls(object()->layer())) {
            ConfigureLayout(*it);
            break;
        }
    }
    // Without a controller there is nothing to fade: the bubble counts as shown at once.
    float opacity = opacityController ? Opacity() : 1;
    while (opacity < 1) {
        co_yield engine::NextFrame{};
        // A frame of 0.03 seconds adds 0.1, so a full fade takes about ten such frames.
        opacity = std::min(1.0f, opacity + FrameTime() / AppearTime);
        SetOpacity(opacity);
    }
    isVisible_ = true;
    state_ = State::Shown;
}

// h and w are half the view's height and width. With h = 300 and an aspect of 1.5, w is 450, so a
// bubble whose right edge reaches x = 440 or whose left edge reaches -440 is mirrored in x. The
// axes are decided separately, and nothing checks whether the mirrored bubble fits on the other
// side.
void Tooltip::ConfigureLayout(engine::Camera* camera) {
    const VoSprite* bubble = object()->GetComponent<VoSprite>();
    if (!camera || !bubble) return;
    const engine::Rect a = bubble->GetSpriteArea();
    const engine::Vec3 p = transform().position();
    const float h = camera->orthographicSize();
    const float w = h * camera->aspect();
    const bool invertX = p.x + a.xMax() >= w - EdgeMargin || p.x + a.x <= EdgeMargin - w;
    const bool invertY = p.y + a.yMax() >= h - EdgeMargin || p.y + a.y <= EdgeMargin - h;
    if (invertX || invertY) Invert(invertX, invertY);
}

// Scale and offset change sign together, so the bubble swings to the other side of the point the
// tooltip refers to.
void Tooltip::Invert(bool invertX, bool invertY) {
    if (auto* bubble = object()->GetComponent<VoSprite>()) {
        engine::Vec2 scale = bubble->scale();
        engine::Vec2 offset = bubble->offset();
        if (invertX) {
            scale.x = -scale.x;
            offset.x = -offset.x;
        }
        if (invertY) {
            scale.y = -scale.y;
            offset.y = -offset.y;
        }
        bubble->SetScaleOffset(scale, offset);
    }
    InvertContent(invertX, invertY);
}

// Only the label's position is mirrored; its scale is left alone, so the text does not read
// backwards.
void Tooltip::InvertContent(bool invertX, bool invertY) {
    VoTextMesh* label = textMesh.get();
    if (!label) return;
    engine::Transform& t = label->transform();
    engine::Vec3 p = t.localPosition();
    if (invertX) p.x = -p.x;
    if (invertY) p.y = -p.y;
    t.SetLocalPosition(p);
}

void Tooltip::Close() {
    switch (state_) {
        case State::Closed: return;
        case State::Created:
            state_ = State::Closed;
            engine::Destroy(object());
            return;
        // Without this stop, Appear would go on raising the opacity while Disappear lowers it.
        case State::Appearing: StopRoutine(appear_); break;
        case State::Shown: break;
    }
    // Runs a copy, so the callback may replace onClose without destroying the function being
    // executed.
    if (auto callback = onClose) callback();
    Cleanup();
    state_ = State::Closed;
    StartRoutine(Disappear(), "Disappear");
}

engine::Routine Tooltip::Disappear() {
    isVisible_ = false;
    // Starts from the opacity reached: closed at 0.5, the tooltip is gone after about 0.15 seconds
    // instead of 0.3.
    float opacity = Opacity();
    while (opacity > 0) {
        opacity = std::max(0.0f, opacity - FrameTime() / AppearTime);
        SetOpacity(opacity);
        co_yield engine::NextFrame{};
    }
    engine::Destroy(object());
}

}  // namespace VoTech
