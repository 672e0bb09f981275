// What the flights share, and the straight flight.
#include "model/animation/projectile_flight.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/extensions.h"
#include "model/animation/animation_placement.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"

namespace Kestrava {
namespace {

using engine::FrameTime;

}  // namespace

// Runs a projectile's flight as a routine. Play ends an earlier run and starts Animate, which
// works out the launch and aim points, takes the projectile or a copy through BeginInstance, moves
// it once a frame and hands over to ArrivalEnding to hide it, raise the event and clean up. These
// steps share the flying instance, its remembered place and the running flag, which is how Abort
// can undo a run halfway. BeginInstance has to come before the first move, since CleanUp puts back
// what it saved.
void SpinProjectile(engine::Transform& t, float degreesPerSecond, bool mirrored, float dt) {
    if (degreesPerSecond == 0) return;
    t.SetLocalRotation(t.localRotation() + (mirrored ? -degreesPerSecond : degreesPerSecond) * dt);
}

ProjectileFlight::ProjectileFlight() {
    // Animate is pure virtual here, so it is wrapped in a lambda for StartRoutine to run by name;
    // a direct call from this constructor could not reach the derived flight.
    RegisterRoutine(RoutineName, [this] { return Animate(); });
}

void ProjectileFlight::Fields(engine::FieldSet& f) {
    f("projectile", projectile)("projectileSpeed", projectileSpeed)("finishEvent", finishEvent);
    f("waitForProjectileToHide", waitForProjectileToHide);
    // The negated comparison refuses NaN along with zero and negative speeds. The check runs only
    // while reading, so writing the fields out never changes the speed.
    if (f.reading() && !(projectileSpeed > 0)) {
        engine::Log::Error((object() ? object()->name() : std::string("a projectile flight")) +
                           ": projectileSpeed must be above 0, found " + std::to_string(projectileSpeed) +
                           "; the flight uses " + std::to_string(static_cast<int>(DefaultSpeed)));
        projectileSpeed = DefaultSpeed;
    }
}

void ProjectileFlight::Play() {
    // The earlier run must be undone before the new one calls BeginInstance: otherwise a
    // projectile in mid-air would have that spot saved as its resting place.
    Abort();
    isFinished_ = false;
    currentEvent_.reset();
    running_ = true;
    StartRoutine(RoutineName);
}

void ProjectileFlight::Abort() {
    if (!running_) return;
    // The routine stops first, so it cannot move the projectile again after the clean-up. A run
    // that has finished is no longer marked as running and is left alone.
    StopRoutine(RoutineName);
    running_ = false;
    if (ProjectileBase* p = instance_.get()) p->Hide();
    CleanUp();
}

void ProjectileFlight::RaiseEvent() {
    // With an empty finishEvent no event becomes current, yet the flight still goes on to finish.
    if (finishEvent.empty()) currentEvent_.reset();
    else currentEvent_ = finishEvent;
}

void ProjectileFlight::SetFinished() {
    isFinished_ = true;
    running_ = false;
}

void ProjectileFlight::SetRotation(engine::Transform& t, float degrees) {
    // The local rotation is what gets set, so the parents' share (world minus local) is taken off
    // first: for 90 degrees in the world under a parent turned by 30, the local rotation becomes
    // 60.
    t.SetLocalRotation(degrees - (t.rotation() - t.localRotation()));
}

std::optional<engine::Vec3> ProjectileFlight::LaunchPoint(engine::Vec2 offset) const {
    const CreatureStack* stack = owner.get();
    if (!stack) return std::nullopt;
    engine::Vec3 p = stack->transform().position();
    p.y += offset.y;
    p.x += AnimationPlacement::LooksLeft(stack) ? -offset.x : offset.x;
    return p;
}

std::optional<engine::Vec3> ProjectileFlight::AimPoint(engine::Vec2 targetOffset) const {
    const FieldTile* tile = target.get();
    if (!tile) return std::nullopt;
    engine::Vec3 p = tile->transform().position();
    if (const CreatureStack* stack = tile->creature.get(); stack && !stack->isDead) {
        p.y += targetOffset.y;
        p.x += AnimationPlacement::LooksLeft(stack) ? -targetOffset.x : targetOffset.x;
    }
    return p;
}

float ProjectileFlight::BoardDepth(float y, float fallback) const {
    if (const FieldTile* tile = target.get()) return AnimationPlacement::BoardDepth(tile, y, fallback);
    return AnimationPlacement::BoardDepth(owner.get(), y, fallback);
}

ProjectileBase* ProjectileFlight::BeginInstance(bool clone, Restore restore) {
    instance_ = nullptr;
    cloned_ = false;
    restore_ = restore;
    ProjectileBase* authored = projectile.get();
    if (!authored) return nullptr;
    ProjectileBase* flying = authored;
    if (clone) {
        engine::Object* original = authored->object();
        engine::Object* copy = engine::Engine::current().Instantiate(*original, original->transform().position());
        if (!copy) return nullptr;
        if (!copy->activeSelf()) copy->SetActive(true);
        // An object can carry several projectile components, so the copy's counterpart is found by
        // its place in the list: if the authored one is second on the original, the second on the
        // copy flies. Without a match the copy is destroyed, so that no stray object stays on the
        // board.
        const auto kinds = original->GetComponents<ProjectileBase>();
        const auto copied = copy->GetComponents<ProjectileBase>();
        flying = nullptr;
        for (std::size_t i = 0; i < kinds.size() && i < copied.size(); ++i)
            if (kinds[i] == authored) flying = copied[i];
        if (!flying) {
            engine::Destroy(copy);
            return nullptr;
        }
        cloned_ = true;
    }
    const engine::Transform& t = flying->transform();
    savedPosition_ = t.position();
    savedRotation_ = t.rotation();
    savedScale_ = t.localScale();
    instance_ = flying;
    return flying;
}

void ProjectileFlight::CleanUp() {
    ProjectileBase* p = instance_.get();
    // Dropping the reference first makes a second call do nothing.
    instance_ = nullptr;
    if (!p) return;
    if (cloned_) {
        engine::Destroy(p->object());
        return;
    }
    engine::Transform& t = p->transform();
    t.SetPosition(savedPosition_);
    // PositionNoRotation does not bring back the saved angle: a projectile that stood at 45
    // degrees before the flight ends at 0 in world terms.
    SetRotation(t, restore_ == Restore::PositionNoRotation ? 0 : savedRotation_);
    if (restore_ == Restore::PositionRotationScale) t.SetLocalScale(savedScale_);
}

engine::Routine ProjectileFlight::ArrivalEnding() {
    if (ProjectileBase* p = instance_.get()) p->Hide();
    RaiseEvent();
    co_yield engine::NextFrame{};
    ClearEvent();
    // The instance is fetched again after each frame, so the wait also ends if the projectile is
    // destroyed while its trail fades.
    if (waitForProjectileToHide)
        for (ProjectileBase* p = instance_.get(); p && p->isHiding(); p = instance_.get()) co_yield engine::NextFrame{};
    CleanUp();
    SetFinished();
}

void ProjectileAnimation::Fields(engine::FieldSet& f) {
    ProjectileFlight::Fields(f);
    f("cloneProjectile", cloneProjectile)("projectileRotation", projectileRotation);
    f("alignRotationWithDirection", alignRotationWithDirection)("flipOnRotation", flipOnRotation);
    f("projectileOffset", projectileOffset)("projectileTargetOffset", projectileTargetOffset);
    f("startPositionOffset", startPositionOffset)("skipRange", skipRange);
}

bool ProjectileAnimation::SkipsFlight() const {
    // A negative range turns the skip off. A range of 0 still skips when the shooter stands on the
    // target tile; with 2, a tile at distance 2 is skipped to and one at distance 3 gets a real
    // flight.
    if (skipRange < 0) return false;
    const CreatureStack* shooter = owner.get();
    const FieldTile* tile = target.get();
    const FieldTile* from = shooter ? shooter->tile() : nullptr;
    if (!from || !tile) return false;
    return from == tile || Hex::Distance(from->index(), tile->index()) <= skipRange;
}

engine::Routine ProjectileAnimation::Animate() {
    if (SkipsFlight()) {
        co_yield engine::NextFrame{};
        RaiseEvent();
        co_yield engine::NextFrame{};
        ClearEvent();
        SetFinished();
        co_return;
    }
    const std::optional<engine::Vec3> launch = LaunchPoint(projectileOffset);
    const std::optional<engine::Vec3> aim = AimPoint(projectileTargetOffset);
    ProjectileBase* flying = launch && aim ? BeginInstance(cloneProjectile, Restore::PositionRotationScale) : nullptr;
    if (!flying) {
        engine::Log::Warning(object()->name() + ": a flight without " +
                             (!launch ? "a shooter"
                              : !aim  ? "a target tile"
                                      : "a projectile") +
                             "; nothing flies");
        // The ending copes with having no instance, so the finish event is still raised and
        // whatever waits for it can go on.
        co_yield ArrivalEnding();
        co_return;
    }
    const bool mirrored = AnimationPlacement::LooksLeft(owner.get());
    engine::Vec3 direction;
    float distance = VoTech::Extensions::NormalizeV2(*aim - *launch, direction);
    engine::Vec3 from = *launch;
    // The start moves along the line only if that leaves some way to fly: with 500 units to the
    // target and an offset of 50 the projectile starts 50 along and flies 450, while an offset of
    // 500 or more is ignored.
    if (startPositionOffset > 0 && distance > startPositionOffset) {
        from.x += direction.x * startPositionOffset;
        from.y += direction.y * startPositionOffset;
        distance -= startPositionOffset;
    }
    engine::Transform& t = flying->transform();
    const bool flip = flipOnRotation && direction.x < 0;
    if (flip) {
        engine::Vec3 scale = t.localScale();
        scale.x = -scale.x;
        t.SetLocalScale(scale);
    }
    // A mirrored projectile points the other way in its own frame: it turns half a turn further, so that
    // it points at the target and stays upright.
    if (alignRotationWithDirection)
        SetRotation(
            t, VoTech::Extensions::RotationRight(flip ? engine::Vec2{-direction.x, -direction.y} : direction.xy()));
    t.SetPosition({from.x, from.y, BoardDepth(from.y, from.z) - FlightDepthOffset});
    flying->Show();
    float travelled = 0;
    while (distance > travelled) {
        co_yield engine::NextFrame{};
        // The projectile may have been destroyed while it flew.
        ProjectileBase* p = flyingProjectile();
        if (!p) break;
        const float dt = FrameTime();
        // Each position is worked out from the fixed start and the total travelled: at speed 1000
        // and frames of 0.02 seconds the total runs 20, 40, 60. The depth is looked up again for
        // each height, so the projectile keeps its order against the rows it crosses.
        travelled += Speed() * dt;
        const float y = from.y + direction.y * travelled;
        p->transform().SetPosition({from.x + direction.x * travelled, y, BoardDepth(y, from.z) - FlightDepthOffset});
        SpinProjectile(p->transform(), projectileRotation, mirrored, dt);
    }
    co_yield ArrivalEnding();
}

}  // namespace Kestrava
