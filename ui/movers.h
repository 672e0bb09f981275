// Movers: components that move their own object along a path every frame, for decorations (birds, clouds,
// smoke, fish) that no code refers to. Each advances by the frame time of its time group's controller, so
// pausing or slowing the group pauses or slows it:
// - MoveForward (and MoveBounce, whose bounds take no part in the motion) goes straight along its x axis at
//   `speed` units a second;
// - MoveGravity is launched along its x axis at `speed` and falls with `Gravity`; it stands still while its
//   controller is paused;
// - MoveElliptic runs round an ellipse (`A`, `B`, `Phase` in degrees, `Center`, optionally relative to its
//   parent and with its depth following its height), `speed` degrees a second, heading along its travel;
// - MoveSpiral swings from side to side with a width that grows by `radiusSpeed` while it rises at `speed`,
//   lying on its side towards where it swings;
// - MoveWave travels along its heading at `speed` and swings `Ampliphy` to either side every `WaveLength`,
//   turning with the wave;
// - MoveHypotrochoid follows a point `D` from the centre of a circle of radius R1 / R2Scale rolling inside one
//   of radius R1, `speed` radians a second, stretched across by `Eccentricity` (for the screen's shape with
//   `ScaleWithScreen`).
// A wave of length 0 and a hypotrochoid whose circles have a scale or radius of 0 are refused as they are
// read: the error is logged and the mover stays where it is.
#pragma once

#include <memory>

#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "framework/time/time_controlled_behaviour.h"
#include "ui/mover_paths.h"

namespace VoTech {

class Mover : public TimeControlledBehaviour {
public:
    void Fields(engine::FieldSet& f) override;
    // The controller of `timeGroup`, taken from the time manager on first use and kept.
    std::shared_ptr<TimeController> time() const override;
    void SetTime(std::shared_ptr<TimeController> time) override { time_ = std::move(time); }

    int timeGroup = TimeGroup::Master;
    bool setRotation = true;
    float speed = 0;
    float totalElapsed = 0;

protected:
    float FrameTime() const;
    // The object's world x axis.
    engine::Vec2 Right() const;
    void SetHeading(float degrees);

private:
    mutable std::shared_ptr<TimeController> time_;
};

class MoveForward : public Mover {
public:
    void Start() override { totalElapsed = 0; }
    void Update() override;
};

class MoveBounce final : public MoveForward {
public:
    void Fields(engine::FieldSet& f) override;

    float BounceBound = 0, left = 0, right = 0, top = 0, bottom = 0;
};

class MoveGravity final : public Mover {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    engine::Vec3 Gravity{0, 0, 0};
    engine::Vec3 Velocity{0, 0, 0};
};

class MoveElliptic final : public Mover {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;
    void Place(float t);

    float A = 0, B = 0, Phase = 0;
    engine::Vec2 Center{0, 0};
    bool RelativeToParent = false;
    bool SetZ = false;

private:
    bool hasParent_ = false;
};

class MoveSpiral final : public Mover {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    float rotationSpeed = 0, startRadius = 0, radiusSpeed = 0;

private:
    engine::Vec3 origin_{0, 0, 0};
    float radius_ = 0;
};

class MoveWave final : public Mover {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    float Ampliphy = 10, WaveLength = 30, Phase = 0;
    engine::Vec2 basePosition{0, 0};
    float baseAngle = 0;
    engine::Vec2 direction{1, 0};
    engine::Vec2 ortogonal{0, 1};
};

class MoveHypotrochoid final : public Mover {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void Place(float t);

    float R1 = 100;
    int R2Scale = 3;
    float D = 0, Phase = 0, Eccentricity = 1;
    engine::Vec2 Center{0, 0};
    bool ScaleWithScreen = false;
    int GizmoSteps = 500;
    float GizmoStep = 0.25f;
    HypotrochoidShape shape;
};

}  // namespace VoTech
