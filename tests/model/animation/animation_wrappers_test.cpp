// The pooled wrappers: a sprite's play and a routine as animations, their references, and handles that
// outlive a wrapper's return to its pool.
#include <gtest/gtest.h>

#include "tests/model/animation/animation_fixture.h"

using namespace Kestrava;
using spritetest::Animation;
using spritetest::json;

namespace {

// Checks how pooled wrappers let a sprite's play or a routine pass as an animation, and what keeps
// them alive. Acquire gives the caller one reference, a sequence adds its own, and the wrapper
// returns to its pool when the last is released. A routine wrapper is stepped by MoveNext, either
// directly or through Run on a component. That scheduled run holds no reference, so a wrapper can
// be back in the pool while its run is still due. The tests watch such returns through an
// engine::Ref, which then reads false.
class Host final : public engine::Component {};

class AnimationWrappersTest : public animationtest::AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ServeAtlas("Duel",
                   spritetest::Atlas(6, json::array({Animation("idle", 0, 2, 4, true), Animation("strike", 2, 2, 8)})));
        ServeBundle("Duel", {"Duel"});
        host = Make<Host>("Host");
    }
    Host* host = nullptr;
};

// Yields once per counted step, so a length of 3 needs a fourth resume to reach the end, and a
// length of 0 ends in its first step without counting.
engine::Routine Counting(int* steps, int length) {
    for (int i = 0; i < length; ++i) {
        ++*steps;
        co_yield engine::NextFrame{};
    }
}

TEST_F(AnimationWrappersTest, ASpriteWithoutAPlayGivesNoWrapper) {
    EXPECT_EQ(SpriteAnimation::Acquire(nullptr), nullptr);
    // This sprite is made without an animation name, so it has no play that a wrapper could
    // follow.
    VoTech::VoSprite* idle = MakeSprite("SpriteBundles/Duel");
    EXPECT_EQ(SpriteAnimation::Acquire(idle), nullptr);
}

TEST_F(AnimationWrappersTest, ASpriteWrapperFollowsItsCookieCallsFinishedOnceAndLetsTheCookieGo) {
    VoTech::VoSprite* sprite = MakeSprite("SpriteBundles/Duel", "idle");
    Tick();
    sprite->Play("strike");
    SpriteAnimation* wrapper = SpriteAnimation::Acquire(sprite);
    ASSERT_NE(wrapper, nullptr);
    VoTech::VoSpriteAnimationCookie* cookie = wrapper->cookie();
    EXPECT_EQ(cookie->refCount(), 2) << "the play's and the wrapper's";
    int finished = 0;
    wrapper->SetFinished([&] { ++finished; });
    EXPECT_FALSE(wrapper->isFinished());
    // Ample for two frames at 8 a second, which take 0.25 s or two ticks.
    Tick(4);
    EXPECT_TRUE(wrapper->isFinished());
    // Asked again on purpose: the finish callback must not run a second time.
    EXPECT_TRUE(wrapper->isFinished());
    EXPECT_EQ(finished, 1);
    const engine::Ref<SpriteAnimation> handle(wrapper);
    wrapper->Release();
    EXPECT_FALSE(handle);
    // The play's own reference remains, which is also why the plain cookie pointer can still be
    // used here.
    EXPECT_EQ(cookie->refCount(), 1);
}

TEST_F(AnimationWrappersTest, ARoutineWrapperIsFinishedWhenItsRoutineEndsOrIsStopped) {
    int steps = 0;
    // An empty routine has nothing to step, so no wrapper is handed out.
    EXPECT_EQ(EnumeratorAnimation::Acquire(engine::Routine()), nullptr);

    EnumeratorAnimation* three = EnumeratorAnimation::Acquire(Counting(&steps, 3));
    EXPECT_FALSE(three->isFinished());
    EXPECT_EQ(three->currentEvent(), nullptr);
    EXPECT_TRUE(three->MoveNext());
    EXPECT_TRUE(std::holds_alternative<engine::NextFrame>(three->current()));
    EXPECT_TRUE(three->MoveNext());
    EXPECT_TRUE(three->MoveNext());
    // This call resumes the routine after its last yield, where the loop ends. The next call finds
    // it finished and steps nothing, so the count stays at 3.
    EXPECT_FALSE(three->MoveNext());
    EXPECT_TRUE(three->isFinished());
    EXPECT_FALSE(three->MoveNext());
    EXPECT_EQ(steps, 3);
    three->Release();

    // Started on a component, a run that ends in its first step is finished before anyone checks.
    EnumeratorAnimation* none = EnumeratorAnimation::Acquire(Counting(&steps, 0));
    host->StartRoutine(none->Run());
    EXPECT_TRUE(none->isFinished());
    none->Release();

    // Stopping it while it runs drops the routine; its run ends at its next step.
    steps = 0;
    EnumeratorAnimation* endless = EnumeratorAnimation::Acquire(Counting(&steps, 1000));
    engine::WaitHandle run = host->StartRoutine(endless->Run());
    Tick(2);
    // StartRoutine takes the first step itself and the two ticks take one each.
    EXPECT_EQ(steps, 3);
    endless->Stop();
    EXPECT_TRUE(endless->isFinished());
    // The wrapper is finished as soon as it is stopped, but the scheduled run ends only when this
    // tick steps it.
    Tick();
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(steps, 3);
    endless->Release();
}

TEST_F(AnimationWrappersTest, AWrapperBackInItsPoolIsNeverSteppedThroughAnOldRun) {
    int oldSteps = 0, newSteps = 0;
    EnumeratorAnimation* wrapper = EnumeratorAnimation::Acquire(Counting(&oldSteps, 1000));
    engine::WaitHandle oldRun = host->StartRoutine(wrapper->Run());
    EXPECT_EQ(oldSteps, 1);
    wrapper->Release();  // back in the pool while its run is still scheduled
    EnumeratorAnimation* reused = EnumeratorAnimation::Acquire(Counting(&newSteps, 1000));
    // The test depends on this reuse: with a different object, the old run could not reach the new
    // routine anyway.
    ASSERT_EQ(reused, wrapper) << "the pool hands out the same object";
    Tick();
    EXPECT_TRUE(oldRun.finished());
    EXPECT_EQ(newSteps, 0) << "the old run did not step the new routine";
    EXPECT_EQ(oldSteps, 1);
    EXPECT_FALSE(reused->isFinished());
    // The new routine can still be stepped, so the old run's end did not disturb it.
    EXPECT_TRUE(reused->MoveNext());
    EXPECT_EQ(newSteps, 1);
    reused->Release();
}

TEST_F(AnimationWrappersTest, ARoutineThatLetsGoOfItsOwnWrapperEndsSafely) {
    EnumeratorAnimation* wrapper = nullptr;
    bool after = false;
    // Takes the address of the variable because the wrapper does not exist yet when the routine is
    // created. The body first runs on a step, after Acquire has filled the variable. State is
    // passed as parameters, which live in the routine's frame.
    auto body = [](EnumeratorAnimation** self, bool* reached) -> engine::Routine {
        (*self)->Release();  // the last reference: the wrapper goes back to its pool mid-step
        co_yield engine::NextFrame{};
        *reached = true;
    };
    wrapper = EnumeratorAnimation::Acquire(body(&wrapper, &after));
    const engine::Ref<EnumeratorAnimation> handle(wrapper);
    // The first step happens inside this call, so the wrapper is already back in its pool when it
    // returns.
    engine::WaitHandle run = host->StartRoutine(wrapper->Run());
    EXPECT_FALSE(handle);
    Tick();
    EXPECT_TRUE(run.finished());
    // The routine was dropped at its yield and is not resumed after it.
    EXPECT_FALSE(after);
}

TEST_F(AnimationWrappersTest, ASequenceHoldsOneReferenceOnEachWrapperAndLetsItGoWhenDone) {
    int steps = 0;
    AnimationSequence* sequence = AnimationSequence::Acquire();
    EnumeratorAnimation* wrapper = EnumeratorAnimation::Acquire(Counting(&steps, 2));
    const engine::Ref<EnumeratorAnimation> handle(wrapper);
    sequence->Monitor(wrapper);
    EXPECT_EQ(wrapper->refCount(), 2);
    host->StartRoutine(wrapper->Run());
    // Leaves the sequence's reference as the last one, so the wrapper lives until a check drops
    // it.
    wrapper->Release();
    EXPECT_FALSE(sequence->CheckFinished());
    // Starting took step one. The first tick takes step two, and the second lets the routine run
    // to its end.
    Tick(2);
    EXPECT_TRUE(sequence->CheckFinished());
    EXPECT_FALSE(handle);
    sequence->Release();
}

}  // namespace
