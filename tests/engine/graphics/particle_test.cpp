// The particle system's states and the trail renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/trail_renderer.h"
#include "tests/engine/graphics/graphics_fixture.h"

namespace graphicstest {
namespace {

// Particle systems are stepped through fixed 0.05-second frames, and their state, counts, clock
// and meshes are checked against what those steps must give. MakeSystem builds the shared subject:
// 20 particles a second, or one a frame, each living 0.5 seconds, so about ten are alive once
// births and deaths balance. Frame counts in the tests are chosen to pass that lifetime or the
// one-second duration. The last test depends on its order of calls: the run seed is set before a
// system is made, and the mesh is read before the object is destroyed.
class ParticleTest : public GraphicsTest {
protected:
    // The object is inactive while the fields are set, so that waking at SetActive(true) already
    // sees playOnAwake, the duration and the seed. Added to an active object, the component could
    // wake with its defaults.
    engine::ParticleSystem* MakeSystem(bool loop, bool playOnAwake) {
        engine::Object* o = engine::Object::Create("fx");
        o->SetActive(false);
        auto* p = o->AddComponent<engine::ParticleSystem>();
        p->loop = loop;
        p->playOnAwake = playOnAwake;
        p->duration = 1;
        p->startLifetime = 0.5f;
        p->emissionRate = 20;
        p->randomSeed = 3;
        o->SetActive(true);
        return p;
    }
};

TEST_F(ParticleTest, PlayStopAndClearFollowTheStateRules) {
    auto* p = MakeSystem(true, false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->IsAlive());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    Frames(10, 0.05f);
    EXPECT_GT(p->particleCount(), 0);
    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->IsAlive());  // the emitted ones live out their lifetime
    int left = p->particleCount();
    Frames(1, 0.05f);
    EXPECT_LE(p->particleCount(), left);
    // Twelve frames are 0.6 seconds, longer than the 0.5-second lifetime, so even a particle born
    // just before Stop is gone.
    Frames(12, 0.05f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
    p->Play();
    Frames(5, 0.05f);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->IsAlive());  // still emitting
}

TEST_F(ParticleTest, PlayOnAwakeAndANonLoopingEnd) {
    auto* p = MakeSystem(false, true);
    EXPECT_TRUE(p->isPlaying());
    Frames(21, 0.05f);  // past its one-second duration
    EXPECT_FALSE(p->isEmitting());
    // Emission ended with the duration, but the system counts as stopped once its last particles
    // have died, which takes up to another 0.5 seconds.
    Frames(12, 0.05f);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, SimulateFromARestartLeavesItPausedThenPlayGoesOn) {
    auto* p = MakeSystem(true, false);
    p->Simulate(0.5f, true, true);
    EXPECT_TRUE(p->isPaused());
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_NEAR(p->time(), 0.5f, 1e-4);
    int count = p->particleCount();
    Frames(3, 0.05f);
    EXPECT_EQ(p->particleCount(), count);  // paused: nothing moves
    p->Play();
    Frames(1, 0.05f);
    // One frame on from 0.5 gives 0.55: Play after a pause resumes the clock, where a restart
    // would show 0.05.
    EXPECT_NEAR(p->time(), 0.55f, 1e-4);
}

// At 1e30 a second, one 0.05-second frame owes 5e28 particles, far beyond any integer counter, so
// the number must be bounded by the free room before it is converted or looped over.
TEST_F(ParticleTest, AHugeOrEndlessEmissionRateFillsTheSystemOnceAndTheUpdateEnds) {
    for (float rate : {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        auto* p = MakeSystem(true, false);
        p->maxParticles = 50;
        p->emissionRate = rate;
        p->Play();
        Frames(3, 0.05f);
        EXPECT_LE(p->particleCount(), 50) << rate;
        // A NaN rate has no meaningful count, so it is held to the upper limit alone.
        if (!std::isnan(rate)) { EXPECT_EQ(p->particleCount(), 50) << rate; }
        p->emissionRate = 20;
        // Thirty frames are 1.5 seconds, three lifetimes: the first 50 are gone and a rate of 20
        // keeps about ten alive. A debt carried over would hold the count at 50.
        Frames(30, 0.05f);  // what was owed is not paid out later
        EXPECT_LT(p->particleCount(), 50) << rate;
    }
}

TEST_F(ParticleTest, ParticleCountsFromContentOutsideTheirRangeAreRefused) {
    std::vector<std::string> logged;
    // The callback writes into logged, which is declared first and so is destroyed after the
    // connection.
    const engine::Connection listening =
        engine::Log::Subscribe([&logged](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
    auto Logged = [&logged](std::string_view part) {
        return std::any_of(logged.begin(), logged.end(),
                           [part](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    engine_->LoadSceneNow("fx", nlohmann::json::parse(R"({"objects": [
        {"name": "big", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000, "burstCount": -4}]},
        {"name": "fine", "components": [{"type": "ParticleSystem", "maxParticles": 30, "burstCount": 7}]}]})"));
    auto* big = engine_->FindObject("big")->GetComponent<engine::ParticleSystem>();
    auto* fine = engine_->FindObject("fine")->GetComponent<engine::ParticleSystem>();
    // Refused means the field keeps its default: clamping would have given 100000 here.
    EXPECT_EQ(big->maxParticles, 1000);
    EXPECT_EQ(big->burstCount, 0);
    EXPECT_TRUE(Logged("maxParticles: 2000000000 is outside 0 to 100000"));
    EXPECT_TRUE(Logged("burstCount: -4 is outside 0 to 100000"));
    EXPECT_EQ(fine->maxParticles, 30);
    EXPECT_EQ(fine->burstCount, 7);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheyAreDrawn) {
    MakeCamera(200);
    auto* a = MakeSystem(true, true);
    auto* b = MakeSystem(true, true);
    // The 0.4 seconds are shorter than the lifetime, so the meshes compared hold particles from
    // the whole run.
    Frames(8, 0.05f);
    ASSERT_GT(a->particleCount(), 0);
    EXPECT_EQ(a->renderMesh()->vertices(), b->renderMesh()->vertices());
    EXPECT_EQ(renderer_->lastFrame().passes.at(0).items.size(), 2u);
}

TEST_F(ParticleTest, TrailFollowsTheObjectAndEndsWithItsTime) {
    engine::Object* o = engine::Object::Create("runner");
    auto* trail = o->AddComponent<engine::TrailRenderer>();
    trail->time = 0.2f;
    for (int i = 0; i < 5; ++i) {
        o->transform().SetLocalPosition({static_cast<float>(i * 10), 0, 0});
        Frames(1, 0.05f);
    }
    // Points at x = 0, 10, 20, 30 and 40 span 0.2 seconds, just the trail's time, so the oldest
    // still counts. Each point gives two vertices, one for either side of the strip.
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_EQ(trail->renderMesh()->vertexCount(), 10u);
    Frames(6, 0.05f);  // standing still: the old points expire
    EXPECT_EQ(trail->positionCount(), 1);
    trail->SetEnabled(false);
    EXPECT_FALSE(trail->isActiveAndEnabled());
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// The run seed governs the particles: the same seed and frames give the same particles, another seed others.
TEST_F(ParticleTest, TheRunSeedDecidesWhereParticlesGo) {
    // MakeSystem gives the same randomSeed each time, so a difference between results can come
    // only from the run seed. The system is destroyed before the next call, so the runs do not
    // overlap.
    auto positions = [this](std::uint32_t seed) {
        engine::Random::Seed(seed);
        auto* p = MakeSystem(true, true);
        p->spread = 180;
        Frames(6, 0.05f);
        const engine::Mesh* mesh = p->renderMesh();
        std::vector<float> out;
        // Packs a corner into one number, so that vectors of float can be compared: x = 2, y = 3
        // becomes 3002.
        for (const auto& v : mesh->vertices()) out.push_back(v.x + 1000 * v.y);
        engine::DestroyAtOnce(p->object());
        Frames(1);
        return out;
    };
    // Declarators are initialised from left to right, so the second run with seed 5 also shows
    // that seeding discards what the first one drew.
    auto a = positions(5), b = positions(5), c = positions(6);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace graphicstest
