// A small particle system: particles leave the object over time (and in bursts), move with a speed and a
// gravity, and fade and shrink over their lifetime; each is drawn as a textured quad. The state rules follow
// what effect code expects: play, stop emitting (live particles run out), clear, alive, emitting, playing,
// loop, play on awake, start colour, and simulate from a restart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/renderer.h"

namespace engine {

class ParticleSystem final : public Renderer {
public:
    ~ParticleSystem() override;
    void Fields(FieldSet& f) override;
    void Awake() override;
    void Update() override;

    void Play(bool withChildren = true);
    // Emission ends; with clear the particles go too.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Advances by t seconds (from time 0 with restart) and leaves the system paused, as a preview does.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Emit(int count);

    // Particles left, or still emitting.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    const Mesh* renderMesh() const override;
    bool meshInWorldSpace() const override { return worldSpace; }
    // One quad per particle, without making them.
    bool HasDrawing() const override { return !particles_.empty() && sharedMaterialAt(0); }

    // The most particles one system holds, and the most a burst emits; larger authored counts are refused.
    static constexpr int kParticleLimit = 100000;

    // Authored settings (field names as in scene files).
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 100;
    float startSize = 16;
    Color startColor = Color::White();
    float emissionRate = 10;  // particles per second
    int burstCount = 0;       // emitted at the start of every cycle
    int maxParticles = 1000;
    Vec2 gravity{0, 0};
    float direction = 90;  // degrees, 90 is up
    float spread = 30;     // degrees around the direction
    float shapeRadius = 0;
    float endSizeFactor = 1;  // size at the end of a life, times the start size
    bool fadeOut = true;
    bool worldSpace = true;
    bool additive = false;
    std::uint32_t randomSeed = 0;  // 0: a seed made from the creation order
    std::string texture;           // resource path; a soft dot when empty
    // Multipliers that code changes at run time.
    float emissionRateMultiplier = 1;
    float startSpeedMultiplier = 1;

private:
    enum class State { Stopped, Playing, Paused };
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color32 color;
    };
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Advance(float dt);
    void Spawn();
    float Random01();

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float pending_ = 0;  // fractional particles owed to the emission rate
    bool burstDone_ = false;
    std::uint32_t rng_ = 0;
    std::vector<Particle> particles_;
    Ref<Mesh> mesh_;
    mutable bool meshStale_ = true;
};

}  // namespace engine
