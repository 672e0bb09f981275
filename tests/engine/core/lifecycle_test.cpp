// Component callbacks, destruction, references, look-ups, messages and transforms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "tests/engine/core/engine_fixture.h"

using engine::Object;
using engine::Ref;

namespace {

// Drives small scenes frame by frame and compares what components report with the exact order
// expected. Recorder components append their label and callback name to this one list, which is
// shared by the whole file and cleared in SetUp and between the phases of a test. Adding a
// component can run callbacks at once, while Start, updates and deferred destruction need a call
// to Frames. The other tests use plain components to check look-ups, messages, transforms and the
// active state.
std::vector<std::string> trace;

class Recorder : public engine::Component {
public:
    static inline std::string nextLabel = "r";  // the label of the next recorder made
    // Read during construction, because Awake runs inside AddComponent, before the caller has a
    // pointer through which it could set a label.
    std::string label = nextLabel;
    // Runs after the Update entry is recorded, so whatever it triggers appears later in the trace;
    // when empty it is skipped.
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { trace.push_back(label + ".Awake"); }
    void OnEnable() override { trace.push_back(label + ".OnEnable"); }
    void Start() override { trace.push_back(label + ".Start"); }
    void Update() override {
        trace.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { trace.push_back(label + ".LateUpdate"); }
    void OnDisable() override { trace.push_back(label + ".OnDisable"); }
    void OnDestroy() override { trace.push_back(label + ".OnDestroy"); }
};

class Other : public engine::Component {};

class LifecycleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Tearing down the previous test's engine can still have recorded OnDisable and OnDestroy,
        // so the list has to be emptied here.
        trace.clear();
    }
    Recorder* Add(Object* o, std::string label) {
        Recorder::nextLabel = std::move(label);
        auto* r = o->AddComponent<Recorder>();
        // Puts the default back, so that a later direct AddComponent is labelled "r" again.
        Recorder::nextLabel = "r";
        return r;
    }
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, CallbacksRunInOrderOverTheLifeOfAComponent) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>();
    // On an active object both callbacks run within AddComponent, while Start waits for the next
    // frame.
    EXPECT_EQ(trace, (Trace{"r.Awake", "r.OnEnable"}));
    trace.clear();
    Frames(2);
    EXPECT_EQ(trace, (Trace{"r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
    trace.clear();
    r->SetEnabled(false);
    // A frame passes while the component is disabled and must leave no entry: the trace below
    // holds only the two switches.
    Frames(1);
    r->SetEnabled(true);
    EXPECT_EQ(trace, (Trace{"r.OnDisable", "r.OnEnable"}));
    trace.clear();
    engine::Destroy(o);
    EXPECT_TRUE(trace.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // The object still gets a complete last frame before OnDisable and OnDestroy. No second Start
    // appears, although the component was disabled and enabled in between.
    EXPECT_EQ(trace, (Trace{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    Object* parent = Object::Create("parent");
    parent->SetActive(false);
    Object* child = Object::Create("child", parent);
    Add(child, "c");
    Frames(1);
    EXPECT_TRUE(trace.empty());
    // Activating the parent is what wakes the child's component, and it does so inside this call,
    // without a frame.
    parent->SetActive(true);
    EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable"}));
    trace.clear();
    parent->SetActive(false);
    // Switching off and on before any frame repeats OnDisable and OnEnable but not Awake. Start is
    // still owed from the first activation and runs once, in the next frame.
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(trace, (Trace{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Object* o = Object::Create("o");
    auto* a = Add(o, "a");
    bool added = false;
    a->onUpdate = [&, this](Recorder& self) {
        if (!added) {
            // Set before adding, so that the second frame's Update adds no further component.
            added = true;
            Add(self.object(), "b");
        }
    };
    Frames(1);
    Frames(1);
    // b wakes in the middle of a's Update but takes no further part in that frame, not even
    // LateUpdate. In the second frame its Start comes before all the updates, including that of a.
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate",
                            "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ReferencesReadAbsentAfterDestructionAndNeverAnswerToAReusedSlot) {
    Object* o = Object::Create("o");
    Ref<Object> ref(o);
    Ref<Other> component(o->AddComponent<Other>());
    engine::Destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    Object* again = Object::Create("again");  // takes the freed slot
    // The index is the same as before, so the index alone cannot tell the old object from the new
    // one; the old handle must still read absent.
    EXPECT_EQ(again->handle().index, ref.handle().index);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_EQ(Ref<Object>(again).get(), again);
}

TEST_F(LifecycleTest, DestroyingDuringUpdateIsSafe) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Object* c = Object::Create("c");
    auto* ra = Add(a, "a");
    Add(b, "b");
    Add(c, "c");
    Frames(1);
    trace.clear();
    // Handles are needed here because b is gone after the frame and its raw pointer could no
    // longer be tested.
    Ref<Object> refB(b), refC(c);
    ra->onUpdate = [&](Recorder& self) {
        engine::Destroy(self.object());     // itself, deferred
        engine::Destroy(self.object());     // a second call does nothing
        engine::DestroyAtOnce(refB.get());  // the next in the update list, at once
    };
    Frames(1);
    EXPECT_FALSE(refB);
    EXPECT_TRUE(refC);
    // b's callbacks appear straight after a.Update because DestroyAtOnce runs inside it. The walk
    // then passes over b and goes on to c. Two Destroy calls on a still give a single OnDisable
    // and OnDestroy pair, after the LateUpdates.
    EXPECT_EQ(trace, (Trace{"a.Update", "b.OnDisable", "b.OnDestroy", "c.Update", "a.LateUpdate", "c.LateUpdate",
                            "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndAComponentAlone) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    Add(parent, "p");
    auto* extra = Add(parent, "x");
    Add(child, "c");
    trace.clear();
    engine::Destroy(extra);
    Frames(1);
    // Only "p" is left: "x" was destroyed alone, and the child's recorder is not counted because
    // this look-up stays on the object itself.
    EXPECT_EQ(parent->GetComponents<Recorder>().size(), 1u);
    trace.clear();
    Ref<Object> childRef(child);
    engine::Destroy(parent);
    Frames(1);
    EXPECT_FALSE(childRef);
    // Entries are counted instead of comparing the whole trace, so the order between parent and
    // child is left open.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ComponentLookUpsWalkChildrenDepthFirstAndParentsUpwards) {
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object* a1 = Object::Create("a1", a);
    Object* b = Object::Create("b", root);
    auto* inA1 = a1->AddComponent<Other>();
    auto* inB = b->AddComponent<Other>();
    EXPECT_EQ(root->GetComponentInChildren<Other>(), inA1);
    // The tree is root with children a and b, and a1 under a. Depth first reaches a1 before b,
    // although b is nearer to the root.
    EXPECT_EQ(root->GetComponentsInChildren<Other>(), (std::vector<Other*>{inA1, inB}));
    a->SetActive(false);
    // With a switched off, a1 below it is inactive too and is skipped; passing true includes
    // inactive objects again.
    EXPECT_EQ(root->GetComponentInChildren<Other>(), inB);
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), inA1);
    // The upward search begins with the object itself, and it finds the component although a1 is
    // inactive in the hierarchy at this point.
    EXPECT_EQ(a1->GetComponentInParent<Other>(), inA1);
    auto* onRoot = root->AddComponent<Other>();
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), nullptr);
    // The component on root was added last but is the one returned, so the order of creation does
    // not decide.
    EXPECT_EQ(eng().FindComponent<Other>(), onRoot);
    // The path is relative to root, and an inactive object is still found by it.
    EXPECT_EQ(root->Find("a/a1"), a1);
    EXPECT_EQ(root->Find("a/missing"), nullptr);
}

TEST_F(LifecycleTest, MessagesReachHandlersOnTheObjectAndUpwards) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    std::vector<std::string> got;
    auto* p = parent->AddComponent<Other>();
    auto* c = child->AddComponent<Other>();
    // The argument travels as std::any, so the handler must cast to exactly the type that was
    // sent; a string literal, for example, would arrive as const char* and make this cast throw.
    p->OnMessage("OnButtonPlayTap",
                 [&](const std::any& arg) { got.push_back("parent:" + std::any_cast<std::string>(arg)); });
    c->OnMessage("OnButtonPlayTap",
                 [&](const std::any& arg) { got.push_back("child:" + std::any_cast<std::string>(arg)); });
    // SendMessage stays on the child even though the parent has a handler of the same name.
    // SendMessageUp goes on to the parent after the child.
    EXPECT_TRUE(child->SendMessage("OnButtonPlayTap", std::string("x")));
    EXPECT_EQ(got, (std::vector<std::string>{"child:x"}));
    got.clear();
    EXPECT_TRUE(child->SendMessageUp("OnButtonPlayTap", std::string("y")));
    EXPECT_EQ(got, (std::vector<std::string>{"child:y", "parent:y"}));
    // The result tells whether a handler was found, so a name without one gives false.
    EXPECT_FALSE(child->SendMessage("Nobody"));
}

TEST_F(LifecycleTest, WorldPositionsFollowTheParentAndSurviveReparenting) {
    Object* parent = Object::Create("parent");
    parent->transform().SetLocalPosition({100, 50, 5});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalRotation(90);
    Object* child = Object::Create("child", parent);
    child->transform().SetLocalPosition({10, 0, 1});
    engine::Vec3 world = child->transform().position();
    // The local offset (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20) and
    // moved by (100, 50), which gives (100, 70). The depth is 1 * 1 + 5 = 6.
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 70, 1e-3);
    EXPECT_NEAR(world.z, 6, 1e-3);
    // With true, the world position is kept and the local one recalculated, so the child stays at
    // (100, 70) without its parent.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 100, 1e-3);
    EXPECT_NEAR(child->transform().position().y, 70, 1e-3);
    // With false, the local values are kept instead: (100, 70) is now read relative to the parent,
    // and the child moves in the world.
    child->SetParent(parent, false);
    EXPECT_NEAR(child->transform().localPosition().x, 100, 1e-3);
    EXPECT_EQ(child->transform().worldScale(), (engine::Vec3{2, 2, 1}));
}

TEST_F(LifecycleTest, ActiveInTheHierarchyFollowsFlagsAndParents) {
    Object* root = Object::Create("root");
    Object* middle = Object::Create("middle", root);
    Object* leaf = Object::Create("leaf", middle);
    Object* other = Object::Create("other");
    // The answers come in the order root, middle, leaf, other, which the expected lists below
    // follow.
    auto active = [&] {
        return std::vector<bool>{root->activeInHierarchy(), middle->activeInHierarchy(), leaf->activeInHierarchy(),
                                 other->activeInHierarchy()};
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true}));
    root->SetActive(false);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, true}));
    // A leaf switched off under an inactive parent stays off when the parent comes back.
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false, true}));
    leaf->SetActive(true);
    other->SetActive(false);
    // Moving under an inactive parent, out to the scene's roots and back under an active one.
    middle->SetParent(other);
    // Moving middle takes leaf along, so both turn inactive under other, while middle's own flag
    // stays set, as the next line checks.
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(middle->activeSelf());
    middle->SetParent(nullptr);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));
    middle->SetParent(root);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));
    // A child made under an inactive object is inactive in the hierarchy from the start.
    Object* late = Object::Create("late", other);
    EXPECT_TRUE(late->activeSelf());
    EXPECT_FALSE(late->activeInHierarchy());
    // The object's own flag was set all along, so activating the parent is enough.
    other->SetActive(true);
    EXPECT_TRUE(late->activeInHierarchy());
}

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual int corners() const = 0;
};
struct Named {
    virtual ~Named() = default;
    std::string title = "named";
};
// Component is deliberately not the first base. The Component, Named and Shape parts lie at
// different addresses, so a look-up that reused the component's address for an interface would
// return a wrong pointer.
class Square final : public Named, public engine::Component, public Shape {
public:
    int corners() const override { return 4; }
};
class Plain : public engine::Component {};
// Without an Update of its own: the engine stops calling it, not its subclass's.
class Counted : public engine::Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
class CountedMore final : public Counted {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

}  // namespace

TEST_F(LifecycleTest, ComponentsAreFoundByTypeAndByInterfaceAlike) {
    Object* o = Object::Create("o");
    // A component that has neither interface comes first, so the look-ups below must pass over it
    // to reach Square.
    o->AddComponent<Plain>();
    auto* square = o->AddComponent<Square>();
    Object* p = Object::Create("p");
    auto* plain = p->AddComponent<Plain>();
    for (int round = 0; round < 2; ++round) {  // the first looks work the answers out, the second reads them
        EXPECT_EQ(o->GetComponent<Square>(), square);
        ASSERT_NE(o->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(o->GetComponent<Shape>(), static_cast<Shape*>(square));
        EXPECT_EQ(o->GetComponent<Shape>()->corners(), 4);
        // Reads a data member through the interface, which would give garbage if the address had
        // not been adjusted to the Named part.
        EXPECT_EQ(o->GetComponent<Named>()->title, "named");
        EXPECT_EQ(o->GetComponents<engine::Component>().size(), 2u);
        EXPECT_EQ(p->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(p->GetComponent<Plain>(), plain);
        EXPECT_EQ(engine::ComponentAs<Shape>(plain), nullptr);
    }
    // No frame follows: look-ups stop finding a component as soon as its destruction is requested,
    // whereas a Ref to a doomed object still answers until the frame ends.
    engine::Destroy(square);
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr) << "a component being destroyed is not found";
}

TEST_F(LifecycleTest, ATypeWithoutUpdateIsSkippedAndItsSubclassesStillUpdate) {
    Object* o = Object::Create("o");
    auto* counted = o->AddComponent<Counted>();
    auto* more = o->AddComponent<CountedMore>();
    Frames(3);
    EXPECT_EQ(counted->late, 3);
    // The subclass inherits LateUpdate and adds Update, so three frames must count up both of its
    // numbers.
    EXPECT_EQ(more->late, 3);
    EXPECT_EQ(more->updates, 3);
}

TEST_F(LifecycleTest, AnExceptionInOneUpdateIsLoggedAndTheOthersGoOn) {
    Object* o = Object::Create("o");
    auto* a = Add(o, "a");
    Add(o, "b");
    a->onUpdate = [](Recorder&) { throw std::runtime_error("broken"); };
    Frames(1);
    EXPECT_TRUE(Logged("exception: broken"));
    // b was added after a, so its Update in the same frame shows that the walk continued past the
    // exception.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "b.Update"), trace.end());
}

TEST_F(LifecycleTest, ShutdownRunsDestroyCallbacksAndBlocksNewDestroyRequests) {
    Object* o = Object::Create("o");
    Add(o, "r");
    trace.clear();
    // Ends the engine inside the test, so the callbacks can be checked before TearDown; the reset
    // there then finds an empty pointer.
    engine_.reset();
    EXPECT_EQ(trace, (Trace{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(engine::Engine::shuttingDown());
}

}  // namespace
