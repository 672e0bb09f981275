/*
 * Moves the world camera over the map by drag, glide, jump and shake, and keeps it inside limits_.
 * StartView computes those limits from the camera's size and aspect, so it has to run before the
 * camera is moved. Drag, glide and Focus all go through AdjustCamera, which applies the limits.
 * During a shake that method moves the point the camera swings about, and the shake routine places
 * the camera itself.
 */
#include "campaign/map/world_map_view.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/easings.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"

namespace Kestrava {

void WorldMapView::Fields(engine::FieldSet& f) {
    f("size", size)("limitVisibleArea", limitVisibleArea)("nodeVisibleRadius", nodeVisibleRadius)("worldCamera",
                                                                                                  worldCamera);
}

void WorldMapView::StartView() {
    // Start calls this too, so an earlier call by hand must not leave a second listener or undo a
    // widened limit.
    if (started_) return;
    started_ = true;
    PrepareCamera();
    if (VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current())
        resolutionConnection_ = core->OnResolutionChange.Listen({this, &WorldMapView::OnResolutionChange});
}

void WorldMapView::PrepareCamera() {
    const engine::Camera* camera = worldCamera.get();
    if (!camera) return;
    const engine::Vec3 corner = transform().position();
    limits_ = MapCameraLimits::Compute(corner.xy(), size, camera->orthographicSize(), camera->aspect(),
                                       limitVisibleArea, nodeVisibleRadius);
}

void WorldMapView::OnResolutionChange(engine::Vec2, engine::Vec2) {
    // The limits depend on the camera's size and aspect and are computed anew, which drops what
    // WidenRight had added; SetLimit brings it back from the remembered currentMaxX_.
    PrepareCamera();
    AdjustCamera({0, 0});
    SetLimit(currentMaxX_);
}

void WorldMapView::SetLimit(float maxX) {
    if (!limitVisibleArea) return;
    currentMaxX_ = maxX;
    if (limits_.WidenRight(maxX, size, nodeVisibleRadius)) AdjustCamera({0, 0});
}

engine::Vec2 WorldMapView::cameraPosition() const {
    const engine::Camera* camera = worldCamera.get();
    return camera ? camera->transform().position().xy() : engine::Vec2{};
}

void WorldMapView::SetCamera(engine::Vec2 p) {
    engine::Camera* camera = worldCamera.get();
    if (!camera) return;
    const float z = camera->transform().position().z;
    camera->transform().SetPosition({p.x, p.y, z});
}

void WorldMapView::AdjustCamera(engine::Vec2 shift) {
    // While shaking, the camera's own position includes the swing and is overwritten every frame,
    // so the shift goes to the resting point instead.
    const engine::Vec2 base = shaking_ ? shakeOrigin_.xy() : cameraPosition();
    const engine::Vec2 p = limits_.Apply(base + shift);
    if (shaking_) shakeOrigin_ = {p.x, p.y, shakeOrigin_.z};
    else SetCamera(p);
}

void WorldMapView::StopGlide() {
    move_ = false;
    moveEasing_ = true;
}

void WorldMapView::Focus(engine::Vec2 point) {
    // A glide left running would carry the camera away from the point again in the next Update.
    StopGlide();
    AdjustCamera(point - cameraPosition());
}

void WorldMapView::MoveTo(engine::Vec2 point, bool force, bool moveEasing) {
    if (currentTouch_) {
        // A finger on the map wins over an unforced move. A forced one gives the touch back first,
        // so the drag does not pull against the glide.
        if (!force) return;
        if (VoTech::VoTouchInfo* t = currentTouch_.get()) t->Release();
        currentTouch_ = {};
    }
    // Clamped beforehand, so that the distance is one the camera can really travel. The inner max
    // keeps the clamp's bounds in order where the limits cross: with a minimum of 400 and a
    // maximum of 300 the target is 400.
    const engine::Vec2 target{std::clamp(point.x, limits_.min.x, std::max(limits_.min.x, limits_.max.x)),
                              std::clamp(point.y, limits_.min.y, std::max(limits_.min.y, limits_.max.y))};
    const engine::Vec2 delta = target - cameraPosition();
    const float distance = delta.Length();
    // Keeps the division below from a zero length; written as a negation, it turns away a NaN as
    // well.
    if (!(distance > 1.1920929e-7f)) return;
    moveDistance_ = distance;
    moveDirection_ = delta / distance;
    moveEasing_ = moveEasing;
    movedDistance_ = movePrevious_ = 0;
    move_ = true;
}

void WorldMapView::Update() {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (input) input->RefreshTouches();
    // Runs before the search for a new touch, so a finger lifted in this frame makes room for
    // another at once.
    FollowDrag();
    if (!currentTouch_ && mapViewEnabled && input)
        for (VoTech::VoTouchInfo* t : input->groundLayer()->Touches()) {
            if (!t || t->State() != VoTech::VoTouchState::Began) continue;
            // A held touch has to be released again; FollowDrag and a forced MoveTo do so.
            VoTech::VoTouchInfo* held = t->Retain();
            if (!held) continue;
            currentTouch_ = VoTech::VoTouchRef(held);
            StopGlide();
            const engine::Vec2 s = held->ScreenPosition();
            previousScreenPos_ = {s.x, s.y, 0};
            break;
        }
    if (move_) DoMove();
}

void WorldMapView::FollowDrag() {
    VoTech::VoTouchInfo* t = currentTouch_.get();
    if (!t) {
        currentTouch_ = {};
        return;
    }
    const VoTech::VoTouchState state = t->State();
    if (!mapViewEnabled || state == VoTech::VoTouchState::Canceled || state == VoTech::VoTouchState::Ended) {
        t->Release();
        currentTouch_ = {};
        return;
    }
    if (state != VoTech::VoTouchState::Moved) return;
    const engine::Vec2 s = t->ScreenPosition();
    if (!t->IsExclusive()) {
        // Compares squares and so needs no root: 20 pixels across and 26 down give 400 + 676 =
        // 1076, which reaches 32 * 32 = 1024. The map follows the finger below this distance too;
        // the threshold decides just when the touch becomes exclusive.
        const engine::Vec2 d = s - t->ScreenOrigin();
        if (d.x * d.x + d.y * d.y >= DragThresholdPixels * DragThresholdPixels) t->UpgradeToExclusive();
    }
    const engine::Camera* camera = worldCamera.get();
    if (!camera) return;
    // Both points are converted with the camera in the same place, so their difference is the
    // finger's travel in world units. The camera moves against it, and the spot under the finger
    // stays there: 10 units to the right shift the camera 10 to the left.
    const engine::Vec3 before = camera->ScreenToWorldPoint(previousScreenPos_);
    const engine::Vec3 now = camera->ScreenToWorldPoint({s.x, s.y, 0});
    AdjustCamera((before - now).xy());
    previousScreenPos_ = {s.x, s.y, 0};
}

void WorldMapView::DoMove() {
    movedDistance_ += GlideSpeed * engine::Engine::current().time().deltaTime;
    float progress = 0;
    if (movedDistance_ >= moveDistance_) {
        movedDistance_ = moveDistance_;
        StopGlide();
        progress = moveDistance_;
    } else {
        // For a glide of 240 units, half a second covers 60, so u is 0.25. Linear progress is then
        // 60 units, the cubic easing's 240 * 4 * 0.25^3 = 15.
        const float u = movedDistance_ / moveDistance_;
        progress = moveEasing_ ? VoTech::Easings::easeInOutCubic(0, moveDistance_, u)
                               : VoTech::Easings::linear(0, moveDistance_, u);
    }
    // Shifts by the progress since the last frame, so the camera is not forced back onto the
    // glide's line when something else has moved it.
    AdjustCamera(moveDirection_ * (progress - movePrevious_));
    movePrevious_ = progress;
}

void WorldMapView::Shake(float intensity, float intensityDecay) {
    // Puts the camera back to rest first; otherwise the new shake would take a swung position as
    // its centre.
    StopShake();
    shake_ = StartRoutine(ShakeRoutine(intensity, intensityDecay));
}

void WorldMapView::StopShake() {
    if (!shaking_) return;
    StopRoutine(shake_);
    // The stopped routine does not reach its own closing lines, so the flag and the camera are
    // reset here.
    shaking_ = false;
    SetCamera(shakeOrigin_.xy());
}

engine::Routine WorldMapView::ShakeRoutine(float intensity, float decay) {
    const engine::Camera* camera = worldCamera.get();
    if (!camera) co_return;
    shakeOrigin_ = camera->transform().position();
    shaking_ = true;
    float t = 0;
    constexpr float kPi = 3.14159265f;
    while (intensity > 0) {
        if (engine::Camera* c = worldCamera.get()) {
            const engine::Vec3 p = c->transform().position();
            // The sine makes 12.5 full swings a second and first peaks after 0.02 seconds. The
            // width falls by decay each second: an intensity of 10 with a decay of 20 lasts half a
            // second. A decay of zero keeps swinging until StopShake.
            const float x = std::clamp(shakeOrigin_.x + intensity * std::sin(25 * kPi * t), limits_.min.x,
                                       std::max(limits_.min.x, limits_.max.x));
            c->transform().SetPosition({x, shakeOrigin_.y, p.z});
        }
        const float dt = engine::Engine::current().time().deltaTime;
        intensity -= dt * decay;
        t += dt;
        co_yield engine::NextFrame{};
    }
    shaking_ = false;
    SetCamera(shakeOrigin_.xy());
}

float WorldMapView::GetZForY(float y) const { return MapDepthForY(y, size.y); }

void WorldMapCameraConfiguration::OnCoreConfigured(VoTech::VoGraphicsCore& core, bool) {
    WorldMapView* view = WorldMapView::current();
    engine::Camera* camera = view ? view->worldCamera.get() : nullptr;
    // Without a view, or with a view that has no camera, the camera on this object is looked up;
    // the map's size still comes from the view, so without one nothing is changed.
    if (!camera) camera = object()->GetComponent<engine::Camera>();
    if (!view || !camera) return;
    camera->SetOrthographicSize(
        MapCameraSize(core.originalCameraSize(), camera->orthographicSize(), view->size, camera->aspect()));
}

}  // namespace Kestrava
