// The curved and off-screen flights.
#include "model/animation/projectile_flights.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/debug/vo_geometry.h"
#include "framework/extensions.h"
#include "framework/time/time_controller.h"
#include "framework/time/time_manager.h"
#include "model/animation/animation_placement.h"
#include "model/board/battle_seam.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

using engine::FrameTime;

// Flies projectiles along paths other than the plain straight shot, each as an Animate routine
// built on the shared flight steps. The off-screen and up-and-down flights fetch the game time
// controller once at the start and count distance with it. The arcs count ordinary frame time in
// FlyArc, to which each parabola gives its end points and a function that turns a curve point into
// a board position. A flight that lacks something it needs logs a warning and still finishes.
std::shared_ptr<VoTech::TimeController> GameTimeController() {
    return VoTech::TimeManager::current()->GetController(VoTech::TimeGroup::Game);
}
// Without a controller the plain frame time is used, so the loops that count on it still advance.
float Dt(const std::shared_ptr<VoTech::TimeController>& time) { return time ? time->dt() : FrameTime(); }

// The columns of the up-and-down flight stand this much nearer than their row.
constexpr float ColumnDepthOffset = 5;

void NothingFlies(const engine::Component& flight, const char* missing) {
    engine::Log::Warning(flight.object()->name() + ": a flight without " + missing + "; nothing flies");
}

}  // namespace

void ProjectileOutOfScreenAnimation::Fields(engine::FieldSet& f) {
    ProjectileFlight::Fields(f);
    f("projectileAcceleration", projectileAcceleration)("projectileAngle", projectileAngle);
    f("alignRotationWithDirection", alignRotationWithDirection)("projectileTargetOffset", projectileTargetOffset);
    f("offscreenOffset", offscreenOffset);
}

float ProjectileOutOfScreenAnimation::FlightAngle() const {
    const IBattleScene* battle = BattleSeam::current();
    const IBattlePlayer* player = battle ? battle->currentPlayer() : nullptr;
    // An authored 60 degrees stays 60 for a player on the right, so the projectile comes from the
    // upper right; otherwise it becomes 120, the upper left. Without a battle or a current player
    // the mirrored angle applies.
    return player && player->onRightSide() ? projectileAngle : 180 - projectileAngle;
}

engine::Routine ProjectileOutOfScreenAnimation::Animate() {
    const std::shared_ptr<VoTech::TimeController> time = GameTimeController();
    const FieldTile* tile = target.get();
    const std::optional<engine::Vec3> aim = AimPoint(projectileTargetOffset);
    const engine::Camera* camera = engine::Camera::main();
    if (!tile || !aim || !camera) {
        // The aim is missing only when the tile is, so these two messages cover each case.
        NothingFlies(*this, !tile ? "a target tile" : "a camera");
        RaiseEvent();
        SetFinished();
        co_return;
    }
    const float tileY = tile->transform().position().y;
    // The depth comes from the tile's own row, not from the height of the projectile, and stays
    // the same for the whole flight.
    const engine::Vec3 p{aim->x, aim->y, AnimationPlacement::BoardDepth(tile, tileY, aim->z) - ColumnDepthOffset};
    const float angle = FlightAngle();
    const float radians = angle * std::numbers::pi_v<float> / 180;
    const engine::Vec2 direction{std::cos(radians), std::sin(radians)};
    const engine::Vec3 c = camera->transform().position();
    const float e = camera->orthographicSize(), r = camera->aspect();
    // The orthographic size is half the visible height: a size of 500 with an aspect of 1.6 gives
    // a rectangle 1600 wide and 1000 high, centred on the camera.
    const engine::Rect screen{c.x - e * r, c.y - e, 2 * e * r, 2 * e};
    float hit = 0;
    ProjectileBase* flying = nullptr;
    // The ray runs outward from the target, and its hit gives the distance to the screen edge. The
    // projectile is taken only after a hit, so a failed test leaves it untouched.
    if (VoTech::VoGeometry::IntersectRayRect2D(p.xy(), direction, screen, hit))
        flying = BeginInstance(false, Restore::PositionNoRotation);
    if (!flying) {
        if (projectile) engine::Log::Warning(object()->name() + ": the target lies off the screen; nothing flies");
        else NothingFlies(*this, "a projectile");
        RaiseEvent();
        SetFinished();
        co_return;
    }
    // This distance counts down to 0 at the target: an edge 700 away and an offset of 100 start
    // the projectile at 800.
    float d = hit + offscreenOffset;
    auto at = [&](float along) { return engine::Vec3{p.x + direction.x * along, p.y + direction.y * along, p.z}; };
    flying->transform().SetPosition(at(d));
    // The angle points away from the target, so half a turn more makes the projectile face its way
    // in: 60 becomes 240.
    if (alignRotationWithDirection) SetRotation(flying->transform(), angle + 180);
    flying->Show();
    float speed = Speed();
    co_yield engine::NextFrame{};
    while (ProjectileBase* moving = flyingProjectile()) {
        d -= speed * Dt(time);
        // The acceleration is added once a frame, after the move, and is not scaled by time: from
        // speed 1000 with an acceleration of 50, the frames use 1000, 1050, 1100.
        speed += projectileAcceleration;
        if (d <= 0) {
            // The last step may go past the target, so the projectile is set exactly on it.
            moving->transform().SetPosition(p);
            break;
        }
        moving->transform().SetPosition(at(d));
        co_yield engine::NextFrame{};
    }
    co_yield ArrivalEnding();
}

void ProjectileArcFlight::Fields(engine::FieldSet& f) {
    ProjectileFlight::Fields(f);
    f("height", height)("lengthForHeight", lengthForHeight)("cloneProjectile", cloneProjectile);
    f("projectileRotation", projectileRotation)("alignRotationWithDirection", alignRotationWithDirection);
}

// The passed projectile is used only before the first frame goes by; after that the instance is
// fetched again, since it may have been destroyed. The placing function is taken by value so that
// it lives as long as the routine.
engine::Routine ProjectileArcFlight::FlyArc(ProjectileBase& flying, engine::Vec3 start, engine::Vec2 o, engine::Vec2 e,
                                            bool mirrored, std::function<engine::Vec3(engine::Vec2, float)> place) {
    // The curve is pulled toward this control point without reaching it: between ends of equal
    // height, a height of 200 lifts the middle of the arc by 100.
    const engine::Vec2 m = (o + e) * 0.5f + engine::Vec2{0, height};
    // The time comes from the straight distance between the ends, not the length of the curve: 800
    // units at speed 400 take 2 seconds whatever the height. Equal ends give a time of 0, which
    // skips the loop and its division.
    const float time = (e - o).Length() / Speed();
    if (alignRotationWithDirection) SetRotation(flying.transform(), VoTech::Extensions::RotationRight(m - o));
    flying.transform().SetPosition(start);
    flying.Show();
    for (float t = 0; t < time;) {
        co_yield engine::NextFrame{};
        ProjectileBase* p = flyingProjectile();
        if (!p) break;
        const float dt = FrameTime();
        t += dt;
        const float u = t / time;
        engine::Transform& transform = p->transform();
        transform.SetPosition(place(Utilities::Bezier(u, o, m, e), u));
        if (alignRotationWithDirection)
            SetRotation(transform, VoTech::Extensions::RotationRight(Utilities::BezierDerivative(u, o, m, e)));
        // With alignment on, the rotation is set afresh each frame, so the spin adds just one
        // frame's turn to it; it builds up over the flight only with alignment off.
        SpinProjectile(transform, projectileRotation, mirrored, dt);
    }
    co_yield ArrivalEnding();
}

void ProjectileParabolaAnimation::Fields(engine::FieldSet& f) {
    ProjectileArcFlight::Fields(f);
    f("projectileOffset", projectileOffset)("projectileTargetOffset", projectileTargetOffset);
}

engine::Routine ProjectileParabolaAnimation::Animate() {
    const std::optional<engine::Vec3> launch = LaunchPoint(projectileOffset);
    const std::optional<engine::Vec3> aim = AimPoint(projectileTargetOffset);
    ProjectileBase* flying = launch && aim ? BeginInstance(cloneProjectile, Restore::PositionRotation) : nullptr;
    if (!flying) {
        NothingFlies(*this, !launch ? "a shooter" : !aim ? "a target tile" : "a projectile");
        co_yield ArrivalEnding();
        co_return;
    }
    const float z = launch->z;
    // The launch depth serves only as the fallback; otherwise the depth follows the height of the
    // curve point.
    auto onBoard = [this, z](engine::Vec2 b, float) {
        return engine::Vec3{b.x, b.y, BoardDepth(b.y, z) - FlightDepthOffset};
    };
    co_yield FlyArc(*flying, onBoard(launch->xy(), 0), launch->xy(), aim->xy(),
                    AnimationPlacement::LooksLeft(owner.get()), onBoard);
}

void ProjectileParabolaAnimation2::Fields(engine::FieldSet& f) {
    ProjectileArcFlight::Fields(f);
    f("startPosition", startPosition)("endPosition", endPosition);
}

engine::Routine ProjectileParabolaAnimation2::Animate() {
    ProjectileBase* flying = BeginInstance(cloneProjectile, Restore::PositionRotation);
    if (!flying) {
        NothingFlies(*this, "a projectile");
        co_yield ArrivalEnding();
        co_return;
    }
    const engine::Vec3 o = startPosition, e = endPosition;
    // No shooter is needed here, so the spin is mirrored when the end lies left of the start. The
    // depth runs evenly between the two points: from 10 to 30 it is 20 halfway.
    co_yield FlyArc(*flying, o, o.xy(), e.xy(), e.x - o.x < 0, [o, e](engine::Vec2 b, float u) {
        return engine::Vec3{b.x, b.y, o.z + (e.z - o.z) * u};
    });
}

void ProjectileUpDownAnimation::Fields(engine::FieldSet& f) {
    ProjectileFlight::Fields(f);
    f("projectileOffset", projectileOffset)("projectileTargetOffset", projectileTargetOffset);
    f("offscreenOffset", offscreenOffset)("waitTime", waitTime);
}

engine::Routine ProjectileUpDownAnimation::Animate() {
    const std::shared_ptr<VoTech::TimeController> time = GameTimeController();
    const std::optional<engine::Vec3> launch = LaunchPoint(projectileOffset);
    const FieldTile* tile = target.get();
    const engine::Camera* camera = engine::Camera::main();
    ProjectileBase* flying = launch && tile && camera ? BeginInstance(false, Restore::PositionNoRotation) : nullptr;
    if (!flying) {
        NothingFlies(*this, !launch ? "a shooter" : !tile ? "a target tile" : !camera ? "a camera" : "a projectile");
        RaiseEvent();
        SetFinished();
        co_return;
    }
    const float speed = Speed();
    const float top = camera->orthographicSize() + offscreenOffset;
    const engine::Vec3 base = owner->transform().position();
    const float columnZ = BoardDepth(base.y, base.z) - ColumnDepthOffset;
    const float startY = launch->y;
    // With a size of 500 and an offset of 100 the top is 600, so a launch from height 200 climbs
    // 400.
    float distance = top - startY;
    flying->transform().SetPosition({launch->x, startY, columnZ});
    SetRotation(flying->transform(), 90);
    flying->Show();
    float travelled = 0;
    co_yield engine::NextFrame{};
    while (ProjectileBase* p = flyingProjectile()) {
        travelled += speed * Dt(time);
        if (travelled >= distance) {
            p->transform().SetPosition({launch->x, top, columnZ});
            // The projectile is hidden at the top but the instance is kept, because the same one
            // drops later.
            p->Hide();
            break;
        }
        p->transform().SetPosition({launch->x, startY + travelled, columnZ});
        co_yield engine::NextFrame{};
    }
    for (float w = waitTime; w > 0;) {
        co_yield engine::NextFrame{};
        w -= Dt(time);
    }
    // The target and its aim point are read again, since the tile's stack may have changed during
    // the climb and the wait. If the target or the projectile is gone, the drop is skipped and the
    // flight still finishes.
    const FieldTile* aimed = target.get();
    const std::optional<engine::Vec3> aim = AimPoint(projectileTargetOffset);
    ProjectileBase* dropping = flyingProjectile();
    if (aimed && aim && dropping) {
        const float dropZ =
            AnimationPlacement::BoardDepth(aimed, aimed->transform().position().y, aim->z) - ColumnDepthOffset;
        dropping->transform().SetPosition({aim->x, top, dropZ});
        SetRotation(dropping->transform(), -90);
        dropping->Show();
        travelled = 0;
        // The same counter now measures the way down: from a top of 600 to an aim height of 150 it
        // is 450.
        distance = top - aim->y;
        co_yield engine::NextFrame{};
        while (ProjectileBase* p = flyingProjectile()) {
            travelled += speed * Dt(time);
            if (travelled >= distance) {
                p->transform().SetPosition({aim->x, aim->y, dropZ});
                p->Hide();
                break;
            }
            p->transform().SetPosition({aim->x, top - travelled, dropZ});
            co_yield engine::NextFrame{};
        }
    }
    // The projectile is back in its place before the event is raised. No frame passes between the
    // event and the finish, and the event stays current until the next Play clears it.
    CleanUp();
    RaiseEvent();
    SetFinished();
}

}  // namespace Kestrava
