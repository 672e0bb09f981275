// Sequence rules the table does not show frame by frame: the calling order an animation sees, empty
// sequences, null input, the same animation twice, finish handlers that add animations, handlers for
// animations the sequence does not hold, clean-up on an early release, and the pool.
#include <gtest/gtest.h>

#include "tests/model/animation/animation_fixture.h"

using namespace Kestrava;
using animationtest::ManualAnimation;

namespace {

// A sequence released when the test's scope ends, before the plain animations declared ahead of it.
class Held {
public:
    // Takes over the single reference that Acquire gives.
    Held() : s_(AnimationSequence::Acquire()) {}
    // Locals are destroyed in reverse order, so animations declared before the holder are still
    // alive when this release calls Stop and ReleaseAnimationSequence on them.
    ~Held() { s_->Release(); }
    AnimationSequence* operator->() const { return s_; }
    AnimationSequence* get() const { return s_; }

private:
    AnimationSequence* s_;
};

using AnimationSequenceTest = animationtest::AnimationTest;

// The log is compared whole, so an extra or misplaced call fails too. An animation that finished
// by itself is released but not stopped, and a second check must not release it again.
TEST_F(AnimationSequenceTest, PlayGivesOwnerTargetSequenceAndPlayInThisOrderAndTheReleaseComesOnceFinished) {
    ManualAnimation a;
    Held s;
    s->Play(&a);
    EXPECT_EQ(a.calls.log, (std::vector<std::string>{"owner", "target", "sequence", "play"}));
    EXPECT_FALSE(s->CheckFinished());
    a.finished = true;
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_EQ(a.calls.Count("release"), 1);
    EXPECT_EQ(a.calls.Count("stop"), 0);
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_EQ(a.calls.Count("release"), 1);
}

TEST_F(AnimationSequenceTest, AnEmptySequenceHasNoEventsAndIsFinishedAtOnce) {
    Held s;
    int finished = 0;
    // Null is ignored by both calls and takes no place in the sequence, as the count of 0 shows.
    s->Play(nullptr);
    s->Monitor(nullptr);
    EXPECT_EQ(s->animationCount(), 0u);
    EXPECT_FALSE(s->ScanEvents());
    // Null here, where no scan has found anything. After a successful scan, a later scan without
    // events leaves an empty list instead.
    EXPECT_EQ(s->currentEvents(), nullptr);
    // With nothing to wait for, the handler runs inside this call, and the check that follows must
    // not run it again.
    s->Finished(AnimationSequence::FinishedHandler::Bind([&](AnimationSequence*) { ++finished; }));
    EXPECT_EQ(finished, 1) << "called at once";
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_EQ(finished, 1);
}

TEST_F(AnimationSequenceTest, TheFinishedHandlersRunOnceWhenTheLastAnimationIsDropped) {
    ManualAnimation a;
    Held s;
    s->Monitor(&a);
    EXPECT_EQ(a.calls.Count("play"), 0) << "Monitor does not start";
    int finished = 0;
    // The animation is held and unfinished, so the handler is kept until the check that drops it.
    s->Finished(AnimationSequence::FinishedHandler::Bind([&](AnimationSequence*) { ++finished; }));
    EXPECT_FALSE(s->CheckFinished());
    EXPECT_EQ(finished, 0);
    a.finished = true;
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_EQ(finished, 1);
}

TEST_F(AnimationSequenceTest, AnEventRaisedAsTheAnimationFinishesIsStillHeardOnce) {
    ManualAnimation a;
    a.events = {"apply"};
    a.finished = true;
    Held s;
    s->Play(&a);
    // The animation counts as finished already, but it stays in the sequence until a check drops
    // it, so the scan still reaches it.
    ASSERT_TRUE(s->ScanEvents());
    EXPECT_EQ(*s->currentEvents(), std::vector<std::string>{"apply"});
    EXPECT_TRUE(s->CheckFinished());
    // Although a.events is still filled, the animation was dropped by the check and is no longer
    // asked.
    EXPECT_FALSE(s->ScanEvents());
    EXPECT_TRUE(s->currentEvents()->empty());
}

TEST_F(AnimationSequenceTest, EventsAreCollectedFromTheLastAnimationToTheFirstAndEmptyNamesCount) {
    ManualAnimation a, b, c;
    a.events = {"first"};
    b.events = {""};
    c.events = {"first", "apply"};
    Held s;
    s->Play(&a);
    s->Play(&b);
    s->Play(&c);
    ASSERT_TRUE(s->ScanEvents());
    // c gives "first" and "apply", b gives an empty name and a gives "first". Repeated names are
    // kept, and each animation's own events stay in their order.
    EXPECT_EQ(*s->currentEvents(), (std::vector<std::string>{"first", "apply", "", "first"}));
    EXPECT_TRUE(s->HasEvent("apply"));
    EXPECT_FALSE(s->HasEvent("missing"));
}

// Each Monitor adds an entry and each entry gets its own release. The handler belongs to the
// animation, so it is used up when the first entry is dropped.
TEST_F(AnimationSequenceTest, TheSameAnimationMonitoredTwiceIsReleasedTwiceAndItsHandlersRunAtTheFirst) {
    ManualAnimation a;
    Held s;
    s->Monitor(&a);
    s->Monitor(&a);
    int handled = 0;
    s->Finished(&a, AnimationSequence::AnimationFinishedHandler::Bind([&](AnimationSequence*, IAnimation* x) {
        EXPECT_EQ(x, &a);
        ++handled;
    }));
    a.finished = true;
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_EQ(a.calls.Count("release"), 2);
    EXPECT_EQ(handled, 1);
}

// The handler changes the sequence while the check is going through it. The check has to examine
// what was added, or it would report a finish while b is still running.
TEST_F(AnimationSequenceTest, AHandlerThatPlaysAnotherAnimationIsWaitedForInTheSameCheck) {
    ManualAnimation a, b, c;
    Held s;
    s->Play(&a);
    s->Finished(&a, AnimationSequence::AnimationFinishedHandler::Bind([&](AnimationSequence* seq, IAnimation*) {
        seq->Play(&b);
        seq->Play(&c);
    }));
    a.finished = true;
    // Finished before it is even played, so its release within the same check shows that the check
    // looked at it.
    c.finished = true;
    EXPECT_FALSE(s->CheckFinished()) << "b is not finished yet";
    EXPECT_EQ(c.calls.Count("release"), 1) << "c was examined in the same call";
    EXPECT_EQ(b.calls.Count("release"), 0);
    b.finished = true;
    EXPECT_TRUE(s->CheckFinished());
}

// Here the sequence grows during a scan instead of a check, and the scan has to reach the
// newcomer.
TEST_F(AnimationSequenceTest, AnEventGetterThatStartsAnAnimationHasItAskedInTheSameScan) {
    ManualAnimation b;
    b.events = {"late"};
    class Spawner final : public IAnimation {
    public:
        explicit Spawner(IAnimation* next) : next_(next) {}
        bool isFinished() override { return false; }
        const std::string* currentEvent() override {
            // The exchange clears next_ so that b is played once; otherwise each further scan
            // would add it again.
            if (next_) sequence->Play(std::exchange(next_, nullptr));
            return nullptr;
        }
        void SetAnimationSequence(AnimationSequence*) override {}
        void SetOwner(engine::Ref<CreatureStack>) override {}
        void SetTarget(engine::Ref<FieldTile>) override {}
        void ReleaseAnimationSequence(AnimationSequence*) override {}
        void Play() override {}
        void Stop() override {}

        AnimationSequence* sequence = nullptr;

    private:
        IAnimation* next_;
    };
    Spawner spawner(&b);  // declared before the sequence, which stops it as it is released
    Held s;
    // Set after construction because the spawner has to be declared before the sequence it plays
    // on.
    spawner.sequence = s.get();
    s->Play(&spawner);
    ASSERT_TRUE(s->ScanEvents());
    EXPECT_EQ(*s->currentEvents(), std::vector<std::string>{"late"});
}

TEST_F(AnimationSequenceTest, HandlersForAnimationsTheSequenceDoesNotHoldAreDropped) {
    ManualAnimation a, stranger;
    Held s;
    s->Play(&a);
    int handled = 0;
    // One handler is shared by the registrations below, so a single count covers an unknown
    // animation and a null one.
    auto count = AnimationSequence::AnimationFinishedHandler::Bind([&](AnimationSequence*, IAnimation*) { ++handled; });
    s->Finished(&stranger, count);
    s->Finished(nullptr, count);
    // A null handler for an animation that is held, and then an empty handler for the whole
    // sequence, are accepted and leave nothing to call.
    s->Finished(&a, nullptr);
    s->Finished(AnimationSequence::FinishedHandler());
    // The stranger finishes as well, so a handler wrongly kept for it would have had its chance to
    // run.
    stranger.finished = a.finished = true;
    EXPECT_TRUE(s->CheckFinished());
    EXPECT_EQ(handled, 0);
}

TEST_F(AnimationSequenceTest, ASequenceReleasedEarlyTellsItsListenersOnceAndStopsAndReleasesWhatItHolds) {
    ManualAnimation active, pending, done;
    // Held by hand rather than through Held, because the test looks at the animations after the
    // release.
    AnimationSequence* s = AnimationSequence::Acquire();
    const engine::Ref<AnimationSequence> handle(s);
    s->Play(&active);
    s->Play(&done);
    done.finished = true;
    // Drops done, which is released here, while active keeps the sequence unfinished.
    EXPECT_FALSE(s->CheckFinished());
    s->Monitor(&pending);
    int finished = 0;
    s->Finished(AnimationSequence::FinishedHandler::Bind([&](AnimationSequence*) { ++finished; }));
    s->Release();
    EXPECT_FALSE(handle);
    EXPECT_EQ(finished, 1);
    // pending was monitored but not played, and it is stopped just like the one that was.
    for (ManualAnimation* a : {&active, &pending}) {
        EXPECT_EQ(a->calls.Count("stop"), 1);
        EXPECT_EQ(a->calls.Count("release"), 1);
    }
    EXPECT_EQ(done.calls.Count("release"), 1) << "released once, when it was found finished";
    EXPECT_EQ(done.calls.Count("stop"), 0);
}

TEST_F(AnimationSequenceTest, AReusedSequenceStartsEmptyAndThePoolKeepsAtMostFive) {
    std::vector<AnimationSequence*> many;
    // Seven are out at the same time, two more than the pool keeps, so the pool has to turn some
    // away when they return.
    for (int i = 0; i < 7; ++i) many.push_back(AnimationSequence::Acquire());
    ManualAnimation a;
    a.events = {"x"};
    many[0]->Play(&a);
    // Leaves an animation and a scanned event behind, so the checks on the reused sequence would
    // notice leftovers.
    EXPECT_TRUE(many[0]->ScanEvents());
    for (AnimationSequence* s : many) s->Release();
    EXPECT_EQ(AnimationSequence::pooledCount(), 5u);
    Held again;
    EXPECT_EQ(again->refCount(), 1);
    EXPECT_EQ(again->animationCount(), 0u);
    EXPECT_FALSE(again->ScanEvents());
    EXPECT_TRUE(again->CheckFinished());
    // Relies on the pool having handed out a different object for again, so that many[0] is still
    // inside it.
    EXPECT_THROW(many[0]->Release(), VoTech::InvalidOperationError) << "one still in the pool has no reference";
}

}  // namespace

namespace {

class Poller final : public engine::Component {};

// The routine does the scan and the check by itself each frame. It only polls: the reference from
// Acquire stays with the test, which has to release the sequence.
TEST_F(AnimationSequenceTest, ThePollingRoutineHandsOverEachFramesEventsAndEndsWithTheSequence) {
    ManualAnimation a;
    auto* host = Make<Poller>("Step");
    AnimationSequence* s = AnimationSequence::Acquire();
    s->Play(&a);
    std::vector<std::string> heard;
    engine::WaitHandle run = host->StartRoutine(s->Run([&](AnimationSequence& seq) {
        // Reads the list without a null check, which relies on Run making this call only when a
        // scan has found events.
        heard.insert(heard.end(), seq.currentEvents()->begin(), seq.currentEvents()->end());
    }));
    Tick();
    a.events = {"apply"};
    Tick();
    // Cleared before the next tick, since the animation would otherwise raise the same event again
    // and it would be heard twice.
    a.events.clear();
    Tick();
    EXPECT_EQ(heard, std::vector<std::string>{"apply"});
    EXPECT_FALSE(run.finished());
    a.finished = true;
    Tick();
    EXPECT_TRUE(run.finished());

    // One polling a sequence that is released meanwhile ends at its next step.
    ManualAnimation b;
    AnimationSequence* t = AnimationSequence::Acquire();
    t->Play(&b);
    engine::WaitHandle abandoned = host->StartRoutine(t->Run());
    Tick();
    t->Release();
    // The release does not end the polling at once; the run needs one more step to notice that its
    // sequence is gone.
    Tick();
    EXPECT_TRUE(abandoned.finished());
    EXPECT_EQ(b.calls.Count("stop"), 1);
    s->Release();
}

}  // namespace
