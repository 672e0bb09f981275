// Particle effects on the board.
#include "model/animation/particle_animations.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

using engine::FrameTime;
using engine::GameTime;

// Runs particle effects on the board, mostly through ParticleEffects, which walks its systems and
// then its references with this helper and skips null handles. Play stamps the game time and
// IsAliveWithin measures its bound from that stamp, so those animations learn of their end by
// being polled. The emission and stop kinds instead run an Animate routine that ends with Finish.
template <class List, class F>
void Each(List& list, bool backwards, F&& f) {
    if (backwards) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto* p = it->get()) f(*p);
    } else {
        for (auto& entry : list)
            if (auto* p = entry.get()) f(*p);
    }
}

// An effect stands this much nearer than the row it is aimed at.
constexpr float ParticleDepthOffset = 5;

}  // namespace

void ParticleEffects::Play(bool backwards) {
    playedAt_ = GameTime();
    played_ = true;
    // A replay gets a fresh bound; without this, effects that once ran out of time would count as
    // dead from then on.
    expired_ = false;
    Each(particles, backwards, [](engine::ParticleSystem& s) { s.Play(); });
    Each(particleReferences, backwards, [](VoTech::ParticleReference& r) { r.Play(); });
}

void ParticleEffects::Stop(bool backwards) {
    Each(particles, backwards, [](engine::ParticleSystem& s) { s.Stop(); });
    Each(particleReferences, backwards, [](VoTech::ParticleReference& r) { r.Stop(); });
}

bool ParticleEffects::IsAlive(bool backwards) {
    bool alive = false;
    Each(particles, backwards, [&](engine::ParticleSystem& s) { alive = alive || s.IsAlive(); });
    Each(particleReferences, backwards, [&](VoTech::ParticleReference& r) { alive = alive || r.IsAlive(); });
    return alive;
}

// A query with a side effect: past the bound it stops the effects. Played at 100 s, they count as
// alive at 109.9 s and are stopped at the first call from 110 s on.
bool ParticleEffects::IsAliveWithin(const engine::Component& owner) {
    if (expired_ || !IsAlive(false)) return false;
    // Effects that are alive without having been played through Play have no start time, so no
    // bound applies to them.
    if (!played_ || GameTime() - playedAt_ < AliveTimeout) return true;
    // Set before the stop, and kept, because particles already in the air may outlive it: later
    // calls then return false at once and the warning is logged once per Play.
    expired_ = true;
    engine::Log::Warning(owner.object()->name() + ": its particles are still alive " +
                         std::to_string(static_cast<int>(AliveTimeout)) +
                         " s after they were played (a looping emitter?); they are stopped and the step goes on");
    Stop(false);
    return false;
}

void ParticleAnimation::Fields(engine::FieldSet& f) {
    effects_.Fields(f);
    f("destroyOnStop", destroyOnStop)("moveToTarget", moveToTarget)("moveLocation", moveLocation);
    f("moveOffset", moveOffset);
}

void ParticleAnimation::PlaceAt(const FieldTile* tile) {
    if (tile) AnimationPlacement::PlaceOnTile(*object(), *tile, moveLocation, moveOffset);
}

void ParticleAnimation::Play() {
    if (moveToTarget) PlaceAt(target.get());
    effects_.Play(false);
}

void ParticleAnimation::Stop() {
    effects_.Stop(false);
    // A release by the sequence also comes through here, so with destroyOnStop either way of
    // ending destroys the object.
    if (destroyOnStop) engine::Destroy(object());
}

void ParticleAnimationToOwner::Fields(engine::FieldSet& f) {
    ParticleAnimation::Fields(f);
    f("moveToOwner", moveToOwner);
}

void ParticleAnimationToOwner::Play() {
    if (moveToTarget) PlaceAt(target.get());
    // The owner's tile is applied second and so wins over the target. If there is no owner or it
    // stands on no tile, the placement at the target remains.
    if (moveToOwner)
        if (const CreatureStack* stack = owner.get()) PlaceAt(stack->tile());
    effects_.Play(false);
}

void ParticleEmissionAnimation::Fields(engine::FieldSet& f) {
    TimedAnimation::Fields(f);
    f("particles", particles)("rateFactor", rateFactor)("speedFactor", speedFactor)("time", time);
}

engine::Routine ParticleEmissionAnimation::Animate() {
    engine::ParticleSystem* system = particles.get();
    if (!system) {
        Finish();
        co_return;
    }
    SetPlaying();
    // The running values are kept so that Restore can assign them back: a rate of 2 with factor 3
    // runs at 6 and returns to exactly 2. Dividing by the factor instead would fail for a factor
    // of 0.
    originalRate_ = system->emissionRateMultiplier;
    originalSpeed_ = system->startSpeedMultiplier;
    system->emissionRateMultiplier = originalRate_ * rateFactor;
    system->startSpeedMultiplier = originalSpeed_ * speedFactor;
    for (float t = time; t > 0;) {
        co_yield engine::NextFrame{};
        t -= FrameTime();
    }
    Restore();
    Finish();
}

// The handle is checked again because the emitter may have been destroyed during the wait.
void ParticleEmissionAnimation::Restore() {
    if (engine::ParticleSystem* system = particles.get()) {
        system->emissionRateMultiplier = originalRate_;
        system->startSpeedMultiplier = originalSpeed_;
    }
}

void ParticleStopAnimation::Fields(engine::FieldSet& f) {
    TimedAnimation::Fields(f);
    effects_.Fields(f);
}

engine::Routine ParticleStopAnimation::Animate() {
    SetPlaying();
    // The stop must come before the wait, since an emitter that goes on emitting would keep the
    // loop running. With nothing alive the loop is skipped and the animation finishes in this same
    // step.
    effects_.Stop(true);
    while (effects_.IsAlive(true)) co_yield engine::NextFrame{};
    Finish();
}

void TargetParticleAnimation::Fields(engine::FieldSet& f) {
    effects_.Fields(f);
    f("destroyOnStop", destroyOnStop)("offset", offset)("finishEvent", finishEvent);
}

// The event is not tied to one frame: it stands for as long as the effects count as finished.
// Asking for it can itself stop effects that are past their bound, through isFinished.
const std::string* TargetParticleAnimation::currentEvent() {
    return !finishEvent.empty() && isFinished() ? &finishEvent : nullptr;
}

void TargetParticleAnimation::Play() {
    const FieldTile* tile = target.get();
    // With no effects or no tile nothing is moved or played, and origin_ and placed_ stay as they
    // were.
    if (effects_.empty() || !tile) return;
    engine::Transform& t = object()->transform();
    origin_ = t.position();
    placed_ = true;
    const engine::Vec3 p = tile->transform().position();
    const float y = p.y + offset.y;
    // The depth is worked out from the height with the offset included, then brought nearer, which
    // means a smaller z: a board depth of 40 becomes 35.
    t.SetPosition({p.x + offset.x, y, AnimationPlacement::BoardDepth(tile, y, p.z) - ParticleDepthOffset});
    effects_.Play(true);
}

void TargetParticleAnimation::ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) {
    effects_.Stop(true);
    if (destroyOnStop) engine::Destroy(object());
    if (placed_) object()->transform().SetPosition(origin_);
}

}  // namespace Kestrava
