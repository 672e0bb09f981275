// The particle and clip kinds: where effects stand on a tile, when they count as finished (a looping
// emitter by its bound), emission changes undone, stopping and waiting for the last particle, the target
// effect's event and return, and clips whose events reach a sequence once and whose missing end is bounded.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/graphics/clip_players.h"
#include "tests/model/animation/board_animation_fixture.h"

using namespace Kestrava;
using boardanimationtest::kTick;
using nlohmann::json;

namespace {

// The helpers here build the parts and the tests drive them by hand: Emitter adds an idle particle
// system, Clip builds an object carrying both a clip player and its animation, and FramesHearing
// polls a sequence frame by frame. Frame time is the binary-exact kTick of 0.125 s, so expected
// times are written as tick counts, for example 0.5 s as 4 ticks. Where the exact frame of a
// particle's death may shift, the tests give a range instead.
class ParticleClipAnimationsTest : public boardanimationtest::BoardAnimationTest {
protected:
    // A particle system that emits `burst` particles once and lives `lifetime` seconds, or keeps emitting.
    engine::ParticleSystem* Emitter(engine::Object* on, float lifetime, bool loop) {
        auto* s = on->AddComponent<engine::ParticleSystem>();
        // Together with the Stop below this leaves the emitter idle, so that what a test sees
        // starts with the animation's Play and not with the component's creation.
        s->playOnAwake = false;
        s->loop = loop;
        s->duration = 0.25f;
        s->startLifetime = lifetime;
        // A looping emitter gives a steady 20 particles a second, while a single one gives 3 at
        // once and nothing more, so its particles have about the same time of death.
        s->emissionRate = loop ? 20 : 0;
        s->burstCount = loop ? 0 : 3;
        s->Stop(true, true);
        return s;
    }
    // An object built from a description, as a template copy is.
    engine::Object* Build(const json& description) {
        engine::Template t;
        t.data = std::make_shared<const json>(description);
        t.origin = "test";
        return eng().Instantiate(t, {0, 0, 0});
    }
    // A clip animation whose clip lasts `length` seconds with the given events (and loops when asked).
    HostBuiltinAnimation* Clip(float length, const json& events, bool loop = false) {
        const json clip = {
            {"name", "impact"}, {"length", length}, {"loop", loop}, {"curves", json::array()}, {"events", events}};
        // The reference "Impact" names the object being built, so the animation component drives
        // the clip player beside it.
        engine::Object* o = Build({{"name", "Impact"},
                                   {"components",
                                    {{{"type", "Animation"}, {"clips", {clip}}, {"playAutomatically", false}},
                                     {{"type", "HostBuiltinAnimation"}, {"animation", {{"ref", "Impact"}}}}}}});
        return o->GetComponent<HostBuiltinAnimation>();
    }
    // Polls the sequence as a battle step does until it has finished: frames in which `name` was heard.
    int FramesHearing(AnimationSequence* sequence, const std::string& name, int limit = 200) {
        int heard = 0;
        for (int i = 0; i < limit; ++i) {
            // The order matters: scan first, then count, then ask for the end. An event raised in
            // the same frame as the end is still counted, because the count comes before the
            // return.
            sequence->ScanEvents();
            heard += sequence->HasEvent(name);
            if (sequence->CheckFinished()) return heard;
            Frames(1, kTick);
        }
        // A sequence that never finishes gives -1, which a test can tell from one that finished
        // without the event being heard (0).
        return -1;
    }
};

TEST_F(ParticleClipAnimationsTest, AnEffectStandsAtTheTileOrAtTheTopOfTheCreatureOnIt) {
    FieldTile* occupied = Tile(1, 1);
    FieldTile* empty = Tile(2, 1);
    CreatureStack* shooter = StackOn(Tile(0, 1), hero);
    StackOn(occupied, enemy, 100);
    auto* effect = Make<ParticleAnimation>();
    effect->moveLocation = CreatureStackAnimationLocation::Top;
    effect->moveOffset = {3, 4, 1};
    // Both tiles are in row 1, so one depth serves both cases. It is taken from the tile's own
    // height: the 100 units by which the creature lifts the effect must not change its z.
    const float rowZ = field->GetZForY(occupied->transform().position().y);
    struct Case {
        FieldTile* tile;
        float raise;
    };
    for (const Case& c : {Case{occupied, 100}, Case{empty, 0}}) {
        effect->SetTarget(c.tile);
        effect->Play();
        const engine::Vec3 at = effect->transform().position(), tile = c.tile->transform().position();
        EXPECT_FLOAT_EQ(at.x, tile.x + 3);
        EXPECT_FLOAT_EQ(at.y, tile.y + 4 + c.raise);
        EXPECT_FLOAT_EQ(at.z, rowZ - 5 + 1);
    }

    auto* atOwner = Make<ParticleAnimationToOwner>();
    atOwner->SetOwner(shooter);
    atOwner->SetTarget(occupied);
    atOwner->Play();
    EXPECT_FLOAT_EQ(atOwner->transform().position().x, Tile(0, 1)->transform().position().x);
    // Owner and target stand in different columns, so x alone tells which of the two the effect
    // went to.
    atOwner->moveToOwner = false;
    atOwner->Play();
    EXPECT_FLOAT_EQ(atOwner->transform().position().x, occupied->transform().position().x);
}

TEST_F(ParticleClipAnimationsTest, AnEffectIsFinishedWhenItsParticlesHaveDiedAndALoopingOneByItsBound) {
    auto* burst = Make<ParticleAnimation>("Burst");
    burst->effects().particles.emplace_back(Emitter(burst->object(), 0.5f, false));
    EXPECT_TRUE(burst->isFinished()) << "nothing played";
    burst->Play();
    EXPECT_FALSE(burst->isFinished());
    const int ticks = Until(burst);
    // The particles live 0.5 s, which is 4 ticks, so an earlier end would cut them off. The upper
    // bound leaves room for the frames in which they are born and removed.
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 8);

    auto* looping = Make<ParticleAnimation>("Fire");
    engine::ParticleSystem* fire = Emitter(looping->object(), 0.5f, true);
    looping->effects().particles.emplace_back(fire);
    looping->Play();
    // With the bound at 10 s and ticks of 0.125 s this runs 79 of 80 ticks, one short of the
    // bound. The single frame after the checks reaches it.
    Frames(static_cast<int>(ParticleEffects::AliveTimeout / kTick) - 1, kTick);
    EXPECT_FALSE(looping->isFinished()) << "within the bound it plays on";
    EXPECT_FALSE(Logged("still alive"));
    Frames(1, kTick);
    EXPECT_TRUE(looping->isFinished());
    EXPECT_TRUE(Logged("Fire: its particles are still alive 10 s after they were played"));
    EXPECT_FALSE(fire->isEmitting()) << "stopped, so that it dies out";
}

TEST_F(ParticleClipAnimationsTest, AnEmissionChangeLastsItsTimeAndIsUndoneAlsoWhenStoppedEarly) {
    auto* change = Make<ParticleEmissionAnimation>();
    engine::ParticleSystem* smoke = Emitter(change->object(), 1, true);
    // Starting from 2 and not from the usual 1 shows that the factor multiplies the present value
    // (2 * 3 = 6) and that the end restores that value instead of resetting it to 1.
    smoke->emissionRateMultiplier = 2;
    change->particles = smoke;
    change->rateFactor = 3;
    change->speedFactor = 0.5f;
    change->time = 0.5f;
    change->Play();
    EXPECT_FLOAT_EQ(smoke->emissionRateMultiplier, 6);
    EXPECT_FLOAT_EQ(smoke->startSpeedMultiplier, 0.5f);
    EXPECT_EQ(Until(change), 4);
    EXPECT_FLOAT_EQ(smoke->emissionRateMultiplier, 2);
    EXPECT_FLOAT_EQ(smoke->startSpeedMultiplier, 1);
    EXPECT_TRUE(HasEvent(change, "apply"));

    // Stopped after one of its four ticks, the change must be undone by Stop itself, since its
    // time has not run out.
    change->Play();
    Frames(1, kTick);
    change->Stop();
    EXPECT_FLOAT_EQ(smoke->emissionRateMultiplier, 2);
    EXPECT_FLOAT_EQ(smoke->startSpeedMultiplier, 1);
}

TEST_F(ParticleClipAnimationsTest, AStopRaisesItsEventOnlyOnceTheLastParticleHasDied) {
    engine::Object* trail = engine::Object::Create("Trail");
    engine::ParticleSystem* sparks = Emitter(trail, 1.5f, true);
    sparks->Play();
    // Half a second at 20 particles a second fills the trail, so there are young particles when
    // the emission stops.
    Frames(4, kTick);
    ASSERT_GT(sparks->particleCount(), 0);
    auto* stop = Make<ParticleStopAnimation>();
    stop->effects().particles.emplace_back(sparks);
    stop->Play();
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_FALSE(stop->isFinished());
    int ticks = 0;
    while (!stop->isFinished() && ticks < 100) {
        // An unfinished animation must still have a living particle, so this fails if the end
        // comes even one frame late.
        EXPECT_TRUE(sparks->IsAlive());
        Frames(1, kTick);
        ++ticks;
    }
    // 1.5 s is 12 ticks. One is allowed off, as the youngest particle may have been born shortly
    // before the stop.
    EXPECT_GE(ticks, 11) << "the last particle lives 1.5 s";
    EXPECT_FALSE(sparks->IsAlive());
    EXPECT_TRUE(HasEvent(stop, "apply"));
}

TEST_F(ParticleClipAnimationsTest, ATargetEffectRaisesItsEventWhenItHasDiedAndGoesBackWhereItStood) {
    auto* effect = Make<TargetParticleAnimation>();
    // This position is set before Play because it is the one the effect must return to on release.
    effect->transform().SetPosition({5, 6, 7});
    effect->effects().particles.emplace_back(Emitter(effect->object(), 0.5f, false));
    effect->offset = {10, 20};
    effect->finishEvent = "apply";
    FieldTile* tile = Tile(2, 2);
    effect->SetTarget(tile);
    effect->Play();
    const engine::Vec3 t = tile->transform().position();
    EXPECT_FLOAT_EQ(effect->transform().position().x, t.x + 10);
    EXPECT_FLOAT_EQ(effect->transform().position().z, field->GetZForY(t.y + 20) - 5) << "depth from the offset height";
    EXPECT_EQ(effect->currentEvent(), nullptr);
    Until(effect);
    EXPECT_TRUE(HasEvent(effect, "apply"));
    // The effect stays at the target after its end, and the release is what puts it back.
    effect->ReleaseAnimationSequence(nullptr);
    EXPECT_FLOAT_EQ(effect->transform().position().x, 5);
    EXPECT_FLOAT_EQ(effect->transform().position().y, 6);
}

TEST_F(ParticleClipAnimationsTest, AClipEventReachesTheSequenceOnceAndTheClipsEndFinishesIt) {
    // The event falls on tick 2 and the end on tick 4, so the sequence is polled several times
    // after the event. A name that stayed current would be counted more than once.
    HostBuiltinAnimation* impact = Clip(0.5f, {{{"time", 0.25}, {"function", "Event"}, {"argument", "apply"}},
                                               {{"time", 0.5}, {"function", "Finished"}}});
    AnimationSequence* sequence = AnimationSequence::Acquire();
    sequence->Play(impact, {}, Tile(1, 1));
    EXPECT_EQ(FramesHearing(sequence, "apply"), 1) << "heard in the frame it is raised, not again later";
    EXPECT_TRUE(impact->isFinished());
    EXPECT_FALSE(Logged("without reporting its end"));
    sequence->Release();

    // Both events share the time 0.125, so they are raised in the order listed: "hit" is set first
    // and then cleared by the empty name. Swapped, "hit" would remain.
    HostBuiltinAnimation* cleared = Clip(0.5f, {{{"time", 0.125}, {"function", "Event"}, {"argument", "hit"}},
                                                {{"time", 0.125}, {"function", "Event"}, {"argument", ""}},
                                                {{"time", 0.5}, {"function", "Finished"}}});
    cleared->Play();
    Frames(2, kTick);
    EXPECT_EQ(cleared->currentEvent(), nullptr) << "an empty name clears what the frame reported";
}

TEST_F(ParticleClipAnimationsTest, AClipWithoutAnEndEventFinishesByItsBoundWithAWarning) {
    HostBuiltinAnimation* once = Clip(0.5f, {{{"time", 0.25}, {"function", "Event"}, {"argument", "apply"}}});
    EXPECT_FALSE(HostBuiltinAnimation::ClipReportsEnd(*once->animation->clip()));
    once->Play();
    // The clip lasts 4 ticks, and the fifth allows for the frame in which its end is noticed.
    const int ticks = Until(once);
    EXPECT_GE(ticks, 4) << "not before the clip has ended";
    EXPECT_LE(ticks, 5);
    EXPECT_TRUE(Logged("Impact: its clip ended without reporting its end"));

    HostBuiltinAnimation* looping = Clip(0.5f, json::array(), true);
    looping->Play();
    // A looping clip has no end to notice, so only the time bound applies: 10 s is 80 ticks, or
    // 81. The limit passed here must stay above that, or Until would return -1.
    const int loopTicks = Until(looping, 200);
    EXPECT_GE(loopTicks, static_cast<int>(HostBuiltinAnimation::ClipTimeout / kTick));
    EXPECT_LE(loopTicks, static_cast<int>(HostBuiltinAnimation::ClipTimeout / kTick) + 1);
    EXPECT_TRUE(Logged("its clip has run 10 s without reporting its end"));
}

TEST_F(ParticleClipAnimationsTest, AHelperOnAnotherObjectReportsForTheClip) {
    // With no events in the clip and no frame run before the checks, the event and the end can
    // come only from the helper.
    HostBuiltinAnimation* impact = Clip(1, json::array());
    engine::Object* body = engine::Object::Create("Body");
    auto* helper = body->AddComponent<HostBuiltinAnimationHelper>();
    helper->animation = impact;
    impact->destroyOnStop = true;
    // The reference turns empty when the component is destroyed, which lets the test look for the
    // removal without touching a dead pointer.
    const engine::Ref<HostBuiltinAnimation> alive(impact);
    impact->Play();
    // The messages go to the body, where the helper sits, and not to the object that plays the
    // clip.
    body->SendMessage(HostBuiltinAnimationHelper::ReportEventMessage, std::string("apply"));
    EXPECT_TRUE(HasEvent(impact, "apply"));
    body->SendMessage(HostBuiltinAnimationHelper::ReportFinishedMessage);
    EXPECT_TRUE(impact->isFinished());
    EXPECT_TRUE(alive) << "kept to the end of the next frame";
    Frames(1, kTick);
    EXPECT_FALSE(alive);
}

}  // namespace
