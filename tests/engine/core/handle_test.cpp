// The checked handle (Ref) for objects, components, interfaces and pooled instances, and scoped registration
// (Connection, CallbackList).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/object.h"
#include "tests/engine/core/engine_fixture.h"

using engine::CallbackList;
using engine::Connection;
using engine::Object;
using engine::Ref;

namespace {

// Exercises checked handles and scoped callback registrations at the points where lifetimes end.
// The handle tests destroy, retire or reuse an instance and then ask old handles whether they
// still answer, using an interface that one component and one ordinary class implement. The
// connection tests run without an engine: they end registrations by scope, by call, by move and
// from inside a running Raise, then raise again to see who is still heard.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class GreeterComponent : public engine::Component, public IGreeter {
public:
    std::string Greet() const override { return "component"; }
};

class PlainGreeter : public IGreeter {
public:
    std::string Greet() const override { return "plain"; }
};

// An instance that is reused like a pooled object: each use gets a handle of its own.
class Reusable : public engine::Instance {
public:
    void BeginUse() { engine::InstancePoolAccess::Renew(*this); }
    void EndUse() { engine::InstancePoolAccess::Retire(*this); }
};

class HandleTest : public enginetest::EngineTest {};

TEST_F(HandleTest, AnInterfaceHandleReadsAbsentOnceItsComponentIsDestroyedAndAfterItsSlotIsReused) {
    Object* o = Object::Create("o");
    IGreeter* greeter = o->AddComponent<GreeterComponent>();
    Ref<IGreeter> ref(greeter);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Greet(), "component");
    EXPECT_TRUE(ref.Is(greeter));
    // Keeps the slot index for the loop below, which needs it to recognise when the same slot is
    // handed out again.
    const engine::InstanceHandle old = ref.handle();
    engine::Destroy(o);
    // Destroy only marks the object; the frame's end carries it out, and from then on greeter is a
    // dangling pointer that may be compared but not followed.
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref.Is(greeter)) << "a pointer compared after destruction is not followed";
    // New instances take the freed slots; none of them answers to the old handle.
    std::vector<Object*> made;
    bool reused = false;
    // The destroyed object and its component each gave up a slot, and the order in which slots are
    // handed out again is not assumed. A few attempts are therefore allowed, and the loop stops at
    // the first component whose index matches.
    for (int i = 0; i < 4 && !reused; ++i) {
        made.push_back(Object::Create("again"));
        IGreeter* fresh = made.back()->AddComponent<GreeterComponent>();
        reused = Ref<IGreeter>(fresh).handle().index == old.index;
        EXPECT_FALSE(ref);
    }
    EXPECT_TRUE(reused) << "the freed slot was not reused";
    // Having been assigned is separate from being alive: this handle reads absent but still counts
    // as assigned, unlike the null handle in the next test.
    EXPECT_TRUE(ref.assigned());
}

TEST_F(HandleTest, AnInterfaceOfAnObjectThatIsNoInstanceGivesANullHandle) {
    PlainGreeter plain;
    // PlainGreeter shares the interface but does not derive from Instance, so there is nothing for
    // a handle to name and the handle stays unassigned.
    Ref<IGreeter> ref(&plain);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ref.assigned());
}

TEST_F(HandleTest, HandlesConvertToBasesAndInterfacesCompareByWhatTheyName) {
    Object* o = Object::Create("o");
    auto* component = o->AddComponent<GreeterComponent>();
    Ref<GreeterComponent> exact(component);
    Ref<engine::Component> base(exact);
    Ref<IGreeter> viaInterface(component);
    EXPECT_EQ(base.get(), component);
    // The interface part of the component can lie at another address than the component itself, so
    // the two are compared by handle and not by pointer.
    EXPECT_EQ(viaInterface.handle(), exact.handle());
    EXPECT_TRUE(exact == component);
    // This destroys without waiting for a frame, so the handles must read absent on the very next
    // lines.
    engine::DestroyAtOnce(component);
    EXPECT_FALSE(base);
    EXPECT_FALSE(viaInterface);
    EXPECT_TRUE(exact == Ref<GreeterComponent>()) << "two absent handles compare equal";
}

TEST_F(HandleTest, AReusedInstanceAnswersOnlyToHandlesOfItsCurrentUse) {
    // Owned by the test and not by a scene, so the moments of retirement, renewal and deletion are
    // chosen here.
    auto object = std::make_unique<Reusable>();
    Ref<Reusable> first(object.get());
    EXPECT_TRUE(first);
    object->EndUse();
    EXPECT_FALSE(first) << "back in its pool";
    object->BeginUse();
    Ref<Reusable> second(object.get());
    EXPECT_FALSE(first) << "a handle from an earlier use stays absent";
    EXPECT_TRUE(second);
    object->EndUse();
    object->EndUse();  // a second retirement does nothing
    EXPECT_FALSE(second);
    object->BeginUse();
    Ref<Reusable> third(object.get());
    // Deleted in the middle of a use, without EndUse, so destruction itself has to make the handle
    // absent.
    object.reset();
    EXPECT_FALSE(third);
}

TEST(ConnectionTest, DestroyingOrDisconnectingAConnectionEndsItsRegistrationOnce) {
    CallbackList<int> list;
    std::vector<int> heard;
    {
        // The callback refers to heard, which is declared outside the block and therefore outlives
        // the registration.
        Connection c = list.Connect([&](int v) { heard.push_back(v); });
        EXPECT_TRUE(c.connected());
        list.Raise(1);
    }
    list.Raise(2);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_TRUE(list.empty());

    Connection c = list.Connect([&](int v) { heard.push_back(10 * v); });
    c.Disconnect();
    // The repeated call must be harmless, because the destructor will also run on this already
    // disconnected object.
    c.Disconnect();
    EXPECT_FALSE(c.connected());
    list.Raise(3);
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(ConnectionTest, MovingHandsTheRegistrationOnAndAssigningEndsTheOneThatWasThere) {
    CallbackList<> list;
    int a = 0, b = 0;
    Connection first = list.Connect([&] { ++a; });
    Connection moved = std::move(first);
    EXPECT_FALSE(first.connected());
    list.Raise();
    EXPECT_EQ(a, 1) << "moving neither ends nor doubles the registration";
    // Move assignment drops the registration that moved held and takes the new one. The next Raise
    // leaves a at 1 and brings b to 1, with one entry left in the list.
    moved = list.Connect([&] { ++b; });
    list.Raise();
    EXPECT_EQ(a, 1) << "the replaced registration ended";
    EXPECT_EQ(b, 1);
    EXPECT_EQ(list.size(), 1u);
}

TEST(ConnectionTest, AConnectionMayOutliveItsList) {
    auto list = std::make_unique<CallbackList<>>();
    Connection c = list->Connect([] {});
    list.reset();
    c.Disconnect();  // nothing to reach: does nothing
    EXPECT_FALSE(c.connected());
}

TEST(ConnectionTest, CallbacksMayDisconnectThemselvesAndOthersAndConnectNewOnesWhileCalled) {
    CallbackList<> list;
    std::vector<std::string> calls;
    // Declared before the callbacks are connected because the lambdas capture these variables by
    // reference and change them during Raise.
    Connection first, second, third, added;
    first = list.Connect([&] {
        calls.push_back("first");
        first.Disconnect();  // itself
        third.Disconnect();  // one not yet called in this walk
        if (!added.connected()) added = list.Connect([&] { calls.push_back("added"); });
    });
    second = list.Connect([&] { calls.push_back("second"); });
    third = list.Connect([&] { calls.push_back("third"); });
    list.Raise();
    // The first callback removes itself and third while the walk is under way: second is still
    // called, third is not, and the newly added one waits for the next Raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    list.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));
}

TEST(ConnectionTest, ACallbackMayDestroyTheList) {
    auto list = std::make_unique<CallbackList<>>();
    int later = 0;
    // The list dies inside its own Raise, which therefore must not touch the list's members after
    // this callback returns. Both connections then outlive the list and are destroyed after it.
    Connection killer = list->Connect([&] { list.reset(); });
    Connection after = list->Connect([&] { ++later; });
    list->Raise();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(later, 0) << "the walk stops with its list";
}

}  // namespace
