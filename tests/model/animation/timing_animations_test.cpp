// The timing and control kinds on their own: delays (random spread, restart, stop, a wait of nothing), the
// shared clock's steps, a self-removing animation and sound preloads.
#include <gtest/gtest.h>

#include "framework/sound/vo_sound_manager.h"
#include "tests/model/animation/animation_fixture.h"

using namespace Kestrava;
using animationtest::kTick;

namespace {

// These tests need no board: each plays one animation and counts frames until it reports its end.
// Several pass their own frame time to Until, so that rounding to whole frames shows or a random
// wait can be measured finely.
class TimingAnimationsTest : public animationtest::AnimationTest {
protected:
    // Ticks until the animation reports finished: the number of ticks, or -1 after `limit`.
    int Until(IAnimation* a, int limit = 100, float dt = kTick) {
        for (int n = 0; n <= limit; ++n) {
            if (a->isFinished()) return n;
            Frames(1, dt);
        }
        return -1;
    }
};

TEST_F(TimingAnimationsTest, ADelayWaitsItsTimeRoundedUpToWholeFramesAndEndsWithItsEvent) {
    DelayAnimation* d = Delay(1, "apply");
    d->Play();
    EXPECT_FALSE(d->isFinished());
    EXPECT_EQ(d->currentEvent(), nullptr);
    // Three frames make only 0.9 s, so the wait ends with the fourth, at 1.2 s.
    EXPECT_EQ(Until(d, 100, 0.3f), 4) << "1 s at 0.3 s a frame";
    ASSERT_NE(d->currentEvent(), nullptr);
    EXPECT_EQ(*d->currentEvent(), "apply");
    Frames(2);
    EXPECT_NE(d->currentEvent(), nullptr) << "the event stays until the next Play";
}

TEST_F(TimingAnimationsTest, ARandomSpreadKeepsTheWaitWithinHalfTheDeltaEitherWay) {
    for (int i = 0; i < 20; ++i) {
        DelayAnimation* d = Delay(1);
        d->randomDelta = 0.4f;
        d->Play();
        const int ticks = Until(d, 100, 1.0f / 64);
        // A delta of 0.4 spreads the wait from 0.8 to 1.2 s. At 64 frames a second that is 51.2 to
        // 76.8 frames, hence these bounds; the wait is drawn twenty times to try the range.
        EXPECT_GE(ticks, 51) << "at least 0.8 s";
        EXPECT_LE(ticks, 77) << "at most 1.2 s";
    }
}

TEST_F(TimingAnimationsTest, PlayingARunningDelayStartsItsWaitAgainAndStoppingEndsItWithoutItsEvent) {
    DelayAnimation* d = Delay(0.5f, "apply");
    d->Play();
    Frames(3, kTick);
    d->Play();
    // Three frames had already passed, so a wait that carried on would end after one more.
    EXPECT_EQ(Until(d), 4) << "the whole 0.5 s again";

    d->Play();
    Frames(1, kTick);
    d->Stop();
    EXPECT_TRUE(d->isFinished());
    EXPECT_EQ(d->currentEvent(), nullptr);
    // Besides the reported state, the routine behind the delay must be gone, or it could still
    // raise the event later.
    EXPECT_FALSE(eng().routines().IsRunning(d, DelayAnimation::RoutineName));
    d->Play();
    d->ReleaseAnimationSequence(nullptr);
    EXPECT_TRUE(d->isFinished()) << "a release stops it";
}

TEST_F(TimingAnimationsTest, AWaitOfNothingEndsInsidePlayWithItsEvent) {
    // With no time to wait, the end and the event must be there when Play returns, before any
    // frame has run. A negative delay counts as none.
    DelayAnimation* d = Delay(0, "apply");
    d->Play();
    EXPECT_TRUE(d->isFinished());
    ASSERT_NE(d->currentEvent(), nullptr);
    EXPECT_EQ(*d->currentEvent(), "apply");
    DelayAnimation* quiet = Delay(-1);
    quiet->Play();
    EXPECT_TRUE(quiet->isFinished());
    EXPECT_EQ(quiet->currentEvent(), nullptr) << "an empty finish event raises nothing";
}

TEST_F(TimingAnimationsTest, TheClockAddsOneDrawnStepPerDelayAndStartsAgainWhenPlayed) {
    auto* clock = Make<DelayAccumulatorAnimation>("Clock");
    clock->minDelay = 0.1f;
    clock->maxDelay = 0.3f;
    EXPECT_TRUE(clock->isFinished());
    EXPECT_EQ(clock->currentEvent(), nullptr);
    float previous = 0;
    for (int i = 0; i < 10; ++i) {
        const float wait = clock->GetDelay();
        // GetDelay returns the running total, so each step is the difference from the call before.
        // The small tolerance covers float rounding in that subtraction.
        EXPECT_GE(wait - previous, 0.1f - 1e-6f);
        EXPECT_LE(wait - previous, 0.3f + 1e-6f);
        previous = wait;
    }
    clock->Play();
    EXPECT_EQ(clock->accumulatedDelay(), 0);
    clock->noInitialDelay = true;
    // With this flag the first delay after Play is 0, so the first user of the clock starts at
    // once.
    EXPECT_EQ(clock->GetDelay(), 0);
}

TEST_F(TimingAnimationsTest, ADestroyObjectAnimationRemovesItsObjectAtTheEndOfTheFrame) {
    auto* d = Make<DestroyObjectAnimation>("Remove");
    const engine::Ref<DestroyObjectAnimation> handle(d);
    d->Play();
    EXPECT_TRUE(handle);
    // The object is removed only at the end of the frame, so the animation can still be asked for
    // its state after Play.
    EXPECT_TRUE(d->isFinished());
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(TimingAnimationsTest, APreloadWaitsForTheSoundsItAskedFor) {
    engine::Resources::Override("Sounds/sounds", "hit = Battle/hit\n");
    auto* p = Make<PreloadAnimation>("Preload");
    // Only "hit" has an entry in the table above. The name without one must not keep the preload
    // waiting.
    p->sounds = {"hit", "unknown"};
    p->signalEvent = "ready";
    EXPECT_TRUE(p->isFinished()) << "nothing asked for before Play";
    p->Play();
    VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    EXPECT_TRUE(sound->IsLoading("hit"));
    EXPECT_FALSE(p->isFinished());
    EXPECT_EQ(p->currentEvent(), nullptr);
    const int ticks = Until(p, 20);
    // Until gives -1 when its limit is reached, so this lower bound also catches a preload that
    // never ends.
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 20);
    EXPECT_FALSE(sound->IsLoading("hit"));
    ASSERT_NE(p->currentEvent(), nullptr);
    EXPECT_EQ(*p->currentEvent(), "ready");
    EXPECT_FALSE(Logged("gave up"));
}

}  // namespace
