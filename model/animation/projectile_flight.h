// Projectile flights: animations that move a projectile, raise their finish event ("apply" by default) when
// it arrives and are finished once it is cleaned up. ProjectileFlight holds what the flights share (the
// projectile and its speed, the flying instance, the launch and aim points, the arrival ending);
// ProjectileAnimation is the straight flight from the acting stack to the target, with a short-range skip.
// The other flights are in projectile_flights.h.
//
// A speed of 0 or below is refused when it is read (logged; the default speed is used), and playing a
// flight that still flies, or letting it go, first ends the earlier run and puts its projectile back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"
#include "model/animation/projectile.h"

namespace Kestrava {

class ProjectileFlight : public AnimationBase {
public:
    static constexpr const char* RoutineName = "Animate";
    // World units a second, for a flight authored without a usable speed.
    static constexpr float DefaultSpeed = 1000;
    // Flights stand this much nearer than the board row they pass over.
    static constexpr float FlightDepthOffset = 10;

    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return isFinished_; }
    const std::string* currentEvent() override { return currentEvent_ ? &*currentEvent_ : nullptr; }
    // Ends a run still in flight, then starts the flight again.
    void Play() override;
    // Ends a run still in flight and puts its projectile back.
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Abort(); }

    bool isFlying() const { return running_; }
    // The object that flies in this run (the projectile or its copy); null outside a run.
    ProjectileBase* flyingProjectile() const { return instance_.get(); }

    // The owner's point with an offset (x mirrored when its creature faces left); nothing without an owner.
    std::optional<engine::Vec3> LaunchPoint(engine::Vec2 offset) const;
    // The target tile's point, with the offset (mirrored as the stack's creature faces) when a living stack
    // stands there; nothing without a target.
    std::optional<engine::Vec3> AimPoint(engine::Vec2 targetOffset) const;
    // The board depth at a height, for the owner's or the target's board.
    float BoardDepth(float y, float fallback) const;

    engine::Ref<ProjectileBase> projectile;
    float projectileSpeed = DefaultSpeed;
    std::string finishEvent = ApplyEvent;
    bool waitForProjectileToHide = false;

protected:
    ProjectileFlight();
    virtual engine::Routine Animate() = 0;

    // What the clean-up puts back on an own projectile.
    enum class Restore { PositionRotationScale, PositionRotation, PositionNoRotation };
    // The instance for this run: a switched-on copy with `clone`, else the projectile; its place remembered.
    ProjectileBase* BeginInstance(bool clone, Restore restore);
    // A copy is destroyed; an own projectile gets back what was remembered.
    void CleanUp();
    // Hidden; the event current for one frame; then (optionally) waits while the trail fades; clean-up;
    // finished.
    engine::Routine ArrivalEnding();
    void RaiseEvent();
    void ClearEvent() { currentEvent_.reset(); }
    void SetFinished();
    // The rotation about the view axis in world terms.
    static void SetRotation(engine::Transform& t, float degrees);
    // The projectile's speed (the default when it is not positive).
    float Speed() const { return projectileSpeed > 0 ? projectileSpeed : DefaultSpeed; }

private:
    void Abort();

    bool isFinished_ = false;
    bool running_ = false;
    std::optional<std::string> currentEvent_;
    engine::Ref<ProjectileBase> instance_;
    bool cloned_ = false;
    Restore restore_ = Restore::PositionRotationScale;
    engine::Vec3 savedPosition_{0, 0, 0};
    float savedRotation_ = 0;
    engine::Vec3 savedScale_{1, 1, 1};
};

class ProjectileAnimation final : public ProjectileFlight {
public:
    void Fields(engine::FieldSet& f) override;

    bool cloneProjectile = false;
    float projectileRotation = 0;
    bool alignRotationWithDirection = true;
    bool flipOnRotation = false;
    engine::Vec2 projectileOffset{0, 0};
    engine::Vec2 projectileTargetOffset{0, 0};
    float startPositionOffset = 0;
    std::int32_t skipRange = -1;

private:
    engine::Routine Animate() override;
    bool SkipsFlight() const;
};

// Spins a flying object by `degreesPerSecond` × dt (negated with `mirrored`) when the speed is not 0.
void SpinProjectile(engine::Transform& t, float degreesPerSecond, bool mirrored, float dt);

}  // namespace Kestrava
