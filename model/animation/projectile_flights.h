// The curved and off-screen flights: ProjectileOutOfScreenAnimation comes in from beyond the screen edge
// along an angle (from the current player's side), speeding up each frame; ProjectileParabolaAnimation arcs
// from the acting stack to the target; ProjectileParabolaAnimation2 arcs between two authored points;
// ProjectileUpDownAnimation shoots up out of view above the acting stack, waits, and drops onto the target.
// The out-of-screen and up-and-down flights run in game time (paused and sped up with the battle).
#pragma once

#include <functional>

#include "model/animation/projectile_flight.h"

namespace Kestrava {

class ProjectileOutOfScreenAnimation final : public ProjectileFlight {
public:
    void Fields(engine::FieldSet& f) override;

    // The flight's angle, in degrees, outward from the target: as authored for a current player on the
    // right side, mirrored (180 − angle) otherwise.
    float FlightAngle() const;

    float projectileAcceleration = 0;
    float projectileAngle = 0;
    bool alignRotationWithDirection = true;
    engine::Vec2 projectileTargetOffset{0, 0};
    float offscreenOffset = 0;

private:
    engine::Routine Animate() override;
};

// What both arcs share: the arc's height above the middle, a copy or the projectile itself, its spin and
// its turn along the curve.
class ProjectileArcFlight : public ProjectileFlight {
public:
    void Fields(engine::FieldSet& f) override;

    float height = 0;
    float lengthForHeight = 0;  // kept with the content; the flight does not use it
    bool cloneProjectile = false;
    float projectileRotation = 0;
    bool alignRotationWithDirection = true;

protected:
    // The flight from o over the control point o..e's middle raised by `height` to e at the projectile's
    // speed: turned toward the control point, placed at `start`, shown, moved along the curve each frame by
    // `place` (the point on the curve and how far along it is), then the arrival ending.
    engine::Routine FlyArc(ProjectileBase& flying, engine::Vec3 start, engine::Vec2 o, engine::Vec2 e, bool mirrored,
                           std::function<engine::Vec3(engine::Vec2 point, float along)> place);
};

class ProjectileParabolaAnimation final : public ProjectileArcFlight {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Vec2 projectileOffset{0, 0};
    engine::Vec2 projectileTargetOffset{0, 0};

private:
    engine::Routine Animate() override;
};

class ProjectileParabolaAnimation2 final : public ProjectileArcFlight {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Vec3 startPosition{0, 0, 0};
    engine::Vec3 endPosition{0, 0, 0};

private:
    engine::Routine Animate() override;
};

class ProjectileUpDownAnimation final : public ProjectileFlight {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Vec2 projectileOffset{0, 0};
    engine::Vec2 projectileTargetOffset{0, 0};
    float offscreenOffset = 0;
    float waitTime = 0;

private:
    engine::Routine Animate() override;
};

}  // namespace Kestrava
