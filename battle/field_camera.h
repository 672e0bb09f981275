// BattleFieldCameraConfiguration: on the battle camera's object (beside the graphics core). It keeps the
// visible width within `maxWidth` by capping the camera's orthographic size, and moves the camera between the
// wide opening view (height 0, the core's original camera size) and the closer battle view (the height the
// scene gave the camera, the capped size) when the battle sets or clears its zoom flag. The camera opens on
// the wide view and moves to the battle view once the battle asks for it; where the core has already sized
// the camera at or beyond the cap, the camera stays at the cap and never moves.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/core/graphics_core.h"

namespace engine {
class Camera;
}

namespace Kestrava {

class BattleScene;

class BattleFieldCameraConfiguration final : public engine::Component, public VoTech::IVoGraphicsCoreConfigurable {
public:
    enum class State : std::int32_t { None = 0, ZoomIn = 1, ZoomOut = 2 };

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnCoreConfigured(VoTech::VoGraphicsCore& core, bool force) override;

    // The largest orthographic size whose visible width stays within maxWidth, whole units; computed once.
    float maxSize();
    State state() const { return state_; }
    float zoomInPosition() const { return zoomInPosition_; }
    float zoomInSize() const { return zoomInSize_; }

    float maxWidth = 0;
    float maxOffset = 0;
    float moveSpeed = 0;
    float zoomSpeed = 0;
    float iPhoneZoomSize = 0;
    float iPhoneZoomPosition = 0;

private:
    float originalCameraSize() const;
    engine::Camera* camera() const;
    // One frame's step towards a view; true once the camera is there.
    bool StepTowards(float height, float size, float dt);

    State state_ = State::ZoomOut;
    float zoomInPosition_ = 0;
    float zoomInSize_ = 0;
    float maxSize_ = 0;
    // The core found the camera below the cap, so the views differ.
    bool zooms_ = false;
};

}  // namespace Kestrava
