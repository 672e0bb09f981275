// Particle and effect references: what an effect does as its opacity controller fades and comes back, how
// the reference finds its effect (scene object, template, one system), trails, and play before loading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_builder.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/trail_renderer.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/animation_utilities.h"
#include "render/particles/fx_reference.h"
#include "render/particles/particle_reference.h"
#include "tests/render/render_fixture.h"

using VoTech::FXReference;
using VoTech::ParticleReference;
using VoTech::VoOpacityController;

namespace {

// An exact binary fraction, so steps add up without rounding error: eight of them make exactly 1.
constexpr float kStep = 0.125f;

// The accessors look their objects up on every call instead of keeping pointers, so they stay
// usable when a test loads the scene a second time.
class ParticleReferenceTest : public rendertest::RenderTest {
protected:
    // A group with a controller, a looping effect in the scene and a reference to it.
    void LoadScene(const std::string& reference, const std::string& effectExtra = "", bool playOnAwake = false) {
        // The scene is put together as text. effectExtra lands inside the ParticleSystem entry
        // after its last field, so it must be empty or begin with a comma.
        std::string scene = R"({"objects": [
          {"name": "Group", "components": [{"type": "VoOpacityController"}]},
          {"name": "Holder", "children": [
            {"name": "Sparks", "position": [10, 0, 0], "components": [
              {"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 40, "startLifetime": 2)" +
                            effectExtra + R"(}]}]},
          {"name": "Effect", "position": [100, 50, 0], "layer": 3, "components": [
            {"type": )" +
                            std::string(reference.find("\"trail\"") != std::string::npos ? "\"FXReference\""
                                                                                         : "\"ParticleReference\"") +
                            R"(, "reference": )" + Strip(reference) + R"(, "offset": [5, 6, 0], "playOnAwake": )" +
                            (playOnAwake ? "true" : "false") + R"(, "opacityController": {"ref": "Group"}}]}
        ]})";
        // Loading builds the objects but leaves their Start to the first frame. Tests use the gap
        // to set an opacity or a start value that the components will find when they start.
        engine_->builder().LoadSceneNow("effects", nlohmann::json::parse(scene));
    }
    static std::string Strip(const std::string& reference) {
        std::string out = reference;
        if (auto at = out.find("\"trail\""); at != std::string::npos) out.erase(at, 7);
        return out;
    }
    VoOpacityController* group() { return engine_->FindObject("Group")->GetComponent<VoOpacityController>(); }
    ParticleReference* reference() { return engine_->FindObject("Effect")->GetComponent<ParticleReference>(); }
    // Sparks is a child of Holder, so it is reached through its parent, matching the Holder/Sparks
    // path in the references.
    engine::ParticleSystem* sparks() {
        return engine_->FindObject("Holder")->Find("Sparks")->GetComponent<engine::ParticleSystem>();
    }
};

TEST_F(ParticleReferenceTest, PlayWaitsForAFullyOpaqueControllerThenStartsTheEffect) {
    LoadScene(R"({"ref": "Holder/Sparks"})");
    // Set before the first frame, so the reference meets a half faded controller from the
    // beginning.
    group()->SetOpacity(0.5f);
    Frames(1, kStep);
    ASSERT_TRUE(reference()->objectsLoaded());
    reference()->Play();
    // The request and its effect are kept apart: playing() says that Play was asked for,
    // effectivePlaying() that the controller also lets it happen. A request made during a fade is
    // held, not lost.
    EXPECT_TRUE(reference()->playing());
    EXPECT_FALSE(reference()->effectivePlaying());
    // Four steps are half a second, enough for about 20 particles at a rate of 40, so a count of 0
    // shows that the system never started.
    Frames(4, kStep);
    EXPECT_FALSE(sparks()->isEmitting());
    EXPECT_EQ(sparks()->particleCount(), 0);

    group()->SetOpacity(1);
    // No frame runs in between: the push from SetOpacity has to start the effect by itself.
    EXPECT_TRUE(reference()->effectivePlaying());
    EXPECT_TRUE(sparks()->isEmitting());
    Frames(4, kStep);
    EXPECT_GT(sparks()->particleCount(), 0);
}

TEST_F(ParticleReferenceTest, AFadeStopsEmissionKeepsParticlesAndZeroClearsThem) {
    LoadScene(R"({"ref": "Holder/Sparks"})");
    Frames(1, kStep);
    reference()->Play();
    Frames(4, kStep);
    const int emitted = sparks()->particleCount();
    ASSERT_GT(emitted, 0);

    // Anything below 1 counts as faded, even 0.99. Emission stops, while the particles already out
    // live on and shouldClear() notes that they are to go if the fade reaches 0.
    group()->SetOpacity(0.99f);
    EXPECT_FALSE(sparks()->isEmitting());
    EXPECT_EQ(sparks()->particleCount(), emitted);
    EXPECT_TRUE(reference()->shouldClear());
    EXPECT_TRUE(reference()->playing());  // still requested

    group()->SetOpacity(1);
    EXPECT_TRUE(sparks()->isEmitting());
    // Back at full opacity the pending clear is called off; otherwise it would hang over an effect
    // that is playing again.
    EXPECT_FALSE(reference()->shouldClear());
    Frames(2, kStep);

    group()->SetOpacity(0.5f);
    Frames(1, kStep);
    // The particles are still there because of the fade rule and not by luck of timing: the test
    // has run eight steps, one second, and they live for two.
    ASSERT_GT(sparks()->particleCount(), 0);
    group()->SetOpacity(0);
    EXPECT_EQ(sparks()->particleCount(), 0);
    // The clear has been carried out, so it is no longer pending. The request survives it, unlike
    // after a call to Clear.
    EXPECT_FALSE(reference()->shouldClear());

    group()->SetOpacity(1);  // still requested: it plays again
    EXPECT_TRUE(sparks()->isEmitting());
}

TEST_F(ParticleReferenceTest, AnEffectThatRanOutIsForgottenAtTheNextOpacityChange) {
    // The extra fields repeat startLifetime, and the JSON parser keeps the last of two equal keys,
    // so 0.25 replaces the 2 from the scene text. Emission ends after 0.25 and the last particle
    // dies by about 0.5, well within the eight steps run below.
    LoadScene(R"({"ref": "Holder/Sparks"})", R"(, "loop": false, "duration": 0.25, "startLifetime": 0.25)");
    Frames(1, kStep);
    reference()->Play();
    Frames(8, kStep);
    ASSERT_FALSE(sparks()->IsAlive());
    // Nothing tells the reference that its effect has run out, so the request still stands here.
    // It is dropped when the next opacity change finds the effect dead.
    EXPECT_TRUE(reference()->playing());

    group()->SetOpacity(0.8f);
    EXPECT_FALSE(reference()->playing());
    EXPECT_FALSE(reference()->effectivePlaying());
    group()->SetOpacity(1);
    EXPECT_FALSE(sparks()->isEmitting());  // nothing restarts it
}

TEST_F(ParticleReferenceTest, PlayOnAwakePlaysFromLoadingOnlyWhenTheControllerIsOpaque) {
    LoadScene(R"({"ref": "Holder/Sparks"})", "", true);
    Frames(1, kStep);
    EXPECT_TRUE(reference()->effectivePlaying());
    EXPECT_TRUE(sparks()->isEmitting());

    LoadScene(R"({"ref": "Holder/Sparks"})", "", true);
    // The controller has not started yet, so it will take this 0 as its start value. The reference
    // must then keep the play request without acting on it.
    group()->startOpacity = 0;
    Frames(1, kStep);
    EXPECT_TRUE(reference()->playing());
    EXPECT_FALSE(reference()->effectivePlaying());
    EXPECT_FALSE(sparks()->isEmitting());
    group()->SetOpacity(1);
    EXPECT_TRUE(sparks()->isEmitting());
}

TEST_F(ParticleReferenceTest, APlayRequestedBeforeTheStartLoadsFirstAndIsKept) {
    LoadScene(R"({"ref": "Holder/Sparks"})");
    reference()->Play();  // before any frame: the reference loads now
    // The other tests leave loading to the first frame. Here no frame runs at all, so Play has to
    // find the effect itself before it can start it.
    EXPECT_TRUE(reference()->objectsLoaded());
    EXPECT_TRUE(reference()->playing());
    EXPECT_TRUE(sparks()->isEmitting());
}

TEST_F(ParticleReferenceTest, ATemplateIsCopiedOnceUnderTheReferenceAndSwitchedOn) {
    // The template stands inside the reference itself and is inactive, so it cannot play where it
    // is: the reference needs a copy of its own.
    LoadScene(
        R"({"object": {"name": "Burst", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": true}],
                  "children": [{"name": "Inner", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                               {"name": "Off", "active": false, "components": [{"type": "ParticleSystem"}]}]}})");
    Frames(1, kStep);
    engine::Object* effect = engine_->FindObject("Effect");
    ASSERT_EQ(effect->childCount(), 1u);
    engine::Object* copy = effect->child(0);
    EXPECT_EQ(reference()->effectObject(), copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->layer(), 3);
    // The copy sits at the reference's position plus its offset: 100 + 5, 50 + 6 and 0 + 0. The
    // layer is taken from the reference as well.
    EXPECT_EQ(copy->transform().position(), (engine::Vec3{105, 56, 0}));
    // The copy's own system and its active child; the inactive child is left out.
    EXPECT_EQ(reference()->particles().size(), 2u);
    // Not requested: the system that plays on awake was stopped.
    EXPECT_FALSE(reference()->particles()[0]->isEmitting());

    reference()->Play();
    reference()->Stop();
    reference()->Play();
    // Playing again after a stop reuses the copy; a second child here would mean that each Play
    // makes another one.
    EXPECT_EQ(effect->childCount(), 1u);
    EXPECT_TRUE(reference()->particles()[0]->isEmitting());
    EXPECT_TRUE(reference()->particles()[1]->isEmitting());
}

TEST_F(ParticleReferenceTest, AnInactiveSceneObjectWithoutAParentIsCopiedLikeATemplate) {
    engine_->builder().LoadSceneNow("effects", nlohmann::json::parse(R"({"objects": [
      {"name": "Prototype", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Effect", "position": [20, 0, 0], "components": [{"type": "ParticleReference", "reference": {"ref": "Prototype"}}]}
    ]})"));
    Frames(1, kStep);
    engine::Object* effect = engine_->FindObject("Effect");
    ASSERT_EQ(effect->childCount(), 1u);
    EXPECT_TRUE(effect->child(0)->activeSelf());
    // Only the copy is switched on. The prototype stays inactive, so other references could copy
    // it in the same state.
    EXPECT_FALSE(engine_->FindObject("Prototype")->activeSelf());
    ParticleReference* r = effect->GetComponent<ParticleReference>();
    ASSERT_EQ(r->particles().size(), 1u);
    // The reference must drive the copy's system; holding the prototype's would play an effect on
    // an inactive object.
    EXPECT_EQ(r->particles()[0]->object(), effect->child(0));
}

TEST_F(ParticleReferenceTest, OneParticleSystemCanBeTheReference) {
    // With a component named, the reference means that one system and not the whole object. The
    // same instance must come back, not a copy.
    LoadScene(R"({"ref": "Holder/Sparks", "component": "ParticleSystem"})");
    Frames(1, kStep);
    ASSERT_EQ(reference()->particles().size(), 1u);
    EXPECT_EQ(reference()->particles()[0].get(), sparks());
    EXPECT_EQ(engine_->FindObject("Effect")->childCount(), 0u);  // in the scene: used where it is
}

TEST_F(ParticleReferenceTest, ClearRemovesTheParticlesAndEndsEmission) {
    LoadScene(R"({"ref": "Holder/Sparks"})");
    Frames(1, kStep);
    reference()->Play();
    Frames(3, kStep);
    ASSERT_GT(sparks()->particleCount(), 0);
    reference()->Clear();
    EXPECT_EQ(sparks()->particleCount(), 0);
    // Clear withdraws the request too. A fade to 0 also removes the particles but keeps the
    // request, so that effect returns with the opacity.
    EXPECT_FALSE(reference()->playing());
    EXPECT_FALSE(sparks()->isEmitting());
    // The controller is still fully opaque during these frames, so only the withdrawn request
    // keeps the system from emitting again.
    Frames(3, kStep);
    EXPECT_EQ(sparks()->particleCount(), 0);
    EXPECT_FALSE(reference()->IsAlive());
}

TEST_F(ParticleReferenceTest, TheStartColourIsSetOnEverySystem) {
    LoadScene(R"({"ref": "Holder/Sparks"})");
    // No frame has run, so the reference has to load its effect within this call for the colour to
    // reach the system.
    reference()->SetStartColor({255, 128, 0, 255});
    const engine::Color c = sparks()->startColor;
    EXPECT_FLOAT_EQ(c.r, 1);
    // Channels go from bytes to the range 0 to 1 by dividing by 255: 128 / 255 is about 0.50196,
    // hence the tolerance.
    EXPECT_NEAR(c.g, 0.502f, 1e-3);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
}

TEST_F(ParticleReferenceTest, AReferenceToNothingStaysUnloadedAndDoesNothing) {
    engine::Object* o = engine::Object::Create("Empty");
    auto* r = o->AddComponent<ParticleReference>();
    Frames(1, kStep);
    // With no reference set there is nothing to load, and each call must cope with an empty list
    // of systems instead of failing.
    r->Play();
    r->Clear();
    EXPECT_FALSE(r->IsAlive());
    EXPECT_FALSE(r->objectsLoaded());
    EXPECT_TRUE(r->particles().empty());
}

TEST_F(ParticleReferenceTest, ADestroyedReferenceLeavesItsController) {
    LoadScene(R"({"ref": "Holder/Sparks"})");
    Frames(1, kStep);
    // The reference is the controller's only receiver. Destroying it must remove the entry at
    // once, without waiting for a push to drop it.
    EXPECT_EQ(group()->receiverCount(), 1u);
    engine::DestroyAtOnce(engine_->FindObject("Effect"));
    EXPECT_EQ(group()->receiverCount(), 0u);
    group()->SetOpacity(0.5f);  // nobody left to tell
}

TEST_F(ParticleReferenceTest, TrailsAreOnOnlyWhileTheEffectPlaysAndClearLeavesThem) {
    engine_->builder().LoadSceneNow("effects", nlohmann::json::parse(R"({"objects": [
      {"name": "Group", "components": [{"type": "VoOpacityController"}]},
      {"name": "Comet", "children": [{"name": "Body", "components": [
        {"type": "ParticleSystem", "playOnAwake": false}, {"type": "TrailRenderer"}]}]},
      {"name": "Effect", "components": [{"type": "FXReference", "reference": {"ref": "Comet"}, "opacityController": {"ref": "Group"}}]}
    ]})"));
    Frames(1, kStep);
    auto* fx = engine_->FindObject("Effect")->GetComponent<FXReference>();
    // The trail sits on the child Body, not on Comet, so the search has to go below the referenced
    // object.
    ASSERT_EQ(fx->trails().size(), 1u);
    engine::TrailRenderer* trail = fx->trails()[0].get();
    EXPECT_FALSE(trail->enabled());  // not playing: switched off on loading

    fx->Play();
    // The trail follows effectivePlaying(), not the request alone: the fade to 0.5 switches it off
    // and the return to 1 switches it on, without a second Play.
    EXPECT_TRUE(trail->enabled());
    group()->SetOpacity(0.5f);
    EXPECT_FALSE(trail->enabled());
    group()->SetOpacity(1);
    EXPECT_TRUE(trail->enabled());
    fx->Clear();
    EXPECT_TRUE(trail->enabled());  // trails are not touched by Clear
    fx->Stop();
    // Stop still has to switch the trail off although Clear has already ended the emission.
    EXPECT_FALSE(trail->enabled());
}

TEST_F(ParticleReferenceTest, AnimationUtilitiesAnswerClipEventsByMessage) {
    engine::Object* target = engine::Object::Create("Target");
    engine::Object* o = engine::Object::Create("Animated");
    auto* utilities = o->AddComponent<VoTech::VoAnimationUtilities>();
    utilities->target = target;
    std::vector<std::string> fired;
    // The handler holds references to locals of this test, so it must not be fired after the test
    // has returned.
    utilities->AnimationEvent.AddListener(VoTech::EventHandler<void(VoTech::VoAnimationUtilities*, std::string)>::Bind(
        [&](VoTech::VoAnimationUtilities* from, std::string message) {
            EXPECT_EQ(from, utilities);
            fired.push_back(message);
        }));
    // The argument is made a std::string on purpose: message handlers receive a std::any, which is
    // matched by exact type, and a bare literal would be held as a character pointer.
    o->SendMessage("FireEvent", std::string("impact"));
    EXPECT_EQ(fired, (std::vector<std::string>{"impact"}));

    int pinged = 0;
    // This second component only gives the target something to hang the Ping handler on. The
    // message travels from Animated, through the utilities' target field, to the handler here.
    auto* listener = target->AddComponent<VoTech::VoAnimationUtilities>();
    listener->OnMessage("Ping", [&](const std::any&) { ++pinged; });
    o->SendMessage("SendMessageToTarget", std::string("Ping"));
    EXPECT_EQ(pinged, 1);

    // A checked handle turns false once its object is gone, so the test can ask about the target
    // without touching freed memory. The frame below gives the destruction time to take effect.
    engine::Ref<engine::Object> watched = target;
    o->SendMessage("DestroyTarget");
    Frames(1, kStep);
    EXPECT_FALSE(watched);
}

}  // namespace
