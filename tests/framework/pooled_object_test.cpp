// Pooled objects and the per-frame auto-release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_builder.h"
#include "framework/auto_release_manager.h"
#include "framework/pooled_object.h"
#include "tests/engine/core/engine_fixture.h"

using engine::Object;
using engine::Ref;

namespace {

// Tests the reference count, the pool kept for each type, and the manager that releases
// handed-over objects once a frame. A Cookie passes through Acquire, which runs Initialize, and
// through the Release that brings its count to zero, which runs Cleanup and then pools or deletes
// it; Counts records these events. Counters and pools are static and outlive a test, so the tests
// use different tags and can expect exact totals. The auto-release tests step whole frames and
// check in which frame the release happens.
struct Counts {
    int initializes = 0;
    int cleanups = 0;
    int deletes = 0;
};

// A pooled type per tag, so that every test starts with an empty pool of its own.
template <int Tag>
class Cookie : public VoTech::PooledObject<Cookie<Tag>, int> {
public:
    static inline Counts counts;
    static Cookie* Acquire(int value) { return Cookie::AcquireInternal(value); }
    // Counts real deletions only: an instance that goes to the pool is cleaned up but not
    // destroyed.
    ~Cookie() override { ++counts.deletes; }
    int value = 0;
    std::function<void()> onCleanup;

protected:
    void Initialize(int v) override {
        value = v;
        ++counts.initializes;
    }
    void Cleanup() override {
        ++counts.cleanups;
        // Marks a cleaned-up instance, so a sensible value after reuse must come from a new
        // Initialize.
        value = -1;
        // The callback is moved out before it runs, so it runs once even if it leads back here.
        // The reset afterwards is needed because a moved-from std::function has an unspecified
        // state.
        if (auto f = std::move(onCleanup)) f();
        onCleanup = nullptr;
    }
};

TEST(PooledObjectTest, SixReleasesPoolFiveAndDeleteTheSixthAtOnce) {
    using C = Cookie<1>;
    std::vector<C*> made;
    for (int i = 0; i < 6; ++i) made.push_back(C::Acquire(i));
    // These handles do not add to the count: one Release for each object is still enough to clean
    // it up.
    std::vector<Ref<C>> handles(made.begin(), made.end());
    for (C* c : made) c->Release();
    EXPECT_EQ(C::counts.cleanups, 6);
    EXPECT_EQ(C::pooledCount(), 5u);
    EXPECT_EQ(C::counts.deletes, 1) << "the sixth is deleted, not kept";
    for (auto& h : handles) EXPECT_FALSE(h) << "no handle outlives a release";

    std::vector<C*> again;
    for (int i = 0; i < 6; ++i) again.push_back(C::Acquire(10 + i));
    // The pool gives back the last one in first: again[0] is made[4] and again[4] is made[0]. The
    // loop stops at five because made[5] was deleted and the sixth object is a new one.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(again[static_cast<std::size_t>(i)], made[static_cast<std::size_t>(4 - i)]) << i;
    EXPECT_EQ(C::pooledCount(), 0u);
    // Six first acquisitions and six later ones: reused instances are initialized again too.
    EXPECT_EQ(C::counts.initializes, 12);
    EXPECT_EQ(again[0]->value, 10);
    EXPECT_EQ(again[0]->refCount(), 1);
    for (auto& h : handles) EXPECT_FALSE(h) << "a reused instance does not answer to an old handle";
    Ref<C> fresh = again[0];
    EXPECT_EQ(fresh.get(), again[0]);
    for (C* c : again) c->Release();
}

TEST(PooledObjectTest, AMisuseAtZeroRaisesAndLeavesTheCountAlone) {
    using C = Cookie<2>;
    C* c = C::Acquire(1);
    EXPECT_EQ(c->Retain(), c);
    EXPECT_EQ(c->refCount(), 2);
    c->Release();
    EXPECT_EQ(C::counts.cleanups, 0);
    c->Release();
    EXPECT_EQ(C::counts.cleanups, 1);
    EXPECT_EQ(C::pooledCount(), 1u);
    // The first round releases and the second retains; both must raise at zero, and a count that
    // moved in the first would show before the second.
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0) c->Release();
            else c->Retain();
            ADD_FAILURE() << "no error raised";
        } catch (const VoTech::InvalidOperationError& e) { EXPECT_STREQ(e.what(), "Object is already released"); }
        EXPECT_EQ(c->refCount(), 0);
    }
    EXPECT_EQ(C::counts.cleanups, 1);
}

TEST(PooledObjectTest, TwoTypesKeepSeparatePools) {
    Cookie<3>::Acquire(0)->Release();
    EXPECT_EQ(Cookie<3>::pooledCount(), 1u);
    EXPECT_EQ(Cookie<4>::pooledCount(), 0u);
    Cookie<4>* other = Cookie<4>::Acquire(0);
    EXPECT_EQ(Cookie<3>::pooledCount(), 1u);
    other->Release();
}

class AutoReleaseTest : public enginetest::EngineTest {};

TEST_F(AutoReleaseTest, AnAutoReleasedObjectIsReleasedAtTheManagersNextStep) {
    using C = Cookie<10>;
    C* kept = C::Acquire(1);
    C* dropped = C::Acquire(2);
    EXPECT_EQ(kept->AutoRelease(), kept);
    dropped->AutoRelease();
    // Brings this count to 2, so the manager's single release leaves it at 1 while the other
    // object drops from 1 to 0.
    kept->Retain();

    auto* manager = VoTech::AutoReleaseManager::current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->object()->name(), "AutoReleaseManager");
    EXPECT_EQ(manager->object()->parent()->name(), "AutoSingletons");
    EXPECT_EQ(manager->pendingCount(), 2u);

    Frames(1);
    EXPECT_EQ(C::counts.cleanups, 1);
    EXPECT_EQ(C::pooledCount(), 1u);
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_EQ(manager->pendingCount(), 0u);
    kept->Release();
}

// Hands a fresh object to the auto-release in its Update, one frame in the test.
class Handing : public engine::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (auto f = std::move(onUpdate)) f();
        onUpdate = nullptr;
    }
};

TEST_F(AutoReleaseTest, WhatIsHandedOverBeforeTheManagersStepGoesThisFrameAndAfterItTheNext) {
    using Early = Cookie<11>;
    using Late = Cookie<12>;
    auto* before = Object::Create("before")->AddComponent<Handing>();
    // Called only to bring the manager into being between the two components. The test depends on
    // this order: one updates before the manager's step, the other after it.
    VoTech::AutoReleaseManager::current();
    auto* after = Object::Create("after")->AddComponent<Handing>();
    Frames(1);

    Ref<Early> early;
    Ref<Late> late;
    before->onUpdate = [&] { early = Early::Acquire(1)->AutoRelease(); };
    after->onUpdate = [&] { late = Late::Acquire(2)->AutoRelease(); };
    Frames(1);
    EXPECT_FALSE(early) << "released in the same frame";
    ASSERT_TRUE(late) << "handed over after the manager's step: kept to the next frame";
    EXPECT_EQ(late->value, 2);
    Frames(1);
    EXPECT_FALSE(late);
    EXPECT_EQ(Early::counts.cleanups + Late::counts.cleanups, 2);
}

TEST_F(AutoReleaseTest, ACleanupThatAutoReleasesAnotherIsReleasedInTheSamePass) {
    using C = Cookie<13>;
    C* outer = C::Acquire(1);
    C* inner = C::Acquire(2);
    // The callback runs while the manager is working through its list, so the list grows during
    // the pass. One frame must still empty it.
    outer->onCleanup = [inner] { inner->AutoRelease(); };
    outer->AutoRelease();
    Frames(1);
    EXPECT_EQ(C::counts.cleanups, 2);
    EXPECT_EQ(VoTech::AutoReleaseManager::current()->pendingCount(), 0u);
}

TEST_F(AutoReleaseTest, AnObjectHandedOverTwiceIsReleasedTwice) {
    using C = Cookie<14>;
    C* c = C::Acquire(1);
    // The count is 2 and the object is registered twice, so the two releases end at zero with one
    // clean-up. Dropping the duplicate would leave it at 1.
    c->Retain();
    c->AutoRelease();
    c->AutoRelease();
    Frames(1);
    EXPECT_EQ(C::counts.cleanups, 1);
    EXPECT_EQ(C::pooledCount(), 1u);
}

TEST_F(AutoReleaseTest, WhatIsPendingWhenTheSceneEndsIsReleasedThen) {
    using C = Cookie<15>;
    C* a = C::Acquire(1);
    C* b = C::Acquire(2);
    a->onCleanup = [b] { b->AutoRelease(); };
    a->AutoRelease();
    // No frame is stepped here, so the releases can only come from the manager's end with the old
    // scene.
    eng().builder().LoadSceneNow("next", nlohmann::json{{"objects", nlohmann::json::array()}});
    EXPECT_EQ(C::counts.cleanups, 2) << "also what a clean-up hands over while the manager ends";
    EXPECT_EQ(C::pooledCount(), 2u);

    // Takes an instance back from the pool. Cleanup emptied its callback, so the old hand-over
    // does not run again and the total rises by one.
    C::Acquire(3)->AutoRelease();
    engine_.reset();
    EXPECT_EQ(C::counts.cleanups, 3) << "and at shutdown";
    // The fixture's TearDown still has to run, and engine_ must not be null by then.
    engine_ = std::make_unique<engine::Engine>();
}

TEST_F(AutoReleaseTest, AFailingReleaseIsLoggedAndTheOthersGoOn) {
    using Stale = Cookie<16>;
    using Good = Cookie<17>;
    Stale* stale = Stale::Acquire(1);
    stale->Release();
    auto* manager = VoTech::AutoReleaseManager::current();
    // The pointer is still valid because the released instance sits in the pool. It is registered
    // first, so the second object's clean-up proves that the pass went on after the error.
    manager->Register(stale);  // already released: its Release raises
    Good::Acquire(2)->AutoRelease();
    Frames(1);
    EXPECT_TRUE(Logged("Object is already released"));
    EXPECT_EQ(Good::counts.cleanups, 1);
    EXPECT_EQ(manager->pendingCount(), 0u);
}

}  // namespace
