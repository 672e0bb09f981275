// The particle kinds: ParticleAnimation plays particle effects, placed at the target tile (at its foot or at
// the top of the creature standing there), and is finished once every particle has died out;
// ParticleAnimationToOwner places them at the acting stack instead; TargetParticleAnimation plays them at
// the target with an offset, raises its event when they have died out and goes back where it stood when
// its sequence lets it go; ParticleEmissionAnimation changes a running emitter's rate and speed for a
// while; ParticleStopAnimation stops effects and ends with its event once the last particle has died.
//
// An effect that is still alive `AliveTimeout` seconds after it was played (a looping emitter that nothing
// stops) is stopped with a logged warning and counts as finished, so that a battle step never waits for it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/particle_system.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_placement.h"
#include "model/animation/timed_animation.h"
#include "render/particles/particle_reference.h"

namespace Kestrava {

using ParticleSystems = std::vector<engine::Ref<engine::ParticleSystem>>;
using ParticleReferences = std::vector<engine::Ref<VoTech::ParticleReference>>;

// The effects one animation plays, with the bound on how long it waits for them.
class ParticleEffects {
public:
    // Seconds of game time after which a played effect that is still alive is stopped and let go.
    static constexpr float AliveTimeout = 10;

    void Fields(engine::FieldSet& f) { f("particles", particles)("particleReferences", particleReferences); }
    bool empty() const { return particles.empty() && particleReferences.empty(); }

    // Systems, then references; in array order, or from the last entry to the first with `backwards`.
    void Play(bool backwards);
    void Stop(bool backwards);
    // Any system or reference still alive.
    bool IsAlive(bool backwards);
    // Alive, and not yet past the bound since Play (past it, the effects are stopped once, with a warning
    // naming `owner`).
    bool IsAliveWithin(const engine::Component& owner);

    ParticleSystems particles;
    ParticleReferences particleReferences;

private:
    double playedAt_ = 0;
    bool played_ = false;
    bool expired_ = false;
};

class ParticleAnimation : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return !effects_.IsAliveWithin(*this); }
    void Play() override;
    void Stop() override;
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }

    ParticleEffects& effects() { return effects_; }

    bool destroyOnStop = false;
    bool moveToTarget = true;
    CreatureStackAnimationLocation moveLocation = CreatureStackAnimationLocation::Bottom;
    engine::Vec3 moveOffset{0, 0, 0};

protected:
    void PlaceAt(const FieldTile* tile);
    ParticleEffects effects_;
};

class ParticleAnimationToOwner final : public ParticleAnimation {
public:
    void Fields(engine::FieldSet& f) override;
    void Play() override;

    bool moveToOwner = true;
};

class ParticleEmissionAnimation final : public TimedAnimation {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Ref<engine::ParticleSystem> particles;
    float rateFactor = 1;
    float speedFactor = 1;
    float time = 0;

private:
    engine::Routine Animate() override;
    void Restore() override;

    float originalRate_ = 1;
    float originalSpeed_ = 1;
};

class ParticleStopAnimation final : public TimedAnimation {
public:
    void Fields(engine::FieldSet& f) override;

    ParticleEffects& effects() { return effects_; }

private:
    engine::Routine Animate() override;
    ParticleEffects effects_;
};

class TargetParticleAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return !effects_.IsAliveWithin(*this); }
    // Its finish event once the effects have died out (none while they live, or when it is empty).
    const std::string* currentEvent() override;
    void Play() override;
    // Stops the effects, destroys the object with destroyOnStop, and moves it back where it stood.
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override;

    ParticleEffects& effects() { return effects_; }

    bool destroyOnStop = false;
    engine::Vec2 offset{0, 0};
    std::string finishEvent;

private:
    ParticleEffects effects_;
    engine::Vec3 origin_{0, 0, 0};
    bool placed_ = false;
};

}  // namespace Kestrava
