// Singleton bases: where the instance lives, when it is made, and what happens once it is gone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/scene_builder.h"
#include "framework/global_singleton.h"
#include "framework/singleton_behaviour.h"
#include "tests/engine/core/engine_fixture.h"

using engine::Object;
using engine::Ref;

namespace {

// Checks the singleton bases through small probe services that tally their DoAwake and DoDestroy
// calls in static counters. Each test asks current() for an instance, then loads scenes, steps
// frames or destroys objects, and compares pointers, names and tallies. The counters outlive the
// engine, so the fixture zeroes them before each test, while a test that replaces the engine goes
// on counting across both runs. Order matters throughout: whether current() is asked before or
// after a component wakes decides which instance is used and what its object is called.
struct Counts {
    int awakes = 0;
    int destroys = 0;
};

// ---- plain objects

class PlainService : public VoTech::GlobalSingleton<PlainService> {
public:
    static inline Counts counts;
    PlainService* seenInAwake = nullptr;

protected:
    void DoAwake() override {
        ++counts.awakes;
        // Asking for the instance from inside its own set-up works only if the base publishes it
        // before calling this hook.
        seenInAwake = current();
    }
    void DoDestroy() override { ++counts.destroys; }
};

// Service and helper each name the other as a template argument, so one has to be declared ahead.
class ClockHelper;
class ClockService : public VoTech::GlobalSingletonWithBehaviour<ClockService, ClockHelper> {
public:
    static inline Counts counts;
    int frames = 0;

protected:
    void DoAwake() override { ++counts.awakes; }
    void DoDestroy() override { ++counts.destroys; }
};

// Forwards the engine's per-frame call to its service.
class ClockHelper : public VoTech::GlobalSingletonHelper<ClockService> {
public:
    void Update() override {
        // The null check lets a frame pass without effect when the helper has no service to
        // forward to.
        if (ClockService* s = singleton()) ++s->frames;
    }
};

// Writing "class NamedService" inside the argument list also declares it in this namespace, so no
// separate forward declaration is needed.
class NamedHelper : public VoTech::GlobalSingletonHelper<class NamedService> {};
class NamedService : public VoTech::GlobalSingleton2<NamedService, NamedHelper> {
protected:
    // Replaces the name the helper's object would carry; ClockService, which has no such override,
    // gets its own type name.
    std::string ResolveHelperName() const override { return "VoInputManager"; }
    NamedHelper* AddHelper(Object* holder) override { return holder->AddComponent<NamedHelper>(); }
};

// ---- components

class GlobalService : public VoTech::GlobalSingletonBehaviour<GlobalService> {
public:
    static inline Counts counts;

protected:
    void DoAwake() override { ++counts.awakes; }
    void DoDestroy() override { ++counts.destroys; }
};

class AutoService : public VoTech::AutoSingletonBehaviour<AutoService> {
public:
    static inline Counts counts;

protected:
    void DoAwake() override { ++counts.awakes; }
    void DoDestroy() override { ++counts.destroys; }
};

class SceneService : public VoTech::SingletonBehaviour<SceneService> {
public:
    static inline Counts counts;

protected:
    void DoAwake() override { ++counts.awakes; }
    void DoDestroy() override { ++counts.destroys; }
};

// Has no behaviour of its own. A Ref to it shows whether a duplicate singleton took its whole
// object along or only itself.
class Bystander : public engine::Component {};

// Reads GlobalService::current from its own Awake, before the scene's GlobalService has woken.
class EarlyReader : public engine::Component {
public:
    // Static, so the test can read the result without finding the component. It keeps its value
    // between tests and has to be cleared before use.
    static inline GlobalService* seen = nullptr;
    void Awake() override { seen = GlobalService::current(); }
};

class SingletonTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Only the counters are cleared here; the static fields of EarlyReader and ShutdownWatcher
        // are reset by the tests that use them.
        PlainService::counts = {};
        ClockService::counts = {};
        GlobalService::counts = {};
        AutoService::counts = {};
        SceneService::counts = {};
    }
    void LoadEmptyScene(const std::string& name) {
        // Replaces the active scene with one that has no objects, so whatever is still there
        // afterwards lives in the persistent scene.
        eng().builder().LoadSceneNow(name, nlohmann::json{{"objects", nlohmann::json::array()}});
    }
    // Null until something has made the container, which lets tests show that a look-up created
    // nothing.
    Object* Singletons() { return eng().persistentScene().FindRoot("Singletons"); }
};

TEST_F(SingletonTest, APlainSingletonIsMadeOnceAndSeesItselfInItsOwnAwake) {
    PlainService* first = PlainService::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seenInAwake, first);
    EXPECT_EQ(PlainService::current(), first);
    EXPECT_EQ(PlainService::counts.awakes, 1);
}

TEST_F(SingletonTest, AHelperOwnedServiceMakesOneNamedHelperUnderSingletons) {
    ClockService* service = ClockService::current();
    ASSERT_NE(service, nullptr);
    Object* container = Singletons();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->childCount(), 1u);
    EXPECT_EQ(container->child(0)->name(), "ClockService");
    EXPECT_EQ(service->helper()->object(), container->child(0));
    EXPECT_EQ(service->helper()->singleton(), service);

    NamedService::current();
    ASSERT_EQ(container->childCount(), 2u);
    EXPECT_EQ(container->child(1)->name(), "VoInputManager");

    LoadEmptyScene("next");
    // Three frames mean three Update calls, each adding one, so frames goes from 0 to 3. The exact
    // count also shows that the scene load neither stopped the helper nor left a second one
    // forwarding.
    Frames(3);
    EXPECT_EQ(Singletons(), container) << "one container, kept across the scene load";
    EXPECT_EQ(eng().FindObject("ClockService"), container->child(0));
    EXPECT_EQ(service->frames, 3) << "the helper passes on the engine's per-frame call";
}

TEST_F(SingletonTest, DestroyingTheHelperEndsThePlainObjectOnceAndNothingIsMadeAgain) {
    ClockService* service = ClockService::current();
    // The Ref turns false when the helper is destroyed, while the plain service object stays
    // readable through its raw pointer.
    Ref<ClockHelper> helper = service->helper();
    engine::DestroyAtOnce(helper->object());
    EXPECT_FALSE(helper);
    EXPECT_EQ(ClockService::counts.destroys, 1);
    EXPECT_TRUE(service->isDestroyed());
    // A second Destroy has no effect: the helper's end already ran DoDestroy, and the tally stays
    // at 1.
    service->Destroy();
    EXPECT_EQ(ClockService::counts.destroys, 1);
    // Unlike the component singletons, current() still returns the ended object rather than null,
    // so a caller that needs a live one has to ask isDestroyed().
    EXPECT_EQ(ClockService::current(), service);
    EXPECT_EQ(ClockService::counts.awakes, 1);
    EXPECT_EQ(Singletons()->childCount(), 0u);
}

TEST_F(SingletonTest, AGlobalSingletonMadeByCurrentLivesUnderSingletonsAndIsAbsentForGoodOnceDestroyed) {
    GlobalService* made = GlobalService::current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object()->name(), "GlobalService");
    EXPECT_EQ(made->object()->parent(), Singletons());
    EXPECT_EQ(GlobalService::counts.awakes, 1);

    LoadEmptyScene("next");
    EXPECT_EQ(GlobalService::current(), made) << "it survives scene loads";

    engine::DestroyAtOnce(made->object());
    EXPECT_EQ(GlobalService::counts.destroys, 1);
    EXPECT_EQ(GlobalService::current(), nullptr);
    // Neither an explicit Initialize nor another scene load brings the instance back; awakes stays
    // at 1 from the first creation.
    GlobalService::Initialize();
    LoadEmptyScene("again");
    EXPECT_EQ(GlobalService::current(), nullptr);
    EXPECT_EQ(GlobalService::counts.awakes, 1);
}

TEST_F(SingletonTest, AGlobalSingletonFoundInASceneKeepsItsPlaceAndGoesWithItsScene) {
    Object* authored = Object::Create("Authored");
    // The component wakes as it is added, so it is already the instance when current() is asked
    // and no look-up renames or moves it.
    auto* placed = authored->AddComponent<GlobalService>();
    EXPECT_EQ(GlobalService::current(), placed);
    EXPECT_EQ(authored->name(), "Authored") << "set up by the engine, it keeps its authored name";
    EXPECT_EQ(authored->parent(), nullptr);
    EXPECT_EQ(Singletons(), nullptr);

    LoadEmptyScene("next");
    EXPECT_EQ(GlobalService::counts.destroys, 1);
    EXPECT_EQ(GlobalService::current(), nullptr) << "absent for the rest of the run";
    EXPECT_EQ(Singletons(), nullptr);
}

TEST_F(SingletonTest, AGlobalSingletonFoundBeforeItsSetUpGetsItsNameAndIsSetUpAtOnce) {
    // The scene data names components by these strings, so both types have to be registered before
    // the load.
    engine::ComponentRegistry::Register<EarlyReader>("SingletonTest.EarlyReader");
    engine::ComponentRegistry::Register<GlobalService>("SingletonTest.GlobalService");
    EarlyReader::seen = nullptr;
    // Reader is listed first so that its Awake runs while Placed has not yet woken. In the other
    // order the service would be set up by the engine and keep the name "Placed".
    eng().builder().LoadSceneNow("authored", nlohmann::json::parse(R"({"objects": [
        {"name": "Reader", "components": [{"type": "SingletonTest.EarlyReader"}]},
        {"name": "Placed", "components": [{"type": "SingletonTest.GlobalService"}]}]})"));
    Object* placed = eng().activeScene().FindRoot("GlobalService");
    ASSERT_NE(placed, nullptr) << "renamed by the look-up";
    EXPECT_EQ(EarlyReader::seen, placed->GetComponent<GlobalService>());
    EXPECT_EQ(GlobalService::current(), EarlyReader::seen);
    // The look-up ran DoAwake early, and the engine's own wake-up later does not run it again.
    EXPECT_EQ(GlobalService::counts.awakes, 1);
    EXPECT_EQ(Singletons(), nullptr);
}

TEST_F(SingletonTest, ADuplicateGlobalSingletonDestroysItsWholeObject) {
    GlobalService* first = GlobalService::current();
    Object* other = Object::Create("other");
    Ref<Bystander> bystander = other->AddComponent<Bystander>();
    other->AddComponent<GlobalService>();
    // The duplicate's object is checked after a frame, which gives a deferred destruction time to
    // finish.
    Frames(1);
    EXPECT_FALSE(bystander) << "the duplicate's object went, with its other components";
    EXPECT_EQ(GlobalService::current(), first);
    // Neither hook ran for the duplicate: the single awake belongs to the first instance, and its
    // removal is not counted as a destroy.
    EXPECT_EQ(GlobalService::counts.awakes, 1);
    EXPECT_EQ(GlobalService::counts.destroys, 0);
}

TEST_F(SingletonTest, AnAutoSingletonIsMadeAfreshUnderAFreshContainerAfterASceneLoad) {
    AutoService* first = AutoService::current();
    ASSERT_NE(first, nullptr);
    // Held as Refs, the container and the old instance can still be tested for existence after the
    // load has destroyed them.
    Ref<Object> container = first->object()->parent();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->name(), "AutoSingletons");
    EXPECT_EQ(first->object()->name(), "AutoService");
    Ref<AutoService> old = first;

    LoadEmptyScene("next");
    EXPECT_FALSE(old);
    EXPECT_FALSE(container);
    EXPECT_EQ(AutoService::counts.destroys, 1);

    AutoService* second = AutoService::current();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->object()->parent()->name(), "AutoSingletons");
    EXPECT_EQ(second->object()->scene(), &eng().activeScene());
    // One awake per instance makes 2, against the single destroy of the first.
    EXPECT_EQ(AutoService::counts.awakes, 2);
}

TEST_F(SingletonTest, ADuplicateAutoSingletonOnAnAuthoredObjectDestroysOnlyItself) {
    AutoService* first = AutoService::current();
    Object* authored = Object::Create("authored");
    Ref<Bystander> bystander = authored->AddComponent<Bystander>();
    Ref<AutoService> duplicate = authored->AddComponent<AutoService>();
    Frames(1);
    EXPECT_FALSE(duplicate);
    // The authored object and its other components stay, where a duplicate GlobalService would
    // have taken them along.
    EXPECT_TRUE(bystander);
    EXPECT_EQ(AutoService::current(), first);
}

TEST_F(SingletonTest, ASceneSingletonIsOnlyFoundAndTheOneSetUpLastIsCurrent) {
    EXPECT_EQ(SceneService::current(), nullptr);
    EXPECT_EQ(eng().activeScene().rootCount(), 0u) << "nothing is made";

    auto* a = Object::Create("a")->AddComponent<SceneService>();
    auto* b = Object::Create("b")->AddComponent<SceneService>();
    EXPECT_EQ(SceneService::current(), b);
    engine::DestroyAtOnce(b->object());
    // Destroying the newest makes the earlier one current again without a second DoAwake, so
    // awakes stays at 2.
    EXPECT_EQ(SceneService::current(), a);
    EXPECT_EQ(SceneService::counts.awakes, 2);
    EXPECT_EQ(SceneService::counts.destroys, 1);
}

// What a component asks of the singletons while the engine tears down.
class ShutdownWatcher : public engine::Component {
public:
    // Proves that OnDestroy really ran; without it, anyMade could be false merely because nobody
    // asked.
    static inline bool asked = false;
    static inline bool anyMade = false;
    void OnDestroy() override {
        asked = true;
        // The chain stops at the first non-null answer, so anyMade is false only when all four
        // have been asked and all four returned null.
        anyMade =
            GlobalService::current() || AutoService::current() || ClockService::current() || PlainService::current();
    }
};

TEST_F(SingletonTest, NothingIsMadeWhileTheEngineShutsDown) {
    ShutdownWatcher::asked = ShutdownWatcher::anyMade = false;
    Object::Create("watcher")->AddComponent<ShutdownWatcher>();
    // No service has been requested before this point, so a non-null answer during teardown could
    // only come from a new instance.
    engine_.reset();
    EXPECT_TRUE(ShutdownWatcher::asked);
    EXPECT_FALSE(ShutdownWatcher::anyMade);
    EXPECT_EQ(GlobalService::counts.awakes + AutoService::counts.awakes + ClockService::counts.awakes +
                  PlainService::counts.awakes,
              0);
    EXPECT_EQ(VoTech::SingletonContainers::Global(), nullptr);
    EXPECT_EQ(GlobalService::current(), nullptr) << "and nothing without an engine";
    engine_ = std::make_unique<engine::Engine>();
}

TEST_F(SingletonTest, ANewRunStartsWithFreshSingletons) {
    GlobalService* first = GlobalService::current();
    ClockService::current();
    engine::DestroyAtOnce(first->object());
    // The absence lasts for this run only; the same call succeeds once a new engine exists.
    EXPECT_EQ(GlobalService::current(), nullptr);

    engine_.reset();
    EXPECT_EQ(ClockService::counts.destroys, 1) << "the helper ended with the engine";
    engine_ = std::make_unique<engine::Engine>();
    EXPECT_NE(GlobalService::current(), nullptr);
    ClockService* freshClock = ClockService::current();
    ASSERT_NE(freshClock, nullptr);
    EXPECT_NE(freshClock->helper(), nullptr);
    // One awake in each run makes 2, while destroys stays at 1 because the second clock is still
    // live.
    EXPECT_EQ(ClockService::counts.awakes, 2);
    EXPECT_EQ(ClockService::counts.destroys, 1);
}

TEST(ShortTypeNameTest, DropsNamespacesEnclosingClassesAndTemplateArguments) {
    EXPECT_EQ(VoTech::ShortTypeName<GlobalService>(), "GlobalService");
    // The argument has its own "::", so cutting at the last one in the full name would leave
    // "ClockService>" instead of the template's name.
    EXPECT_EQ(VoTech::ShortTypeName<VoTech::GlobalSingletonHelper<ClockService>>(), "GlobalSingletonHelper");
    // std::string is an alias, so the name that comes out is that of the underlying template.
    EXPECT_EQ(VoTech::ShortTypeName<std::string>(), "basic_string");
}

}  // namespace
