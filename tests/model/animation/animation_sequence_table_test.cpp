// Sequences on a manual tick, as a table: each case fills a sequence, the test ticks the engine and, after
// every frame, scans the sequence's events and checks whether it has finished, as a battle step does. A case
// lists the events it expects by frame, the frame the sequence finishes in (or the frame it is released in
// before that) and what must hold afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/model/animation/animation_fixture.h"

using namespace Kestrava;
using animationtest::kTick;
using spritetest::Animation;
using spritetest::json;

namespace {

// Runs real animations through a pooled sequence and compares what is heard, and when, with a
// table row. SetUp serves the sprite bundles and makes the component that routines run on. A row's
// fill then loads the sequence through the fixture's helpers and leaves in its fields what the
// later hooks inspect. The test body ticks, scans, checks and calls onFrame in that order until
// the sequence finishes, is released or reaches the frame limit. It then releases the sequence and
// lets after examine what is left. The forward declaration lets a row's callbacks name the fixture
// that the row itself parameterises.
class SequenceTable;

struct SequenceCase {
    const char* name;
    // Runs before frame 1, so whatever it starts has its first full tick in frame 1.
    std::function<void(SequenceTable&, AnimationSequence*)> fill;
    std::vector<std::pair<int, std::string>> events;  // (frame, event) in the order the scans report them
    int finishedAt = -1;                              // the frame CheckFinished first returns true in
    int releasedAt = -1;                              // released unfinished after this frame's check
    float dt = kTick;
    // Called after the frame's scan and check, so a change made here is first noticed in the next
    // frame.
    std::function<void(SequenceTable&, int frame)> onFrame = nullptr;
    // Called once the sequence has been released, so it sees the state after clean-up.
    std::function<void(SequenceTable&)> after = nullptr;
    // Ends a case that would never finish. At kTick, 120 frames are 15 s, which leaves room for
    // the 10 s preload timeout at frame 80.
    int frameLimit = 120;
};

// GoogleTest finds this through the namespace of its argument and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// A routine that counts its steps and tells when its frame is gone.
struct Guard {
    // Points outside the routine, because the guard itself is destroyed together with the
    // routine's frame.
    bool* ended;
    ~Guard() { *ended = true; }
};
// The loop has no exit, so ended can turn true only when the suspended routine is destroyed. The
// guard exists from the first step on; a routine dropped before that step would leave ended
// untouched.
engine::Routine Endless(bool* ended, int* steps) {
    Guard guard{ended};
    while (true) {
        ++*steps;
        co_yield engine::NextFrame{};
    }
}
// Counts 1 when it starts and 2 when it resumes after the wait, so a count of 2 proves that it ran
// to its end.
engine::Routine WaitThenEnd(float seconds, int* steps) {
    ++*steps;
    co_yield engine::WaitSeconds{seconds};
    ++*steps;
}

class Host final : public engine::Component {};

class SequenceTable : public animationtest::AnimationTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The events sit on neighbouring frames of "strike", so a 0.125 s tick meets them one at a
        // time and a 0.25 s tick passes both at once.
        const json strikeEvents =
            json::array({{{"name", "swing"}, {"frame", 1}}, {{"name", ApplyEvent}, {"frame", 2}}});
        ServeAtlas("Duel", spritetest::Atlas(8, json::array({Animation("idle", 0, 2, 4, true),
                                                             Animation("strike", 2, 4, 8, false, 0, strikeEvents)})));
        ServeBundle("Duel", {"Duel"});
        // A bundle whose picture arrives like a download, when the test says (or never).
        ServeAtlas("Slow", spritetest::Atlas(2, json::array({Animation("idle", 0, 2, 5)}), {{"format", 1}}));
        ServeBundle("Slow", {"Slow"});
        ServeAtlas("Other", spritetest::Atlas(2, json::array({Animation("idle", 0, 2, 5)}), {{"format", 1}}));
        ServeBundle("Other", {"Other"});
        // Made after the base SetUp, since creating an object needs the engine that it prepares.
        host = Make<Host>("Host");
    }

public:
    using AnimationTest::CountLogged;
    using AnimationTest::Delay;
    using AnimationTest::eng;
    using AnimationTest::Logged;
    using AnimationTest::Make;
    using AnimationTest::Tick;

    // The sprite plays "strike"; the wrapper holds its cookie.
    SpriteAnimation* Strike() {
        // Call this before starting anything else in a fill: the tick below runs ahead of the
        // test's frame 1 and would use up time of animations already playing.
        sprite = MakeSprite("SpriteBundles/Duel", "idle", "Knight");
        Tick();  // the idle animation is shown
        sprite->Play("strike");
        // Kept as a plain pointer. The sprite's own reference keeps the cookie alive after the
        // wrapper has gone, so its count can still be read.
        cookie = sprite->GetCookie();
        // As a creature hands it over: the acquirer's reference goes to the per-frame auto-release.
        SpriteAnimation* wrapper = SpriteAnimation::Acquire(sprite)->AutoRelease();
        // The sequence has to take its own reference before the auto-release runs, which the
        // callers do by playing the returned wrapper at once.
        spriteWrapper = wrapper;
        return wrapper;
    }
    // A running routine wrapped as an animation: acquired, monitored, started, and the acquirer's reference
    // released, as the creature scripts do it.
    void Routine(AnimationSequence* sequence, engine::Routine routine) {
        EnumeratorAnimation* wrapper = EnumeratorAnimation::Acquire(std::move(routine));
        routineWrapper = wrapper;
        // Monitor comes before the release below, so that the sequence's reference keeps the
        // wrapper out of its pool. Monitor is used rather than Play because the host starts the
        // routine.
        sequence->Monitor(wrapper);
        host->StartRoutine(wrapper->Run(), "wrapped");
        wrapper->Release();
    }
    // The returned animation is not started; the sequence's Play does that. "ready" is heard when
    // the loads are done and also when the wait is given up.
    PreloadAnimation* Preload(std::vector<std::string> bundles) {
        auto* p = Make<PreloadAnimation>("Preload");
        p->bundles = std::move(bundles);
        p->signalEvent = "ready";
        return p;
    }

    Host* host = nullptr;
    VoTech::VoSprite* sprite = nullptr;
    VoTech::VoSpriteAnimationCookie* cookie = nullptr;
    // Pooled objects are held by engine::Ref, which reads false once they are back in their pool,
    // where a plain pointer would still look valid.
    engine::Ref<SpriteAnimation> spriteWrapper;
    engine::Ref<EnumeratorAnimation> routineWrapper;
    engine::Ref<AnimationSequence> inner;
    DelayAnimation* delay = nullptr;
    DelayAnimation* member = nullptr;
    AnimationChain* chain = nullptr;
    animationtest::CountingAnimation* counting = nullptr;
    // Shares ownership of the call log, so the log can be read after the animation that writes it
    // has been destroyed.
    std::shared_ptr<animationtest::Calls> record;
    std::size_t callsBeforeDestroy = 0;
    bool handlerSawDestroyed = false;
    bool routineEnded = false;
    int routineSteps = 0;
    int finishedHandlers = 0;
};

const SequenceCase kCases[] = {
    {"InOrder",
     [](SequenceTable& t, AnimationSequence* s) {
         DelayAnimation* first = t.Delay(0.25f, "a");
         s->Play(first);
         // Registered after Play, because a handler for an animation the sequence does not hold is
         // dropped. The first wait ends in frame 2 (2 x 0.125 s), and the handler starts "b"
         // during that frame's check, so "b" ends in frame 4.
         s->Finished(first, AnimationSequence::AnimationFinishedHandler::Bind(
                                [&t](AnimationSequence* seq, IAnimation*) { seq->Play(t.Delay(0.25f, "b")); }));
     },
     {{2, "a"}, {4, "b"}},
     4},
    {"InParallel",
     [](SequenceTable& t, AnimationSequence* s) {
         s->Play(t.Delay(0.25f, "a"));
         s->Play(t.Delay(0.5f, "b"));
         auto* signal = t.Make<SignalAnimation>("Signal");
         signal->signalEvent = "go";
         // Played last yet heard first, in frame 1, as it has no wait. The sequence finishes with
         // its longest member, 0.5 s or frame 4.
         s->Play(signal);
     },
     {{1, "go"}, {2, "a"}, {4, "b"}},
     4},
    {"WaitsStaggeredByAClock",
     [](SequenceTable& t, AnimationSequence* s) {
         auto* clock = t.Make<DelayAccumulatorAnimation>("Clock");
         clock->signalEvent = "tick";
         // With equal bounds the step is fixed, so the frames can be predicted.
         clock->minDelay = clock->maxDelay = 0.125f;
         s->Play(clock);
         // The clock replaces the 5 s given here, which alone would last 40 frames. The waits
         // become 0.125, 0.25 and 0.375 s and end in frames 1, 2 and 3. In frame 1 "d" precedes
         // "tick" because events are collected from the last animation to the first.
         for (int i = 0; i < 3; ++i) s->Play(t.Delay(5, "d", clock));
     },
     {{1, "d"}, {1, "tick"}, {2, "d"}, {3, "d"}},
     3},
    {"WaitsStaggeredWithoutAnInitialDelay",
     [](SequenceTable& t, AnimationSequence* s) {
         auto* clock = t.Make<DelayAccumulatorAnimation>("Clock");
         clock->minDelay = clock->maxDelay = 0.125f;
         // The first wait now gets no delay and the others 0.125 and 0.25 s, so two end in frame 1
         // and one in frame 2. The clock is not played, so it adds no event.
         clock->noInitialDelay = true;
         for (int i = 0; i < 3; ++i) s->Play(t.Delay(5, "d", clock));
     },
     {{1, "d"}, {1, "d"}, {2, "d"}},
     2},
    {"AWaitOnARoutine",
     [](SequenceTable& t, AnimationSequence* s) { t.Routine(s, WaitThenEnd(0.5f, &t.routineSteps)); },
     {},
     4,
     -1,
     kTick,
     nullptr,
     [](SequenceTable& t) {
         EXPECT_EQ(t.routineSteps, 2);
         EXPECT_FALSE(t.routineWrapper) << "the wrapper went back to its pool";
     }},
    {"ReleasedMidWay",
     [](SequenceTable& t, AnimationSequence* s) {
         s->Play(t.Strike());
         // Endless by design, so that only the release can end it.
         t.Routine(s, Endless(&t.routineEnded, &t.routineSteps));
         t.delay = t.Delay(2);
         s->Play(t.delay);
         t.chain = t.Make<AnimationChain>("Chain");
         // Held by the chain and not played on the sequence directly, which shows that the release
         // reaches through the chain.
         t.member = t.Delay(2);
         t.chain->startAnimations.push_back(t.member);
         s->Play(t.chain);
         t.inner = t.chain->innerSequence();
         // Registered last: on a sequence that is still empty the handler would be called at once.
         s->Finished(AnimationSequence::FinishedHandler::Bind([&t](AnimationSequence*) { ++t.finishedHandlers; }));
     },
     {{2, "swing"}},
     -1,
     2,
     kTick,
     nullptr,
     [](SequenceTable& t) {
         EXPECT_EQ(t.finishedHandlers, 1);
         EXPECT_FALSE(t.spriteWrapper) << "the sprite wrapper went back to its pool";
         EXPECT_EQ(t.cookie->refCount(), 1) << "only the sprite's own reference is left on the cookie";
         EXPECT_FALSE(t.routineWrapper) << "the routine wrapper went back to its pool";
         EXPECT_TRUE(t.routineEnded) << "the wrapped routine was dropped";
         // The delay's object still exists, so its pointer can be used to ask whether the routine
         // is running.
         EXPECT_FALSE(t.eng().routines().IsRunning(t.delay, DelayAnimation::RoutineName));
         EXPECT_FALSE(t.eng().routines().IsRunning(t.member, DelayAnimation::RoutineName)) << "the chain's member";
         EXPECT_FALSE(t.eng().routines().IsRunning(t.chain, AnimationChain::RoutineName));
         EXPECT_FALSE(t.inner) << "the chain's inner sequence went back to its pool";
         const int steps = t.routineSteps;
         t.Tick(3);
         EXPECT_EQ(t.routineSteps, steps) << "nothing of the step runs on";
         // Asked after the ticks because a dropped wrapper's run ends at its next step, not at the
         // release itself.
         EXPECT_FALSE(t.eng().routines().IsRunning(t.host, "wrapped"));
     }},
    {"ADestroyedMember",
     [](SequenceTable& t, AnimationSequence* s) {
         t.counting = t.Make<animationtest::CountingAnimation>("Doomed");
         // Copied now, since the animation's own member cannot be read once it is destroyed.
         t.record = t.counting->calls;
         s->Play(t.counting);
         s->Finished(t.counting,
                     AnimationSequence::AnimationFinishedHandler::Bind(
                         [&t](AnimationSequence*, IAnimation* a) { t.handlerSawDestroyed = a == nullptr; }));
         // Ends in frame 1 and leaves the counting animation, which never finishes by itself, as
         // the one thing that holds the sequence open.
         s->Play(t.Delay(0.125f, "d"));
     },
     {{1, "d"}},
     3,
     -1,
     kTick,
     [](SequenceTable& t, int frame) {
         // Frame 2's check has already passed when this runs, so the loss is found in frame 3,
         // where the sequence finishes.
         if (frame != 2) return;
         // Taken just before the destroy, so that one later call of any kind would make the sizes
         // differ.
         t.callsBeforeDestroy = t.record->log.size();
         engine::Destroy(t.counting->object());
     },
     [](SequenceTable& t) {
         EXPECT_EQ(t.record->log.size(), t.callsBeforeDestroy) << "never called once destroyed";
         EXPECT_EQ(t.record->Count("release"), 0);
         EXPECT_TRUE(t.handlerSawDestroyed) << "its finish handler still ran, told it is gone";
     }},
    {"TwoEventsInOneFrame",
     [](SequenceTable& t, AnimationSequence* s) { s->Play(t.Strike()); },
     {{2, "swing"}, {2, ApplyEvent}},
     3,
     -1,
     0.25f},
    {"APreloadThatNeverCompletes",
     [](SequenceTable& t, AnimationSequence* s) { s->Play(t.Preload({"SpriteBundles/Slow"})); },
     {{80, "ready"}},
     80,
     -1,
     kTick,
     nullptr,
     [](SequenceTable& t) { EXPECT_EQ(t.CountLogged("gave up waiting for SpriteBundles/Slow after 10 s"), 1); }},
    {"APreloadWaitsOnlyForItsOwnLoads",
     [](SequenceTable& t, AnimationSequence* s) {
         // Leaves an unrelated load pending. If the preload waited for it too, "ready" would not
         // come in frame 1.
         ASSERT_FALSE(VoTech::VoSpriteBundle::Load("Other")->Preload());  // someone else's, never done
         s->Play(t.Preload({"SpriteBundles/Duel"}));
     },
     {{1, "ready"}},
     1,
     -1,
     kTick,
     nullptr,
     [](SequenceTable& t) { EXPECT_FALSE(t.Logged("gave up")); }},
};

TEST_P(SequenceTable, PlaysOnAManualTick) {
    const SequenceCase& c = GetParam();
    AnimationSequence* sequence = AnimationSequence::Acquire();
    // Watches the sequence without keeping it, so it can tell when the sequence has returned to
    // its pool.
    const engine::Ref<AnimationSequence> handle(sequence);
    c.fill(*this, sequence);

    std::vector<std::pair<int, std::string>> heard;
    int finishedAt = -1, releasedAt = -1;
    for (int frame = 1; frame <= c.frameLimit; ++frame) {
        Tick(1, c.dt);
        // The scan has to come before the check. The check drops finished animations, and an event
        // raised in an animation's last frame would go with them.
        if (sequence->ScanEvents())
            for (const std::string& e : *sequence->currentEvents()) heard.emplace_back(frame, e);
        if (sequence->CheckFinished()) {
            finishedAt = frame;
            break;
        }
        // Tested after the finish, so a sequence that completes in its release frame is recorded
        // as finished.
        if (frame == c.releasedAt) {
            releasedAt = frame;
            break;
        }
        if (c.onFrame) c.onFrame(*this, frame);
    }
    // Compares frames, names and order together, so an extra, missing or late event fails the
    // case.
    EXPECT_EQ(heard, c.events);
    EXPECT_EQ(finishedAt, c.finishedAt);
    EXPECT_EQ(releasedAt, c.releasedAt);
    // Also done for a finished sequence, since finishing does not give back the reference from
    // Acquire.
    sequence->Release();
    EXPECT_FALSE(handle) << "the sequence went back to its pool";
    if (c.after) c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SequenceCase>& param) {
                             // GoogleTest builds the test name from this, so case names must be
                             // unique and contain only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

}  // namespace
