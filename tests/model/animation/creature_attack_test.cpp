// A battle step end to end, headless, on the demo creatures: the knight's attack plays inside a sequence,
// the step hears "apply" once and lets the slime flinch (its sprite and a short hit pause join the same
// sequence), and once everything has finished the step releases the sequence and every wrapper goes back
// to its pool.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene_builder.h"
#include "model/animation/animations.h"
#include "render/sprites/sprite.h"
#include "tests/render/render_fixture.h"

using namespace Kestrava;

namespace {

constexpr float kStep = 0.0625f;

class Stage final : public engine::Component {};

class CreatureAttackTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RegisterAnimationComponents();
        engine_->builder().LoadSceneNow("duel", nlohmann::json::parse(R"({"objects": [
          {"name": "Knight", "position": [-100, -40, 0],
           "components": [{"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoCreatures", "startSprite": "knight_idle"}]},
          {"name": "Slime", "position": [100, -40, 0],
           "components": [{"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoCreatures", "startSprite": "slime_idle"}]}
        ]})"));
        stage = engine::Object::Create("Stage")->AddComponent<Stage>();
    }
    VoTech::VoSprite* Sprite(const char* name) { return engine_->FindObject(name)->GetComponent<VoTech::VoSprite>(); }

    // A sprite's current play as an animation, handed over as a creature does it.
    SpriteAnimation* Action(VoTech::VoSprite* sprite, const char* animation) {
        sprite->Play(animation);
        SpriteAnimation* wrapper = SpriteAnimation::Acquire(sprite)->AutoRelease();
        wrappers.push_back(wrapper);
        return wrapper;
    }

    engine::Routine HitPause() { co_yield engine::WaitSeconds{0.25f}; }

    engine::Routine AttackStep() {
        AnimationSequence* sequence = AnimationSequence::Acquire();
        stepSequence = sequence;
        sequence->Play(Action(Sprite("Knight"), "knight_attack"));
        co_yield sequence->Run([this](AnimationSequence& s) {
            if (!s.HasEvent(ApplyEvent)) return;
            ++applied;
            s.Monitor(Action(Sprite("Slime"), "slime_damaged"));
            EnumeratorAnimation* pause = EnumeratorAnimation::Acquire(HitPause());
            routine = pause;
            s.Monitor(pause);
            stage->StartRoutine(pause->Run(), "pause");
            pause->Release();
        });
        sequence->Release();
        finished = true;
    }

    Stage* stage = nullptr;
    std::vector<engine::Ref<SpriteAnimation>> wrappers;
    engine::Ref<EnumeratorAnimation> routine;
    engine::Ref<AnimationSequence> stepSequence;
    int applied = 0;
    bool finished = false;
};

TEST_F(CreatureAttackTest, TheKnightsAttackAppliesOnceAndTheSequenceReturnsItsWrappers) {
    Frames(1, kStep);
    const std::size_t spritePool = SpriteAnimation::pooledCount();
    const std::size_t routinePool = EnumeratorAnimation::pooledCount();
    const std::size_t sequencePool = AnimationSequence::pooledCount();

    stage->StartRoutine(AttackStep(), "attack");
    int frames = 0;
    while (!finished && frames < 100) {
        Frames(1, kStep);
        ++frames;
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(applied, 1);
    // Six frames at 10 per second, "apply" on the fourth; the slime's three frames and the pause follow it.
    EXPECT_GE(frames * kStep, 0.6f);
    EXPECT_LE(frames * kStep, 0.7f + 2 * kStep);
    ASSERT_EQ(wrappers.size(), 2u);
    for (const auto& w : wrappers) EXPECT_FALSE(w) << "a sprite wrapper is still held";
    EXPECT_FALSE(routine) << "the routine wrapper is still held";
    EXPECT_FALSE(stepSequence) << "the sequence is still held";
    // Each pool lent out what it had (two sprite wrappers, one routine wrapper, one sequence at most) and got
    // every one back.
    EXPECT_EQ(SpriteAnimation::pooledCount(), std::max<std::size_t>(spritePool, 2));
    EXPECT_EQ(EnumeratorAnimation::pooledCount(), std::max<std::size_t>(routinePool, 1));
    EXPECT_EQ(AnimationSequence::pooledCount(), std::max<std::size_t>(sequencePool, 1));

    Frames(10, kStep);
    EXPECT_EQ(applied, 1) << "the event is heard once";
}

}  // namespace
