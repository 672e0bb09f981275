/*
 * Sizes the battle's orthographic camera and, when the fitted size is larger than the camera's
 * present one, glides it between a whole view and a closer one. OnCoreConfigured decides whether
 * it glides at all and must come before Start, which sets the opening view. Update then steps
 * height and size towards the view that the turn loop's zoomIn flag asks for.
 */
#include "battle/field_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/battle_scene.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"

namespace Kestrava {

namespace {

// The tolerance grows with the values: 1000 and 1000.0005 count as equal, since their difference
// is below 0.001.
bool Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

// One step of a value towards a target at a speed, never past it.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    if (value > target) return std::max(target, value - step);
    return value;
}

}  // namespace

void BattleFieldCameraConfiguration::Fields(engine::FieldSet& f) {
    f("maxWidth", maxWidth)("maxOffset", maxOffset)("moveSpeed", moveSpeed)("zoomSpeed", zoomSpeed)(
        "iPhoneZoomSize", iPhoneZoomSize)("iPhoneZoomPosition", iPhoneZoomPosition);
}

engine::Camera* BattleFieldCameraConfiguration::camera() const { return object()->GetComponent<engine::Camera>(); }

float BattleFieldCameraConfiguration::originalCameraSize() const {
    VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    return core ? core->originalCameraSize() : 0;
}

float BattleFieldCameraConfiguration::maxSize() {
    // Zero means not worked out yet; a forced configuration sets it back to zero.
    if (maxSize_ != 0) return maxSize_;
    engine::Camera* cam = camera();
    const float aspect = cam ? cam->aspect() : 1;
    float size = originalCameraSize();
    const float width = 2 * aspect * size;
    // Shrinks the view when it would be wider than maxWidth. With aspect 2 and size 400 the width
    // is 1600; a maxWidth of 1200 gives 1200 * 0.5 / 2 = 300.
    if (maxWidth < width && !Approximately(maxWidth, width) && aspect > 0) size = maxWidth * 0.5f / aspect;
    maxSize_ = std::floor(size);
    return maxSize_;
}

void BattleFieldCameraConfiguration::OnCoreConfigured(VoTech::VoGraphicsCore& /*core*/, bool force) {
    engine::Camera* cam = camera();
    if (!cam) return;
    if (force) {
        maxSize_ = 0;
        cam->SetOrthographicSize(maxSize());
        return;
    }
    if (cam->orthographicSize() < maxSize()) {
        // The present height becomes the close view's target, so it is taken before Start moves
        // the camera to 0.
        zoomInPosition_ = transform().position().y;
        zoomInSize_ = maxSize();
        zooms_ = true;
    } else {
        cam->SetOrthographicSize(maxSize());
        zooms_ = false;
        SetEnabled(false);
    }
}

void BattleFieldCameraConfiguration::Start() {
    engine::Camera* cam = camera();
    if (!cam) return;
    if (!zooms_) {
        cam->SetOrthographicSize(maxSize());
        return;
    }
    // The opening view: the battle's set-up is seen whole before the camera closes in.
    const engine::Vec3 p = transform().position();
    transform().SetPosition({p.x, 0, p.z});
    cam->SetOrthographicSize(originalCameraSize());
    state_ = State::ZoomOut;
}

bool BattleFieldCameraConfiguration::StepTowards(float height, float size, float dt) {
    engine::Camera* cam = camera();
    const engine::Vec3 p = transform().position();
    const float y = Approach(p.y, height, moveSpeed * dt);
    transform().SetPosition({p.x, y, p.z});
    const float s = Approach(cam->orthographicSize(), size, zoomSpeed * dt);
    cam->SetOrthographicSize(s);
    // Exact comparison works because Approach returns the target itself once a step would reach or
    // pass it.
    return y == height && s == size;
}

void BattleFieldCameraConfiguration::Update() {
    if (!zooms_ || !camera()) return;
    BattleScene* battle = BattleScene::current();
    const bool wantIn = battle && battle->turns().zoomIn;
    const State wanted = wantIn ? State::ZoomIn : State::ZoomOut;
    if (state_ == wanted) return;
    // None while under way, so a change of mind halfway turns the camera round from where it is.
    state_ = State::None;
    const float dt = engine::Engine::current().time().deltaTime;
    const bool arrived =
        wantIn ? StepTowards(zoomInPosition_, zoomInSize_, dt) : StepTowards(0, originalCameraSize(), dt);
    if (arrived) state_ = wanted;
}

}  // namespace Kestrava
