/*
 * Simulates particles and turns them into one mesh of quads. Awake seeds the random stream and
 * provides a material if none is set; Play, Pause and Stop then switch the state. Both Update and
 * Simulate move time on through Advance, which ages, moves, removes and spawns particles. Changes
 * to the particles mark the mesh stale, and renderMesh rebuilds it when it is next asked for.
 */
#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/run_context.h"
#include "engine/graphics/texture.h"

namespace engine {
namespace {

// A round spot with soft edges: what particles show without a texture of their own.
Texture* SoftDot() {
    static RunScoped<Ref<Texture>> kept;
    Ref<Texture>& dot = kept.get();
    if (!dot) {
        constexpr int n = 32;
        dot = Texture::Create(n, n, "soft dot");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1, so x = 0 gives -0.96875 and the spot is centred
                // between the middle pixels.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Squaring softens the fall-off: at half the radius a is 0.5 and the alpha 64.
                // Corners lie beyond the radius and clamp to zero.
                dot->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255.0f))});
            }
        dot->Apply();
    }
    return dot.get();
}

// Clamping comes first so values outside 0..1 cannot wrap in the byte; 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The mesh is created by renderMesh for this system alone, so it goes when the system does.
ParticleSystem::~ParticleSystem() { DestroyAsset(mesh_.get()); }

void ParticleSystem::Fields(FieldSet& f) {
    Renderer::Fields(f);
    f("duration", duration)("loop", loop)("playOnAwake", playOnAwake)("startLifetime", startLifetime)(
        "startSpeed", startSpeed)("startSize", startSize)("startColor", startColor)("emissionRate", emissionRate)(
        "burstCount", burstCount, 0, kParticleLimit)("maxParticles", maxParticles, 0, kParticleLimit)(
        "gravity", gravity)("direction", direction)("spread", spread)("shapeRadius", shapeRadius)(
        "endSizeFactor", endSizeFactor)("fadeOut", fadeOut)("worldSpace", worldSpace)("additive", additive)(
        "randomSeed", randomSeed)("texture", texture);
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    // The system's own stream, seeded from the run seed and its authored seed (else its creation order).
    rng_ = Random::StreamSeed("particles", randomSeed ? randomSeed : static_cast<std::uint64_t>(instanceId()) << 32);
    // A material that is already set wins, and then neither additive nor texture has any effect
    // here.
    if (!sharedMaterial()) {
        Material* m = Material::Create(additive ? "VoTech/Particles Additive" : "VoTech/Sprite");
        Texture* t = texture.empty() ? nullptr : LoadTexture(texture);
        m->SetMainTexture(t ? t : SoftDot());
        SetOwnedMaterial(m);
    }
    // Starts this system alone; child systems follow their own playOnAwake.
    if (playOnAwake) Play(false);
}

// Runs f on this system alone, or on every system the object's search returns. That search has to
// include this one, since f is not called on it separately. A system without an object always acts
// alone.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren || !object()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : object()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// A system whose emission has ended but whose particles still live is not Stopped, so Play does
// not restart its cycle until they have died.
void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A stopped system starts a new cycle; a paused one goes on where it was.
        if (p.state_ == State::Stopped) {
            p.time_ = 0;
            p.pending_ = 0;
            p.burstDone_ = false;
            p.emitting_ = true;
        }
        p.state_ = State::Playing;
    });
}

// Without clear, living particles keep moving and fading out, because Advance holds back only
// paused systems.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& p) {
        p.emitting_ = false;
        p.state_ = State::Stopped;
        if (clear) {
            p.particles_.clear();
            p.meshStale_ = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        p.meshStale_ = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

// Without restart, a stopped system emits nothing new and just its remaining particles move on. A
// time of zero or less takes no steps.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForTree(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.particles_.clear();
            p.time_ = 0;
            p.pending_ = 0;
            p.burstDone_ = false;
            p.emitting_ = true;
        }
        // In steps no longer than a frame, so a long preview behaves like the frames it stands for.
        float left = std::max(t, 0.0f);
        // Advance does nothing while paused, so the state is forced to Playing for the run. A time
        // of 0.05 takes one step of 1/30 and one of about 0.0167.
        State was = p.state_;
        p.state_ = State::Playing;
        while (left > 0) {
            float step = std::min(left, 1.0f / 30.0f);
            p.Advance(step);
            left -= step;
        }
        // Left paused, the preview is not moved on by Update, and Play continues from this point.
        // A system that began stopped and ran out during the steps stays Stopped.
        if (p.state_ == State::Playing || was != State::Stopped) p.state_ = State::Paused;
    });
}

// Living particles count even after Stop has ended emission.
bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!particles_.empty() || isEmitting()) return true;
    if (!withChildren || !object()) return false;
    for (ParticleSystem* p : object()->GetComponentsInChildren<ParticleSystem>(true))
        if (p != this && (!p->particles_.empty() || p->isEmitting())) return true;
    return false;
}

float ParticleSystem::Random01() {
    // xorshift32: each system has its own stream, so effects never shift the game's random draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
    // A full system returns before drawing random numbers, so refused particles do not advance the
    // stream.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // Spread is the whole width of the fan: direction 90 with spread 30 gives angles from 75 to
    // just under 105 degrees. This draw comes before the radius draw below; swapping them changes
    // what a given seed produces.
    float angle = (direction + (Random01() - 0.5f) * spread) * std::numbers::pi_v<float> / 180.0f;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    // In world space the object's position is taken once, at birth, so particles stay behind when
    // it moves. Otherwise positions start around the local origin.
    Vec2 origin = worldSpace && object() ? object()->transform().position().xy() : Vec2{0, 0};
    p.position = origin + dir * (shapeRadius * Random01());
    p.velocity = dir * (startSpeed * startSpeedMultiplier);
    // The minimum keeps renderMesh from dividing by zero when it works out the life fraction.
    p.lifetime = std::max(startLifetime, 0.001f);
    p.size = startSize;
    p.color = {Byte(startColor.r), Byte(startColor.g), Byte(startColor.b), Byte(startColor.a)};
    particles_.push_back(p);
}

// Works in any state, up to maxParticles. In a paused system the new particles show but do not
// move until it plays again.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
    meshStale_ = true;
}

void ParticleSystem::Advance(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this step: from rest, -10
        // over 0.5 s gives speed -5 and a move of -2.5.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles leave before anything spawns, which frees their places for this step. New
    // ones are not aged until the next.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (state_ == State::Playing && emitting_) {
        if (!burstDone_) {
            for (int i = 0; i < std::min(burstCount, maxParticles); ++i) Spawn();
            burstDone_ = true;
        }
        // A rate that is huge or not finite emits at most a full system per update, so an update always ends.
        const float wanted = emissionRate * emissionRateMultiplier * dt;
        // Fractions carry over between steps: a rate of 3 with dt 0.5 adds 1.5, spawns one and
        // keeps 0.5, then the next step spawns two. NaN fails the comparison and adds nothing;
        // infinity is cut to the cap.
        if (wanted > 0) pending_ = std::min(pending_ + wanted, static_cast<float>(maxParticles) + 1.0f);
        while (pending_ >= 1) {
            Spawn();
            pending_ -= 1;
        }
        time_ += dt;
        if (time_ >= duration) {
            if (loop) {
                // Keeps the overshoot, so 2.25 with a duration of 2 restarts at 0.25, and the
                // burst fires again on the next step. The minimum avoids fmod by zero.
                time_ = std::fmod(time_, std::max(duration, 0.001f));
                burstDone_ = false;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // The system stops by itself once emission is over and the last particle is gone, which lets
    // the next Play begin a fresh cycle.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
    meshStale_ = true;
}

void ParticleSystem::Update() {
    Engine* e = Engine::instance();
    if (e) Advance(e->time().deltaTime);
}

// Rebuilds at most once per change, however often it is called; a missing mesh also forces a
// rebuild.
const Mesh* ParticleSystem::renderMesh() const {
    if (!meshStale_ && mesh_) return mesh_.get();
    auto* self = const_cast<ParticleSystem*>(this);
    if (!mesh_) self->mesh_ = Mesh::Create("particles");
    meshStale_ = false;
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<Color32> c;
    std::vector<int> t;
    v.reserve(particles_.size() * 4);
    for (const Particle& p : particles_) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size runs linearly from full to endSizeFactor over the life: size 2 with factor 0.5 at
        // half life is 1.5 wide, so half is 0.75.
        float half = p.size * (1 + (endSizeFactor - 1) * life) * 0.5f;
        Color32 col = p.color;
        if (fadeOut) col.a = static_cast<std::uint8_t>(std::lround(col.a * (1 - life)));
        // Index of this particle's first corner. The third particle starts at 8 and gets triangles
        // 8, 9, 10 and 8, 10, 11.
        int n = static_cast<int>(v.size());
        v.insert(v.end(), {{p.position.x - half, p.position.y - half, 0},
                           {p.position.x - half, p.position.y + half, 0},
                           {p.position.x + half, p.position.y + half, 0},
                           {p.position.x + half, p.position.y - half, 0}});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        c.insert(c.end(), {col, col, col, col});
        t.insert(t.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    }
    // Clear leaves one empty submesh for the triangles. They go in last because their indices are
    // checked against the new vertices.
    mesh_->Clear();
    mesh_->SetVertices(std::move(v));
    mesh_->SetUVs(std::move(uv));
    mesh_->SetColors(std::move(c));
    mesh_->SetTriangles(std::move(t));
    return mesh_.get();
}

}  // namespace engine
