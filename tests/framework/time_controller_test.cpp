// Time controllers: pause, scale, effects and parents; the manager's list; waits, value animations and
// animations that run in controller time.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_builder.h"
#include "framework/time/component_extensions.h"
#include "framework/time/time_controlled_behaviour.h"
#include "framework/time/time_manager.h"
#include "framework/time/value_animation.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::Object;
using VoTech::TimeController;
using VoTech::TimeGroup;
using VoTech::TimeManager;
using VoTech::ValueAnimation;

// Drives time controllers one frame at a time and checks what they report after each step. A test
// takes controllers from the scene's manager, sets scales, pauses, effects or parents on them,
// then calls Frames, after which the computed scale, frame time and total are read. The later
// tests run waits and animations on the same controllers, so their expected step counts follow
// from the scaled frame time. The step of a quarter second is exact in binary, so four frames add
// up to exactly one second.
constexpr float kFrame = 0.25f;

// A component with no behaviour of its own, for animations and routines to live on.
class Script final : public engine::Component {};

// Gives each test an engine with a current scene, from which the time manager is looked up.
class TimeTest : public enginetest::EngineTest {
protected:
    // Looked up on each call and never stored, because loading another scene replaces the manager.
    // There must be a current one, as the pointer is dereferenced unchecked.
    TimeManager& manager() { return *TimeManager::current(); }
    // Loads an empty scene at once, which also brings a new manager with new controllers.
    void FreshScene(const char* name) {
        eng().builder().LoadSceneNow(name, nlohmann::json::parse(R"({"objects": []})"));
    }

    // Steps a routine by hand, one frame between steps; the number of steps up to and including the one
    // that ended it.
    int StepsToFinish(engine::Routine routine, int limit = 100) {
        for (int step = 1; step <= limit; ++step) {
            // The routine is stepped before the frame, so ending on step n means that n - 1 frames
            // have passed since the first step.
            if (!routine.Next()) return step;
            Frames(1, kFrame);
        }
        // The limit keeps a routine that never ends from hanging the test; -1 cannot be mistaken
        // for a step count, which starts at 1.
        return -1;
    }
};

// One controller of a case: its own settings, its effects and its parent (an index into the case's list).
struct ControllerSetup {
    // The defaults are neutral: scale 1, running, no effects, no parent. A case spells out only
    // what it changes.
    float localScale = 1;
    bool localPaused = false;
    std::vector<float> effects;
    int parent = -1;
};
// State after one frame. A paused controller is expected to report scale 0, whatever its own scale
// is.
struct Expected {
    bool paused;
    float scale;
};
// Both lists run in parallel: expected[i] belongs to controllers[i], and a parent index points
// into the same list.
struct ChainCase {
    const char* name;
    std::vector<ControllerSetup> controllers;  // entry i becomes the manager's controller i
    std::vector<Expected> expected;
};

// The resulting scale is the product of the own scale, the effects and the parent's result, and a
// pause or a zero anywhere up the chain pauses everything below. In "three levels" controller 2
// has 0.5, controller 1 gets 3 x 0.5 = 1.5 and controller 0 gets 2 x 1.5 = 3, although the list
// holds them in the opposite order.
TEST_F(TimeTest, PauseScaleEffectsAndParentChains) {
    const std::vector<ChainCase> cases = {
        {"own scale", {{0.5f}}, {{false, 0.5f}}},
        {"scale and an effect of 2", {{0.5f, false, {2}}}, {{false, 1}}},
        {"effects multiply in order, 1 is skipped", {{1, false, {2, 1, 3}}}, {{false, 6}}},
        {"an effect of 0 pauses", {{0.5f, false, {2, 0}}}, {{true, 0}}},
        {"own pause", {{2, true}}, {{true, 0}}},
        {"child of a paused parent", {{1, true}, {3, false, {}, 0}}, {{true, 0}, {true, 0}}},
        {"child after its parent", {{2}, {3, false, {}, 0}}, {{false, 2}, {false, 6}}},
        {"child before its parent", {{3, false, {}, 1}, {2}}, {{false, 6}, {false, 2}}},
        {"three levels", {{2, false, {}, 1}, {3, false, {}, 2}, {0.5f}}, {{false, 3}, {false, 1.5f}, {false, 0.5f}}},
        {"a paused grandparent",
         {{2, false, {}, 1}, {3, false, {}, 2}, {1, false, {0}}},
         {{true, 0}, {true, 0}, {true, 0}}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshScene("time");  // a fresh manager for each case
        TimeManager& m = manager();
        std::vector<std::shared_ptr<TimeController>> made;
        // All controllers are made before any is set up, because a parent may have a higher index
        // than its child, as in "child before its parent".
        for (std::size_t i = 0; i < c.controllers.size(); ++i) made.push_back(m.GetController(static_cast<int>(i)));
        for (std::size_t i = 0; i < c.controllers.size(); ++i) {
            const ControllerSetup& s = c.controllers[i];
            made[i]->SetLocalTimeScale(s.localScale);
            made[i]->SetLocalIsPaused(s.localPaused);
            for (float e : s.effects) made[i]->AddEffect()->TimeScale = e;
            if (s.parent >= 0) made[i]->SetParent(made[static_cast<std::size_t>(s.parent)]);
        }
        // Remembered so that the check below measures the growth over one frame and does not
        // depend on the total a controller starts with.
        std::vector<float> totals;
        for (auto& controller : made) totals.push_back(controller->total());
        Frames(1, kFrame);
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(made[i]->IsPaused(), c.expected[i].paused);
            EXPECT_FLOAT_EQ(made[i]->TimeScale(), c.expected[i].scale);
            EXPECT_FLOAT_EQ(made[i]->dt(), c.expected[i].scale * kFrame);
            // The total grows by scaled time: at scale 6 one frame adds 1.5 s, and a paused
            // controller adds nothing.
            EXPECT_FLOAT_EQ(made[i]->total(), totals[i] + c.expected[i].scale * kFrame);
        }
    }
}

// Asking for a controller creates it, while HasController only looks.
TEST_F(TimeTest, ControllersAreMadeOnRequestAndComputedOncePerFrame) {
    TimeManager& m = manager();
    auto game = m.GetController(TimeGroup::Game);
    // Game has index 2, so the list grows to three places, yet the places of Master and Gui stay
    // without a controller until they are requested.
    EXPECT_EQ(m.controllerCount(), 3u);
    EXPECT_FALSE(m.HasController(TimeGroup::Master));
    EXPECT_FALSE(m.HasController(TimeGroup::Gui));
    auto master = m.DefaultController();
    EXPECT_TRUE(m.HasController(TimeGroup::Master));
    EXPECT_EQ(master, m.GetController(0));
    EXPECT_EQ(game, m.GetController(2));
    // A negative index yields null and a log entry, not an exception, so callers with a computed
    // index have to check the result.
    EXPECT_EQ(m.GetController(-1), nullptr);
    EXPECT_TRUE(Logged("no time controller has the index -1"));

    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(master->dt(), kFrame);
    EXPECT_FLOAT_EQ(master->total(), 4 * kFrame);
    // A second pass in the same frame changes nothing.
    m.Process();
    EXPECT_FLOAT_EQ(master->total(), 4 * kFrame);
}

TEST_F(TimeTest, PausingKeepsTheTotalAndRemovingTheEffectResumes) {
    auto c = manager().DefaultController();
    Frames(2, kFrame);
    auto pause = c->AddEffect();
    pause->TimeScale = 0;
    // These three frames of 0.75 s must leave the total at the 0.5 s reached before the pause.
    Frames(3, kFrame);
    EXPECT_TRUE(c->IsPaused());
    EXPECT_EQ(c->dt(), 0);
    EXPECT_FLOAT_EQ(c->total(), 2 * kFrame);
    c->RemoveEffect(pause);
    EXPECT_EQ(c->effectCount(), 0u);
    Frames(1, kFrame);
    EXPECT_FALSE(c->IsPaused());
    // Only the two frames before the pause and the one after it count: 0.75 s. The paused time is
    // not made up for.
    EXPECT_FLOAT_EQ(c->total(), 3 * kFrame);
    // Removing an effect twice, or one of another controller, does nothing.
    c->RemoveEffect(pause);
    c->RemoveEffect(nullptr);
    EXPECT_EQ(c->effectCount(), 0u);
    // A removed effect is the spare the next AddEffect hands out, reset to 1.
    auto again = manager().GetController(TimeGroup::Gui)->AddEffect();
    // The spare came from the default controller and now serves Gui, so spares are shared between
    // controllers. A pointer kept after removal may therefore refer to an effect in use elsewhere.
    // The effect still held 0 when it was removed, hence the check that it is back at 1.
    EXPECT_EQ(again, pause);
    EXPECT_EQ(again->TimeScale, 1);
}

TEST_F(TimeTest, AParentOutsideTheListIsComputedEveryFrame) {
    auto child = manager().GetController(TimeGroup::Gui);
    // Nothing lists this controller, so it is computed only because a listed child asks its parent
    // for its state.
    auto outside = std::make_shared<TimeController>();  // in no manager's list
    outside->SetLocalTimeScale(2);
    child->SetParent(outside);
    Frames(1, kFrame);
    // The child's own scale is 1, so it shows the parent's scale unchanged.
    EXPECT_FLOAT_EQ(child->TimeScale(), 2);
    // Its scale changes later: the child follows instead of keeping the first frame's scale for good.
    outside->SetLocalTimeScale(4);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(outside->TimeScale(), 4);
    EXPECT_FLOAT_EQ(child->TimeScale(), 4);
    outside->SetLocalIsPaused(true);
    Frames(1, kFrame);
    EXPECT_TRUE(child->IsPaused());
    // The frames at scale 2 and 4 add 0.5 s and 1 s, and the paused third frame adds nothing,
    // which makes 1.5 s.
    EXPECT_FLOAT_EQ(outside->total(), 2 * kFrame + 4 * kFrame);  // computed once per frame, not per child
}

TEST_F(TimeTest, AControllerOutlivesItsManagerWithItsLastValues) {
    FreshScene("first");
    // This reference keeps the controller alive after the manager that made it is gone.
    auto kept = manager().GetController(TimeGroup::Gui);
    kept->SetLocalTimeScale(0.5f);
    Frames(2, kFrame);
    FreshScene("second");  // the manager ends with its scene
    Frames(3, kFrame);
    // The three frames in the second scene leave no trace: the values are still those of the last
    // frame in the first scene, 0.125 s per frame and 0.25 s in total.
    EXPECT_FLOAT_EQ(kept->dt(), 0.5f * kFrame);
    EXPECT_FLOAT_EQ(kept->total(), 2 * 0.5f * kFrame);
    // The new scene's manager has fresh controllers.
    EXPECT_NE(manager().GetController(TimeGroup::Gui), kept);
}

TEST_F(TimeTest, WaitsCountControllerTimeAndStandStillWhilePaused) {
    auto c = manager().DefaultController();
    Frames(1, kFrame);
    // Even a wait of zero lets one frame pass: the first step never ends a wait, the second one
    // does.
    EXPECT_EQ(StepsToFinish(c->WaitFor(0)), 2);
    EXPECT_EQ(StepsToFinish(c->WaitFor(1)), 5);  // one frame first, then four of 0.25 s
    c->SetLocalTimeScale(2);
    Frames(1, kFrame);
    // At scale 2 each frame counts 0.5 s, so one second takes two frames and ends on the third
    // step.
    EXPECT_EQ(StepsToFinish(c->WaitFor(1)), 3);

    c->SetLocalTimeScale(1);
    engine::Routine wait = c->WaitFor(0.5f);
    // The first step only starts the wait and counts no time towards the 0.5 s.
    ASSERT_TRUE(wait.Next());
    auto pause = c->AddEffect();
    pause->TimeScale = 0;
    // Ten frames are 2.5 s of engine time, five times the wait, but none of it is controller time.
    for (int i = 0; i < 10; ++i) {
        Frames(1, kFrame);
        ASSERT_TRUE(wait.Next()) << i;
    }
    c->RemoveEffect(pause);
    Frames(1, kFrame);
    // The first frame after the pause brings the count to 0.25 s, the second to 0.5 s, which ends
    // the wait.
    EXPECT_TRUE(wait.Next());
    Frames(1, kFrame);
    EXPECT_FALSE(wait.Next());
}

TEST_F(TimeTest, AnimateReportsTheStartAtOnceAndTheStopAtTheEnd) {
    auto c = manager().DefaultController();
    Frames(1, kFrame);
    std::vector<float> values;
    engine::Routine animate = c->Animate(0, 10, 1, [&](float v) { values.push_back(v); });
    // The start value arrives during the call to Animate itself, before the first Next.
    EXPECT_EQ(values, std::vector<float>{0});
    while (animate.Next()) Frames(1, kFrame);
    // The first Next reports nothing new, so the start appears once; each later step follows a
    // frame and adds 10 x 0.25 = 2.5.
    EXPECT_EQ(values, (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));

    values.clear();
    // A duration of zero still reports both ends, the start at once and the stop one frame later,
    // with no value in between.
    engine::Routine instant = c->Animate(3, 4, 0, [&](float v) { values.push_back(v); });
    EXPECT_EQ(StepsToFinish(std::move(instant)), 2);
    EXPECT_EQ(values, (std::vector<float>{3, 4}));
}

TEST_F(TimeTest, RoutinesRunInTheEnginesRunner) {
    auto c = manager().DefaultController();
    Object* holder = Object::Create("holder");
    // A routine started this way needs a component to belong to, and Script serves for that
    // without adding behaviour.
    auto* owner = holder->AddComponent<Script>();
    engine::WaitHandle done = owner->StartRoutine(c->WaitFor(0.5f));  // its first step runs now
    Frames(1, kFrame);
    // After one frame only 0.25 s of the 0.5 s have passed; the second frame completes the wait.
    EXPECT_FALSE(done.finished());
    Frames(1, kFrame);
    EXPECT_TRUE(done.finished());
}

// A component driven by a controller of its own choosing.
class Mover final : public VoTech::TimeControlledBehaviour {
public:
    // Null until SetTime has been called.
    std::shared_ptr<TimeController> time() const override { return time_; }
    void SetTime(std::shared_ptr<TimeController> time) override { time_ = std::move(time); }

private:
    std::shared_ptr<TimeController> time_;
};

TEST_F(TimeTest, AValueAnimationStepsEachFrameThenRemovesItself) {
    Object* target = Object::Create("target");
    auto* script = target->AddComponent<Script>();
    std::vector<float> values;
    int finals = 0;
    ValueAnimation* animation = VoTech::ComponentExtensions::Animate(
        script, 0, 10, 1, [&](ValueAnimation& a) { values.push_back(a.CurrentValue()); },
        [&](ValueAnimation& a) {
            ++finals;
            // The last value is exactly the stop value, so an exact comparison is right here.
            EXPECT_EQ(a.CurrentValue(), 10);
            EXPECT_EQ(values.back(), 10);  // the value callback comes first
        });
    // The reference turns false once the component is destroyed, which the raw pointer cannot
    // show; use the raw pointer no more after the frames below.
    engine::Ref<ValueAnimation> ref = animation;
    Frames(4, kFrame);
    // Four frames give five values because the start is reported as well.
    EXPECT_EQ(values, (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(finals, 1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(target->GetComponent<Script>());  // the object stays
    // Further frames must call neither callback again.
    Frames(2, kFrame);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(finals, 1);
}

TEST_F(TimeTest, AValueAnimationOfNoDurationEndsAtItsFirstStep) {
    Object* target = Object::Create("target");
    std::vector<float> values;
    int finals = 0;
    VoTech::ComponentExtensions::Animate(
        target->AddComponent<Script>(), 3, 7, 0, [&](ValueAnimation& a) { values.push_back(a.CurrentValue()); },
        [&](ValueAnimation&) { ++finals; });
    Frames(1, kFrame);
    // Without a duration the start and the stop are both reported within a single frame.
    EXPECT_EQ(values, (std::vector<float>{3, 7}));
    EXPECT_EQ(finals, 1);
    EXPECT_FALSE(target->GetComponent<ValueAnimation>());
}

TEST_F(TimeTest, AValueAnimationStandsStillOnAPausedControllerAndEndsWithItsObject) {
    auto gui = manager().GetController(TimeGroup::Gui);
    Object* target = Object::Create("target");
    // Lies outside the animated range 0 to 1, so a callback that never ran would be noticed.
    float last = -1;
    int finals = 0;
    VoTech::ComponentExtensions::Animate(
        target->AddComponent<Script>(), 0, 1, 1, [&](ValueAnimation& a) { last = a.CurrentValue(); },
        [&](ValueAnimation&) { ++finals; }, gui);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(last, 0.25f);
    gui->SetLocalIsPaused(true);
    // Long enough to finish the animation of one second twice over if the pause were ignored.
    Frames(10, kFrame);
    EXPECT_FLOAT_EQ(last, 0.25f);
    gui->SetLocalIsPaused(false);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(last, 0.5f);
    engine::Destroy(target);
    // The animation was half done; the two frames it still needed pass here, so a surviving one
    // would have called the final callback.
    Frames(5, kFrame);
    EXPECT_EQ(finals, 0);  // destroyed early: no final callback
}

TEST_F(TimeTest, AValueAnimationTakesTheControllerOfItsDrivenObject) {
    auto slow = std::make_shared<TimeController>();
    slow->SetLocalTimeScale(0.5f);
    // The scale set on slow reaches the animations through Game, whose own scale stays 1.
    manager().GetController(TimeGroup::Game)->SetParent(slow);  // computed through a listed child
    Object* target = Object::Create("mover");
    auto* mover = target->AddComponent<Mover>();
    mover->SetTime(manager().GetController(TimeGroup::Game));
    float last = -1;
    // No controller is passed, so the animation has to find the one of the Mover on the same
    // object.
    ValueAnimation* onObject = VoTech::ComponentExtensions::Animate(
        target->AddComponent<Script>(), 0, 1, 1, [&](ValueAnimation& a) { last = a.CurrentValue(); });
    ValueAnimation* throughScript = VoTech::ComponentExtensions::AnimateTime(mover, 0, 1, 1);
    // AnimateTime already has the mover's controller on return; the animation started through
    // Script is checked after a frame has run.
    EXPECT_EQ(throughScript->Time(), mover->time());
    Frames(1, kFrame);
    EXPECT_EQ(onObject->Time(), mover->time());
    // A quarter second at half speed is 0.125 of the one-second animation.
    EXPECT_FLOAT_EQ(last, 0.125f);
}

}  // namespace
