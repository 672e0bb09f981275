// WorldMapView: the camera over a map larger than the screen. The view's object stands at the map's top-left
// corner and the map extends `size` to the right and down. A finger drags the map (the drag takes its touch
// for itself after 32 pixels, so that it no longer taps a node); the map glides to a point at 120 units a
// second, eased or not; Focus centres a point at once; a shake swings the camera sideways. The camera stands
// on whole units and never leaves the map; while the visible area is limited it shows no more to the right
// than `nodeVisibleRadius` beyond the farthest open node (SetLimit).
//
// WorldMapCameraConfiguration (on the graphics core's object) shrinks the world camera once the core has sized
// it, so that it never sees past the map's edges.
#pragma once

#include "campaign/map/map_camera_rules.h"
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/input/vo_touch_info.h"
#include "framework/singleton_behaviour.h"
#include "render/core/graphics_core.h"

namespace engine {
class Camera;
}

namespace Kestrava {

class WorldMapView final : public VoTech::SingletonBehaviour<WorldMapView> {
public:
    static constexpr float DragThresholdPixels = 32;
    static constexpr float GlideSpeed = 120;

    void Fields(engine::FieldSet& f) override;
    // Prepares the camera and follows resolution changes; once.
    void StartView();
    void Start() override { StartView(); }
    void Update() override;

    void PrepareCamera();
    void SetLimit(float maxX);
    void AdjustCamera(engine::Vec2 shift);
    void Focus(engine::Vec2 point);
    void MoveTo(engine::Vec2 point, bool force, bool moveEasing);
    void Shake(float intensity, float intensityDecay);
    void StopShake();
    float GetZForY(float y) const;

    // Whether a finger may drag the map now (the map's controls say so); on by default.
    bool mapViewEnabled = true;

    bool gliding() const { return move_; }
    bool dragging() const { return static_cast<bool>(currentTouch_); }
    const MapCameraLimits& limits() const { return limits_; }
    engine::Vec2 cameraPosition() const;

    engine::Vec2 size{0, 0};
    bool limitVisibleArea = true;
    float nodeVisibleRadius = 350;
    engine::Ref<engine::Camera> worldCamera;

protected:
    void DoDestroy() override { resolutionConnection_ = {}; }

private:
    void OnResolutionChange(engine::Vec2 previous, engine::Vec2 current);
    void FollowDrag();
    void DoMove();
    void StopGlide();
    void SetCamera(engine::Vec2 p);
    engine::Routine ShakeRoutine(float intensity, float decay);

    MapCameraLimits limits_;
    float currentMaxX_ = 0;
    bool started_ = false;
    VoTech::VoTouchRef currentTouch_;
    engine::Vec3 previousScreenPos_{0, 0, 0};
    bool move_ = false;
    engine::Vec2 moveDirection_{0, 0};
    float moveDistance_ = 0, movedDistance_ = 0, movePrevious_ = 0;
    bool moveEasing_ = true;
    bool shaking_ = false;
    engine::Vec3 shakeOrigin_{0, 0, 0};
    engine::WaitHandle shake_;
    engine::Connection resolutionConnection_;
};

class WorldMapCameraConfiguration final : public engine::Component, public VoTech::IVoGraphicsCoreConfigurable {
public:
    void OnCoreConfigured(VoTech::VoGraphicsCore& core, bool force) override;
};

}  // namespace Kestrava
