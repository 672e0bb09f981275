// Routine semantics: when a routine runs, what its yields do, and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "tests/engine/core/engine_fixture.h"

using engine::Routine;
using engine::WaitHandle;

namespace {

using Trace = std::vector<std::string>;

// Pins down when a routine runs, what its yields wait for and how it ends. This component owns the
// routines of most tests; it registers two by name in Awake, and others are handed to StartRoutine
// directly. A routine takes its first step inside StartRoutine and goes on as the engine steps
// frames, while the later tests step routines by hand without frames. Progress is written to a
// trace the test owns, which must outlive any routine that still refers to it.
class Host : public engine::Component {
public:
    void Awake() override {
        RegisterRoutine("Count", [this]() -> Routine { return Count(); });
        // The argument arrives as std::any and must hold a std::string exactly, or the cast
        // throws.
        RegisterRoutine("Say", [this](const std::any& arg) -> Routine { return Say(std::any_cast<std::string>(arg)); });
    }
    // Never ends by itself. It sets 0 in its first step and one more in each later step, so
    // counted tells how many frames it has run since the start.
    Routine Count() {
        for (int i = 0;; ++i) {
            counted = i;
            co_yield nullptr;
        }
    }
    // The word is taken by value and so lives in the coroutine's frame; a reference would dangle
    // after the first yield, when the caller's temporary is gone.
    Routine Say(std::string word) {
        said.push_back(word);
        co_yield nullptr;
        said.push_back(word + " again");
    }
    int counted = -1;
    Trace said;
};

// Runs a destructor when the routine's frame goes away.
struct Guard {
    // Not owned: the trace must still exist when the routine's frame is destroyed, because the
    // destructor writes to it.
    Trace* trace;
    std::string text;
    ~Guard() { trace->push_back(text); }
};

// With n of 0 the loop is skipped and the routine ends in its first step without yielding. The
// name is copied into the frame, while the trace is held by reference.
Routine CountFrames(Trace& t, std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        t.push_back(name + std::to_string(i));
        co_yield nullptr;
    }
    t.push_back(name + " end");
}

Routine Nested(Trace& t) {
    t.push_back("outer start");
    // Yielding a routine runs it as a child: its first step follows at once, and the parent
    // resumes in the same step in which the child ends.
    co_yield CountFrames(t, "inner", 2);
    t.push_back("outer after inner");
    co_yield CountFrames(t, "instant", 0);  // ends in its first step: the parent goes on at once
    t.push_back("outer end");
}

Routine WaitOnHandle(Trace& t, WaitHandle::Source& source) {
    t.push_back("waiting");
    co_yield source.handle();
    t.push_back("released");
    co_yield WaitHandle();  // a null handle is finished
    t.push_back("after null");
}

Routine Timed(Trace& t) {
    co_yield engine::WaitSeconds{0.05f};  // three frames of 1/60 s
    t.push_back("after wait");
}

Routine WithGuard(Trace& t) {
    Guard g{&t, "guard destroyed"};
    t.push_back("guarded");
    for (;;) co_yield nullptr;
}

Routine Throws(Trace& t) {
    t.push_back("before throw");
    co_yield nullptr;
    // Thrown in the second step, so it leaves a step made by the engine and not the StartRoutine
    // call.
    throw std::runtime_error("routine broke");
}

struct Case {
    const char* name;
    std::function<Routine(Trace&, WaitHandle::Source&)> make;
    std::function<void(WaitHandle::Source&, int frame)> afterFrame;  // may be empty
    int frames;
    Trace expected;  // "|" marks each frame's end
};

// Lets GoogleTest name the case in its messages instead of printing the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RoutineTable : public enginetest::EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RoutineTable, RunsAsTheTableSays) {
    const Case& c = GetParam();
    Trace t;
    WaitHandle::Source source;
    engine::Object* o = engine::Object::Create("host");
    auto* host = o->AddComponent<Host>();
    // The first step runs inside this call, so entries before the first "|" belong to the start
    // and not to a frame.
    host->StartRoutine(c.make(t, source));
    t.push_back("|");
    for (int f = 1; f <= c.frames; ++f) {
        eng().Step(1.0f / 60.0f);
        // Called after the step and before the mark, so a change made here is first seen by the
        // routine in the following frame.
        if (c.afterFrame) c.afterFrame(source, f);
        t.push_back("|");
    }
    EXPECT_EQ(t, c.expected);
}

// Each expected list has one bar more than its frames, the first one closing the start. In the
// nested case the child ends in the second frame, and the rest of the parent runs in that frame
// too. The timed case resumes in the third frame, since 3 * 1/60 s = 0.05 s. The throwing routine
// adds nothing after its exception, yet the frames go on.
INSTANTIATE_TEST_SUITE_P(Semantics, RoutineTable,
                         ::testing::Values(Case{"eager_start_then_one_step_a_frame",
                                                [](Trace& tr, auto&) { return CountFrames(tr, "f", 2); },
                                                {},
                                                3,
                                                {"f0", "|", "f1", "|", "f end", "|", "|"}},
                                           Case{"nested_children_run_in_place",
                                                [](Trace& tr, auto&) { return Nested(tr); },
                                                {},
                                                3,
                                                {"outer start", "inner0", "|", "inner1", "|", "inner end",
                                                 "outer after inner", "instant end", "outer end", "|", "|"}},
                                           Case{"wait_handle_and_null_handle",
                                                [](Trace& tr, auto& s) { return WaitOnHandle(tr, s); },
                                                [](WaitHandle::Source& s, int frame) {
                                                    // Finished after frame 2, so "released" comes in
                                                    // frame 3. The null handle yielded there still costs
                                                    // one step, which puts "after null" in frame 4.
                                                    if (frame == 2) s.Finish();
                                                },
                                                5,
                                                {"waiting", "|", "|", "|", "released", "|", "after null", "|", "|"}},
                                           Case{"wait_seconds_in_scaled_time",
                                                [](Trace& tr, auto&) { return Timed(tr); },
                                                {},
                                                4,
                                                {"|", "|", "|", "after wait", "|", "|"}},
                                           Case{"exception_ends_the_routine",
                                                [](Trace& tr, auto&) { return Throws(tr); },
                                                {},
                                                2,
                                                {"before throw", "|", "|", "|"}}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

using RoutineTest = enginetest::EngineTest;

TEST_F(RoutineTest, AFlagSetInTheFirstStepIsVisibleToTheCaller) {
    auto* host = engine::Object::Create("host")->AddComponent<Host>();
    WaitHandle h = host->StartRoutine("Count");
    // Already 0 and no longer -1 before any frame has run, because StartRoutine made the first
    // step.
    EXPECT_EQ(host->counted, 0);
    EXPECT_FALSE(h.finished());
    eng().Step(0.016f);
    EXPECT_EQ(host->counted, 1);
}

TEST_F(RoutineTest, ARoutineStartedDuringUpdateIsNotSteppedTwiceThatFrame) {
    struct Starter : engine::Component {
        Trace* t;
        bool done = false;
        void Update() override {
            if (done) return;
            // Set before starting, so that later updates do not start a second routine.
            done = true;
            StartRoutine(CountFrames(*t, "s", 3));
        }
    };
    Trace t;
    auto* s = engine::Object::Create("starter")->AddComponent<Starter>();
    // Must be set before the first frame, as Update dereferences it.
    s->t = &t;
    eng().Step(0.016f);
    // The routine made its first step inside Update; the engine must not step it again in that
    // frame, or "s1" would be here already.
    EXPECT_EQ(t, (Trace{"s0"}));
    eng().Step(0.016f);
    EXPECT_EQ(t, (Trace{"s0", "s1"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsTheRoutineRunsItsDestructorsAndFinishesItsHandle) {
    Trace t;
    engine::Object* o = engine::Object::Create("host");
    auto* host = o->AddComponent<Host>();
    WaitHandle h = host->StartRoutine(WithGuard(t));
    eng().Step(0.016f);
    EXPECT_FALSE(h.finished());
    engine::Destroy(o);
    // Destruction waits for the end of this frame. The handle is held by the test and can still be
    // asked after its owner is gone.
    eng().Step(0.016f);
    EXPECT_TRUE(h.finished());
    EXPECT_EQ(t, (Trace{"guarded", "guard destroyed"}));
}

TEST_F(RoutineTest, StoppingByHandleByNameAndByDeactivation) {
    Trace t;
    engine::Object* o = engine::Object::Create("host");
    auto* host = o->AddComponent<Host>();
    WaitHandle guarded = host->StartRoutine(WithGuard(t));
    // Stopping takes effect inside the call: the frame is destroyed and the guard has written its
    // text before any engine step.
    host->StopRoutine(guarded);
    EXPECT_TRUE(guarded.finished());
    EXPECT_EQ(t, (Trace{"guarded", "guard destroyed"}));

    // Started by name on the object, which finds the routine its component registered. It counts 0
    // at the start and 1 in the next frame; the frame after the stop leaves it at 1.
    WaitHandle counting = o->StartRoutine("Count");
    eng().Step(0.016f);
    o->StopRoutine("Count");
    eng().Step(0.016f);
    EXPECT_EQ(host->counted, 1);
    EXPECT_TRUE(counting.finished());

    WaitHandle said = o->StartRoutine("Say", std::string("hi"));
    // Deactivating ends the routine for good. It does not resume when the object is active again,
    // so "hi again" is never said.
    o->SetActive(false);
    EXPECT_TRUE(said.finished());
    o->SetActive(true);
    eng().Step(0.016f);
    EXPECT_EQ(host->said, (Trace{"hi"}));
    // An unknown name gives a handle that is already finished, so code waiting on it would not
    // hang.
    EXPECT_TRUE(o->StartRoutine("Missing").finished());
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAfterItsStep) {
    struct SelfStopper : engine::Component {
        Trace t;
        Routine Run() {
            Guard g{&t, "destroyed"};
            t.push_back("step");
            // The routine is running while it stops itself, and a coroutine's frame must not be
            // destroyed during its own execution. The step therefore runs on to the co_yield, and
            // the frame goes away after that.
            StopAllRoutines();
            t.push_back("still running this step");
            co_yield nullptr;
            t.push_back("never");
        }
    };
    auto* s = engine::Object::Create("s")->AddComponent<SelfStopper>();
    WaitHandle h = s->StartRoutine(s->Run());
    eng().Step(0.016f);
    EXPECT_TRUE(h.finished());
    EXPECT_EQ(s->t, (Trace{"step", "still running this step", "destroyed"}));
}

// Yields three kinds of value in turn: a string, a child routine and an int.
Routine Script(Trace& t) {
    t.push_back("script 1");
    co_yield std::string("marker A");
    co_yield CountFrames(t, "child", 1);
    co_yield 42;
}

Routine Forwarder(Trace& t) {
    // Steps the child by hand and yields on whatever it yielded, so a routine among those values
    // is passed to the caller without being run here.
    Routine child = Script(t);
    while (child.Next()) co_yield child.TakeCurrent();
    t.push_back("forwarder end");
}

TEST_F(RoutineTest, SteppingByHandReadsTypedValuesAndForwardedYields) {
    Trace t;
    Routine r = Forwarder(t);
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(std::any_cast<std::string>(std::get<std::any>(r.current())), "marker A");
    ASSERT_TRUE(r.Next());
    // Next() steps one coroutine: the forwarded child routine comes out as a value.
    ASSERT_TRUE(std::holds_alternative<Routine>(r.current()));
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(std::any_cast<int>(std::get<std::any>(r.current())), 42);
    EXPECT_FALSE(r.Next());
    // No "child0" appears: the child routine came out as a value and nobody stepped it.
    EXPECT_EQ(t, (Trace{"script 1", "forwarder end"}));

    // A RoutineStack runs yielded children in place.
    Trace s;
    engine::RoutineStack stack(Forwarder(s));
    std::vector<std::string> kinds;
    while (stack.Step()) {
        auto& y = stack.current();
        if (auto* a = std::get_if<std::any>(&y)) kinds.push_back(a->type() == typeid(int) ? "int" : "string");
        else kinds.push_back("frame");
    }
    // The string comes first, then the child's own nullptr counts as "frame". In the next step the
    // child ends and the script goes straight on to yield 42.
    EXPECT_EQ(kinds, (std::vector<std::string>{"string", "frame", "int"}));
    EXPECT_EQ(s, (Trace{"script 1", "child0", "child end", "forwarder end"}));
}

TEST_F(RoutineTest, DestroyingAnUnfinishedRoutineRunsItsLocalsDestructorsInnermostFirst) {
    Trace t;
    auto inner = [](Trace& tr) -> Routine {
        Guard g{&tr, "inner destroyed"};
        for (;;) co_yield nullptr;
    };
    // The coroutine reaches inner through this lambda's captures, which live in the lambda object
    // and not in the coroutine's frame, so the lambda must outlive the stack below.
    auto outer = [&](Trace& tr) -> Routine {
        Guard g{&tr, "outer destroyed"};
        co_yield inner(tr);
    };
    {
        engine::RoutineStack stack(outer(t));
        ASSERT_TRUE(stack.Step());
        // One step is enough to start both: outer waits at its yield while inner, on top of it,
        // has made its own first step.
        EXPECT_EQ(stack.depth(), 2u);
    }
    EXPECT_EQ(t, (Trace{"inner destroyed", "outer destroyed"}));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    Trace t;
    int ticks = 0;
    // Kept in a named variable for the same reason: its captures are still used when the routine
    // resumes in a later frame.
    auto waiter = [&]() -> Routine {
        co_yield engine::WaitUntil{[&] { return ticks >= 3; }};
        t.push_back("at " + std::to_string(ticks));
    };
    auto* host = engine::Object::Create("host")->AddComponent<Host>();
    host->StartRoutine(waiter());
    for (int i = 0; i < 5; ++i) {
        ++ticks;
        eng().Step(0.016f);
    }
    // The predicate fails at the start with 0 and in the frames with 1 and 2, and holds in the
    // third. The routine then ends, so the last two frames add nothing.
    EXPECT_EQ(t, (Trace{"at 3"}));
}

}  // namespace
