// Events: listeners added, removed or destroyed while a firing runs, and nested firings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/event.h"
#include "tests/engine/core/engine_fixture.h"

using engine::Object;
using VoTech::Event;
using VoTech::EventFunc;
using VoTech::EventHandler;

namespace {

// Handlers write their label and the fired value into this shared log, and the tests compare it
// with the order they expect, so a skipped or repeated call shows up as a differing list. SetUp
// empties the log before a test, and a test that fires twice may clear it in between. The handlers
// are a component's member function, a free function or a bound lambda, and some of them change or
// fire the event they are called from. Counts and return values cover what the log can't show,
// such as dead listeners still held.
std::vector<std::string> calls;

void Free(int v) { calls.push_back("free" + std::to_string(v)); }

// A component that listens; its handler ends with it.
class Listener : public engine::Component {
public:
    std::string label = "listener";
    void OnValue(int v) { calls.push_back(label + std::to_string(v)); }
};

class EventTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    using Handler = EventHandler<void(int)>;
    // Two calls with the same label give unequal handlers, so a test that wants to remove one must
    // keep the returned handler and pass that. The label is captured by value because the handler
    // outlives the argument.
    static Handler Log(const std::string& label) {
        return Handler::Bind([label](int v) { calls.push_back(label + std::to_string(v)); });
    }
};

TEST_F(EventTest, AHandlerListensOnceAndEqualHandlersAreOne) {
    Event<int> ev;
    auto* listener = Object::Create("l")->AddComponent<Listener>();
    EXPECT_TRUE(ev.AddListener(Handler(listener, &Listener::OnValue)));
    EXPECT_FALSE(ev.AddListener(Handler(listener, &Listener::OnValue))) << "same target and function";
    EXPECT_TRUE(ev.AddListener(&Free));
    EXPECT_FALSE(ev.AddListener(&Free));
    Handler bound = Log("bound");
    EXPECT_TRUE(ev.AddListener(bound));
    EXPECT_FALSE(ev.AddListener(bound)) << "a bound handler equals its copies";
    EXPECT_TRUE(ev.AddListener(Log("bound"))) << "and nothing else";
    EXPECT_FALSE(ev.AddListener(nullptr));
    ev.Fire(1);
    // The order is that of registration. The refused duplicates add no call, while the two
    // separate "bound" handlers give one each.
    EXPECT_EQ(calls, (std::vector<std::string>{"listener1", "free1", "bound1", "bound1"}));
    EXPECT_TRUE(ev.RemoveListener(Handler(listener, &Listener::OnValue)));
    EXPECT_FALSE(ev.RemoveListener(Handler(listener, &Listener::OnValue)));
    // Four handlers were accepted and one was removed.
    EXPECT_EQ(ev.listenerCount(), 3u);
}

TEST_F(EventTest, AHandlerRemovedDuringAFiringIsNotCalledAndOneAddedWaitsForTheNext) {
    Event<int> ev;
    Handler second = Log("second");
    Handler added = Log("added");
    ev.AddListener(Handler::Bind([&](int v) {
        calls.push_back("first" + std::to_string(v));
        // Changes the list in the first firing alone, so the second one shows the settled result.
        if (v == 1) {
            ev.RemoveListener(second);
            ev.AddListener(added);
        }
    }));
    ev.AddListener(second);
    ev.Fire(1);
    // `second` was removed before its turn came, and `added` is already registered but sits this
    // firing out.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    calls.clear();
    ev.Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
}

TEST_F(EventTest, ListenersWhoseTargetWasDestroyedAreDroppedAndNotCalled) {
    Event<int> ev;
    auto* gone = Object::Create("gone")->AddComponent<Listener>();
    gone->label = "gone";
    auto* late = Object::Create("late")->AddComponent<Listener>();
    late->label = "late";
    auto* keeper = Object::Create("keeper")->AddComponent<Listener>();
    ev.AddListener(Handler(gone, &Listener::OnValue));
    // Bound to `keeper` as target, and registered ahead of `late` so that it destroys `late`
    // before that handler's turn.
    ev.AddListener(Handler::Bind(keeper, [&](int v) {
        calls.push_back("keeper" + std::to_string(v));
        engine::DestroyAtOnce(late->object());
    }));
    ev.AddListener(Handler(late, &Listener::OnValue));
    engine::DestroyAtOnce(gone->object());
    // Destroying a target doesn't touch the list by itself; its entry is still counted.
    EXPECT_EQ(ev.listenerCount(), 3u);
    ev.Fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"keeper1"})) << "destroyed before and during the firing";
    // One of the two dead entries is left after the firing. RemoveDeadListeners takes it out, and
    // `keeper` remains.
    EXPECT_EQ(ev.listenerCount(), 2u);
    ev.RemoveDeadListeners();
    EXPECT_EQ(ev.listenerCount(), 1u);
}

TEST_F(EventTest, ANestedFiringKeepsItsOwnDataAndLeavesTheOuterHandlersToTheOuterFiring) {
    Event<int> ev;
    ev.AddListener(Handler::Bind([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // The check ends the recursion: the nested firing passes 2, which fires nothing further.
        if (v == 1) ev.Fire(2);
    }));
    ev.AddListener(Log("b"));
    ev.AddListener(Log("c"));
    ev.Fire(1);
    // The nested firing runs all three handlers with 2 before the outer one goes on to b and c,
    // still with its own 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2", "c2", "b1", "c1"}));
}

TEST_F(EventTest, RemovingAListenerDuringANestedFiringSkipsItInTheOuterOneToo) {
    Event<int> ev;
    Handler b = Log("b");
    ev.AddListener(Handler::Bind([&](int v) {
        calls.push_back("a" + std::to_string(v));
        if (v == 1) ev.Fire(2);
    }));
    ev.AddListener(Handler::Bind([&](int v) {
        calls.push_back("remover" + std::to_string(v));
        // Runs in both firings; by the second time `b` is already gone and the call changes
        // nothing.
        ev.RemoveListener(b);
    }));
    ev.AddListener(b);
    ev.Fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "remover2", "remover1"}));
}

TEST_F(EventTest, RemovingAllListenersStopsTheFiringAfterTheRunningHandler) {
    Event<> ev;
    ev.AddListener(EventHandler<void()>::Bind([&] {
        calls.push_back("first");
        ev.RemoveAllListeners();
    }));
    ev.AddListener(EventHandler<void()>::Bind([&] { calls.push_back("second"); }));
    ev.Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(ev.listenerCount(), 0u);
}

TEST_F(EventTest, AHandlerMayDestroyTheEventItListensTo) {
    // Held by pointer and captured by reference, so that the handler can end the event's life with
    // reset.
    auto ev = std::make_unique<Event<>>();
    ev->AddListener(EventHandler<void()>::Bind([&] {
        calls.push_back("first");
        // Fire is still running here, so after this handler returns it must not touch the event's
        // members again.
        ev.reset();
    }));
    ev->AddListener(EventHandler<void()>::Bind([&] { calls.push_back("second"); }));
    ev->Fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(EventTest, AFuncEventGivesTheResultsOfItsLiveHandlersOrNothing) {
    EventFunc<int, int> ev;
    EXPECT_FALSE(ev.Fire(1).has_value());
    auto* dead = Object::Create("dead")->AddComponent<Listener>();
    // The lambda ignores `dead`, but naming it as target ties the handler's life to it.
    ev.AddListener(EventHandler<int(int)>::Bind(dead, [](int v) { return v; }));
    engine::DestroyAtOnce(dead->object());
    EXPECT_FALSE(ev.Fire(1).has_value()) << "no live handler: nothing, not an empty list";

    ev.AddListener(EventHandler<int(int)>::Bind([&](int v) {
        if (v == 1) {
            auto nested = ev.Fire(10);
            EXPECT_EQ(nested, (std::vector<int>{10, 20})) << "the nested firing has results of its own";
        }
        return v;
    }));
    ev.AddListener(EventHandler<int(int)>::Bind([](int v) { return 2 * v; }));
    // The outer list holds 1 and 2 * 1; the nested 10 and 20 don't leak into it.
    EXPECT_EQ(ev.Fire(1), (std::vector<int>{1, 2}));
}

}  // namespace
