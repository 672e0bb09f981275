// The opacity tree: products down the tree, the two alpha rules, the order of pushes, the start and destroy
// rules, and receivers that are destroyed while they are still registered.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/scene_builder.h"
#include "render/opacity/opacity_alpha.h"
#include "render/opacity/opacity_animator.h"
#include "render/opacity/opacity_controller.h"
#include "render/opacity/opacity_leaf.h"
#include "render/opacity/opaque_controllable.h"
#include "tests/render/render_fixture.h"

using engine::Object;
using VoTech::VoOpacityController;

namespace {

// A visual that follows the leaf contract and records the alpha it would write by both rules.
class RecordingLeaf final : public engine::Component, public VoTech::IVoOpacityControllable {
public:
    // The leaf's fields are declared as if they were this component's own, so scene data can put
    // startOpacity and opacityController directly on a RecordingLeaf entry, as the scene tests
    // below do.
    void Fields(engine::FieldSet& f) override { leaf.Fields(f); }
    void Start() override {
        // Both Start and ControllerOpacityChanged can reach Apply, and the leaf's return values
        // decide which of them does. ALeafStartedLateTakesTheStoredPush holds the pair to exactly
        // one Apply for the first frame.
        if (leaf.Start(this)) Apply();
    }
    void OnDestroy() override { leaf.Destroy(this); }
    // The order matters: the value is recorded and the hook runs before the leaf takes the value
    // in. A hook can therefore destroy another receiver while the controller is still in the
    // middle of its push.
    void ControllerOpacityChanged(float value) override {
        pushes.push_back(value);
        if (onPush) onPush(value);
        if (leaf.ParentChanged(value)) Apply();
    }
    // Both alphas come from the same effective opacity, so a difference between them is due to the
    // rule alone: 0.75 gives 192 for a quad and 191 for a sprite.
    void Apply() {
        quadAlpha = VoTech::VoOpacityAlpha::QuadAlpha(leaf.effectiveOpacity());
        spriteAlpha = VoTech::VoOpacityAlpha::ChannelByte(leaf.effectiveOpacity());
        ++applies;
    }

    VoTech::VoOpacityLeaf leaf;
    std::vector<float> pushes;
    // Empty unless a test sets it. The caller checks it first, because calling an empty
    // std::function throws.
    std::function<void(float)> onPush;
    // -1 lies outside the 0 to 255 that both rules give, so an alpha check cannot pass by accident
    // before the first Apply.
    int quadAlpha = -1, spriteAlpha = -1, applies = 0;
};

// A receiver that never unregisters: what a careless visual would be.
class CarelessReceiver final : public engine::Component, public VoTech::IVoOpacityControllable {
public:
    void ControllerOpacityChanged(float value) override {
        calls.push_back(value);
        if (order) order->push_back(this);
    }
    std::vector<float> calls;
    // Not owned, and shared by several receivers so that their calls land in one sequence. A test
    // that points it at a local vector must set it back to null before the vector ends, since a
    // controller still pushes 1 to its live receivers when it is destroyed.
    std::vector<const CarelessReceiver*>* order = nullptr;
};

// A target is an engine instance (held by a checked handle).
class OpaqueTarget final : public engine::Instance, public VoTech::IVoOpaque {
public:
    float opacity() const override { return value; }
    void SetOpacity(float v) override {
        value = v;
        ++sets;
    }
    // Starts at a value no clamped opacity can have, so a check on it proves that something was
    // forwarded.
    float value = -1;
    int sets = 0;
};

// The helpers put each component on an object of its own and fill in its fields after
// AddComponent. That works because AddComponent does not run Start: the fields are read later,
// when a test runs a frame or calls Start itself.
class OpacityTest : public rendertest::RenderTest {
protected:
    // The tree is built from the opacityController links, not from object parents: the objects
    // made here are unrelated to each other. A null parent makes the node a root.
    VoOpacityController* Node(const char* name, float start, VoOpacityController* parent = nullptr) {
        auto* c = Object::Create(name)->AddComponent<VoOpacityController>();
        c->startOpacity = start;
        c->opacityController = parent;
        return c;
    }
    RecordingLeaf* Leaf(const char* name, float start, VoOpacityController* controller) {
        auto* l = Object::Create(name)->AddComponent<RecordingLeaf>();
        l->leaf.startOpacity = start;
        l->leaf.opacityController = controller;
        return l;
    }
};

// The quad rule takes floor(opacity × 256) and the sprite rule rounds opacity × 255, both held to
// 0 to 255. For 0.998 that is floor(255.49) = 255 against round(254.49) = 254.
TEST(OpacityAlphaRules, QuadsFloorTimes256AndSpritesRoundHalvesToEven) {
    struct Case {
        float opacity;
        int quad;
        int sprite;
    };
    // The halves need rows in both directions: 0.5 × 255 = 127.5 goes up to the even 128, while
    // 76.5 goes down to 76. Either row alone would also fit a rule that always rounds halves one
    // way. The rows at 1, 1.8 and -0.5 cover the limits, as 1 × 256 would otherwise give 256.
    const Case cases[] = {
        {0.0f, 0, 0},
        {1.0f, 255, 255},
        {0.5f, 128, 128},
        {0.25f, 64, 64},
        {0.999f, 255, 255},
        {1.8f, 255, 255},
        {0.998f, 255, 254},
        {0.2f, 51, 51},
        // 0.3 × 255 is 76.5 in float: the half goes to the even 76, not up to 77.
        {0.3f, 76, 76},
        {0.6f, 153, 153},
        {0.75f, 192, 191},
        {-0.5f, 0, 0},
    };
    // The opacity is streamed into each check because all rows fail on the same two lines.
    for (const Case& c : cases) {
        EXPECT_EQ(VoTech::VoOpacityAlpha::QuadAlpha(c.opacity), c.quad) << c.opacity;
        EXPECT_EQ(VoTech::VoOpacityAlpha::ChannelByte(c.opacity), c.sprite) << c.opacity;
    }
}

TEST_F(OpacityTest, ThreeLevelsMultiplyDownTheTreeAndBothAlphaRulesApply) {
    VoOpacityController* root = Node("Root", 0.5f);
    VoOpacityController* middle = Node("Middle", 0.8f, root);
    VoOpacityController* inner = Node("Inner", 0.75f, middle);
    RecordingLeaf* leaf = Leaf("Leaf", 1.0f, inner);
    RecordingLeaf* halfLeaf = Leaf("Half", 0.5f, middle);
    // One frame starts every node and leaf. The result does not depend on which starts first,
    // because a receiver registered with an unstarted controller gets 1 and then the real value
    // when that controller starts.
    Frames(1);

    EXPECT_FLOAT_EQ(root->effectiveOpacity(), 0.5f);
    // Each level multiplies by its own opacity: 0.5 × 0.8 = 0.4, then × 0.75 = 0.3 at Inner. Half
    // hangs from Middle instead, so it gets 0.4 × 0.5 = 0.2.
    EXPECT_FLOAT_EQ(middle->effectiveOpacity(), 0.4f);
    EXPECT_FLOAT_EQ(inner->effectiveOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(leaf->leaf.effectiveOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(halfLeaf->leaf.effectiveOpacity(), 0.2f);
    EXPECT_EQ(leaf->quadAlpha, 76);    // floor(0.3 × 256) = 76
    EXPECT_EQ(leaf->spriteAlpha, 76);  // round(76.5) → 76, the even neighbour
    EXPECT_EQ(halfLeaf->quadAlpha, 51);
    EXPECT_EQ(halfLeaf->spriteAlpha, 51);

    // Refading the root refades the whole subtree.
    root->SetOpacity(1);
    // No frame runs after SetOpacity, so the push has to reach the leaf within the call. With the
    // root at 1 the product is 1 × 0.8 × 0.75 = 0.6.
    EXPECT_FLOAT_EQ(inner->effectiveOpacity(), 0.6f);
    EXPECT_FLOAT_EQ(leaf->leaf.effectiveOpacity(), 0.6f);
    EXPECT_EQ(leaf->quadAlpha, 153);
    EXPECT_EQ(leaf->spriteAlpha, 153);
    root->SetOpacity(0);
    EXPECT_EQ(leaf->leaf.effectiveOpacity(), 0.0f);
    EXPECT_EQ(leaf->quadAlpha, 0);
}

TEST_F(OpacityTest, Mul01EdgesThroughTheTree) {
    struct Case {
        float parent, own, effective;
    };
    // The row with parent 2 expects 2 × 0.9 = 1.8: the product has no ceiling of its own, and the
    // alpha rules are what bring 1.8 down to 255. A zero on either side gives 0.
    const Case cases[] = {{0.5f, 0.5f, 0.25f}, {1, 1, 1}, {0, 0.7f, 0}, {2, 0.9f, 1.8f}, {0.6f, 0, 0}};
    for (const Case& c : cases) {
        VoOpacityController* node = Node("Node", c.own);
        // The node has no controller, so the test starts it and then plays the parent's part by
        // pushing the value by hand.
        node->Start();
        node->ControllerOpacityChanged(c.parent);
        EXPECT_FLOAT_EQ(node->effectiveOpacity(), c.effective) << c.parent << " × " << c.own;
        EXPECT_FLOAT_EQ(node->parentOpacity(), c.parent);  // stored as received, not clamped
    }
}

TEST_F(OpacityTest, StartOpacityIsClampedAndASetBeforeStartWins) {
    VoOpacityController* high = Node("High", 1.7f);
    VoOpacityController* low = Node("Low", -0.2f);
    VoOpacityController* set = Node("Set", 0.9f);
    // Before Start, opacity() already answers with the start value.
    EXPECT_FLOAT_EQ(set->opacity(), 0.9f);
    set->SetOpacity(0.3f);
    EXPECT_FLOAT_EQ(set->opacity(), 0.3f);
    // Start must clamp 1.7 to 1 and -0.2 to 0, yet must not write the 0.9 start value over the 0.3
    // that was set earlier.
    Frames(1);
    EXPECT_FLOAT_EQ(high->opacity(), 1.0f);
    EXPECT_FLOAT_EQ(low->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(set->opacity(), 0.3f);
    EXPECT_FLOAT_EQ(set->effectiveOpacity(), 0.3f);
}

TEST_F(OpacityTest, UnchangedValuesPushNothing) {
    VoOpacityController* node = Node("Node", 1);
    auto* receiver = Object::Create("R")->AddComponent<CarelessReceiver>();
    node->Start();
    node->Register(receiver);
    // The one call so far is the push that Register makes at once. From here a call is added for
    // 0.4 and one for the return to 1, three in all; the repeated 0.4 and the 1.3 add none.
    ASSERT_EQ(receiver->calls.size(), 1u);
    node->SetOpacity(0.4f);
    node->SetOpacity(0.4f);
    EXPECT_EQ(receiver->calls.size(), 2u);
    node->SetOpacity(1);
    node->SetOpacity(1.3f);  // clamps to 1, the value it has
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(OpacityTest, RegisteringBeforeStartPushesOneThenTheRealValueAndTwiceKeepsOneEntry) {
    VoOpacityController* node = Node("Node", 0.4f);
    auto* receiver = Object::Create("R")->AddComponent<CarelessReceiver>();
    node->Register(receiver);
    node->Register(receiver);
    node->Register(nullptr);
    // An unstarted controller does not hand out its start value yet, so the receiver is told 1.
    // The second Register adds neither an entry nor a push, and null is ignored.
    EXPECT_EQ(receiver->calls, std::vector<float>{1.0f});
    EXPECT_EQ(node->receiverCount(), 1u);
    node->Start();
    node->Start();  // acts once
    EXPECT_EQ(receiver->calls, (std::vector<float>{1.0f, 0.4f}));
}

TEST_F(OpacityTest, TheNewestReceiverIsToldFirst) {
    VoOpacityController* node = Node("Node", 1);
    std::vector<const CarelessReceiver*> order;
    auto* a = Object::Create("A")->AddComponent<CarelessReceiver>();
    auto* b = Object::Create("B")->AddComponent<CarelessReceiver>();
    a->order = b->order = &order;
    node->Start();
    node->Register(a);
    node->Register(b);
    // Registering already pushed to A and B and so filled the list; without the clear it would
    // begin with those two entries.
    order.clear();
    node->SetOpacity(0.5f);
    EXPECT_EQ(order, (std::vector<const CarelessReceiver*>{b, a}));
    a->order = b->order = nullptr;  // the list ends with this test, the receivers with the engine
}

TEST_F(OpacityTest, UnregisteringPushesOneOnlyToARegisteredReceiver) {
    VoOpacityController* node = Node("Node", 0.5f);
    auto* in = Object::Create("In")->AddComponent<CarelessReceiver>();
    auto* out = Object::Create("Out")->AddComponent<CarelessReceiver>();
    node->Start();
    node->Register(in);
    node->Unregister(in);
    node->Unregister(out);
    node->Unregister(nullptr);
    // Register pushes the current 0.5 and Unregister pushes 1, so a visual that leaves the tree
    // does not stay faded. A receiver that was never registered is told nothing.
    EXPECT_EQ(in->calls, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(out->calls.empty());
}

TEST_F(OpacityTest, DestroyingAControllerResetsItsLiveReceiversAndLeavesItsParent) {
    VoOpacityController* root = Node("Root", 1);
    VoOpacityController* middle = Node("Middle", 0.5f, root);
    RecordingLeaf* leaf = Leaf("Leaf", 1, middle);
    auto* gone = Object::Create("Gone")->AddComponent<CarelessReceiver>();
    Frames(1);
    middle->Register(gone);
    // Root counts its direct receivers only: Leaf and Gone are registered with Middle.
    ASSERT_EQ(root->receiverCount(), 1u);
    ASSERT_FLOAT_EQ(leaf->leaf.effectiveOpacity(), 0.5f);

    // Gone does not unregister, so Middle still holds an entry for it when Middle is destroyed in
    // turn. The reset to 1 must pass over that dead entry and still reach the leaf.
    engine::DestroyAtOnce(gone->object());
    engine::DestroyAtOnce(middle->object());
    EXPECT_EQ(root->receiverCount(), 0u);
    EXPECT_FLOAT_EQ(leaf->leaf.parentOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(leaf->leaf.effectiveOpacity(), 1.0f);
    root->SetOpacity(0.2f);  // nothing of the old branch hears it
    EXPECT_FLOAT_EQ(leaf->leaf.effectiveOpacity(), 1.0f);
}

TEST_F(OpacityTest, ReceiversDestroyedMidTreeAreSkippedAndDropped) {
    VoOpacityController* root = Node("Root", 1);
    VoOpacityController* middle = Node("Middle", 1, root);
    Frames(1);
    auto* early = Object::Create("Early")->AddComponent<CarelessReceiver>();
    auto* victim = Object::Create("Victim")->AddComponent<CarelessReceiver>();
    auto* survivor = Object::Create("Survivor")->AddComponent<CarelessReceiver>();
    middle->Register(early);
    middle->Register(victim);
    middle->Register(survivor);
    ASSERT_EQ(middle->receiverCount(), 3u);

    // A receiver goes without unregistering: the next push skips it and drops it.
    engine::DestroyAtOnce(victim->object());
    // The push goes from Root through Middle to its receivers. The dead entry is dropped during
    // this pass, not at the moment Victim is destroyed.
    root->SetOpacity(0.5f);
    EXPECT_EQ(middle->receiverCount(), 2u);
    EXPECT_FLOAT_EQ(survivor->calls.back(), 0.5f);
    EXPECT_FLOAT_EQ(early->calls.back(), 0.5f);

    // A receiver told first (registered last) destroys one that would be told after it, during the push.
    std::vector<const CarelessReceiver*> order;
    early->order = survivor->order = &order;
    auto* destroyer = Object::Create("Destroyer")->AddComponent<RecordingLeaf>();
    destroyer->leaf.opacityController = middle;
    // Starting it by hand registers it now, after Early and Survivor, which puts it first in line
    // for the next push.
    destroyer->Start();
    // The hook runs again on later pushes, when Early is already gone. The checked handle then
    // gives null, where a captured raw pointer would dangle.
    destroyer->onPush = [target = engine::Ref<CarelessReceiver>(early)](float) {
        if (CarelessReceiver* e = target.get()) engine::DestroyAtOnce(e->object());
    };
    root->SetOpacity(0.25f);
    // The push goes to Destroyer, then Survivor, then Early. Early was alive when the push began
    // and is dead when its turn comes, so it must not appear in the list.
    EXPECT_EQ(order, std::vector<const CarelessReceiver*>{survivor});
    EXPECT_FLOAT_EQ(survivor->calls.back(), 0.25f);
    EXPECT_FLOAT_EQ(destroyer->leaf.effectiveOpacity(), 0.25f);
    EXPECT_EQ(middle->receiverCount(), 2u);  // survivor and destroyer
    // Only Survivor needs this, since Early no longer exists.
    survivor->order = nullptr;
}

TEST_F(OpacityTest, ALeafStartedLateTakesTheStoredPush) {
    VoOpacityController* node = Node("Node", 0.5f);
    Frames(1);
    RecordingLeaf* leaf = Leaf("Leaf", 0.5f, node);
    // The controller has been running for a frame, but the new leaf has not started and must not
    // have written an alpha yet.
    EXPECT_EQ(leaf->applies, 0);
    Frames(1);
    EXPECT_EQ(leaf->applies, 1);
    EXPECT_FLOAT_EQ(leaf->leaf.effectiveOpacity(), 0.25f);
}

TEST_F(OpacityTest, ATreeFromSceneDataWithAuthoredReceivers) {
    // The type has to be known by name before the scene is loaded, because the scene data refers
    // to it as a string.
    engine::ComponentRegistry::Register<RecordingLeaf>("RecordingLeaf");
    engine_->builder().LoadSceneNow("opacity", nlohmann::json::parse(R"({"objects": [
      {"name": "Root", "components": [{"type": "VoOpacityController", "startOpacity": 0.5,
        "controllables": [{"ref": "Icon", "component": "RecordingLeaf"}]}]},
      {"name": "Child", "components": [{"type": "VoOpacityController", "startOpacity": 0.5, "opacityController": {"ref": "Root"}}]},
      {"name": "Icon", "components": [{"type": "RecordingLeaf", "startOpacity": 1}]},
      {"name": "Label", "components": [{"type": "RecordingLeaf", "startOpacity": 1, "opacityController": {"ref": "Child"}}]}
    ]})"));
    Frames(1);
    auto* icon = engine_->FindObject("Icon")->GetComponent<RecordingLeaf>();
    auto* label = engine_->FindObject("Label")->GetComponent<RecordingLeaf>();
    // The two leaves join from opposite ends: Root lists Icon among its controllables, while Label
    // names Child as its controller. Icon gets 0.5 × 1, and Label gets 0.5 × 0.5 × 1 = 0.25, which
    // is 0.25 × 256 = 64 as a quad alpha.
    EXPECT_FLOAT_EQ(icon->leaf.effectiveOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(label->leaf.effectiveOpacity(), 0.25f);
    EXPECT_EQ(label->quadAlpha, 64);
}

TEST_F(OpacityTest, AnAuthoredReceiverThatCannotReceiveOpacityIsAnError) {
    engine::ComponentRegistry::Register<RecordingLeaf>("RecordingLeaf");
    engine_->builder().LoadSceneNow("opacity", nlohmann::json::parse(R"({"objects": [
      {"name": "Root", "components": [{"type": "VoOpacityController", "startOpacity": 0.5,
        "controllables": [{"ref": "Icon", "component": "RecordingLeaf"}, {"ref": "Camera", "component": "Camera"},
                          {"ref": "Late", "component": "RecordingLeaf"}]}]},
      {"name": "Icon", "components": [{"type": "RecordingLeaf"}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Late", "components": [{"type": "RecordingLeaf"}]}
    ]})"));
    Frames(1);
    EXPECT_TRUE(Logged("cannot receive opacity"));
    auto* root = engine_->FindObject("Root")->GetComponent<VoOpacityController>();
    // The list is taken in order and the error ends it, so Late, which could receive opacity, is
    // not registered either.
    EXPECT_EQ(root->receiverCount(), 1u);  // Icon, registered before the bad element
    EXPECT_FALSE(root->isStarted());
}

TEST_F(OpacityTest, TheAnimatorPassesClipValuesAndFollowsCodeChanges) {
    VoOpacityController* node = Node("Node", 0.8f);
    auto* animator = Object::Create("Animator")->AddComponent<VoTech::VoOpacityAnimator>();
    animator->opacityController = node;
    Frames(1);
    // At the start the value flows from the controller to the animator, so the animator's own
    // default does not overwrite the 0.8.
    EXPECT_FLOAT_EQ(animator->opacity, 0.8f);

    animator->opacity = 0.3f;  // what a clip writes during the frame
    Frames(1);
    EXPECT_FLOAT_EQ(node->opacity(), 0.3f);

    node->SetOpacity(0.6f);  // code changes the controller; the clip keeps writing the same value
    animator->opacity = 0.3f;
    Frames(1);
    // The clip's 0.3 equals the value passed on before, so it does not count as a change. The
    // controller's 0.6 does, and the animator takes it over instead of pulling the controller back
    // to 0.3.
    EXPECT_FLOAT_EQ(animator->opacity, 0.6f);
    EXPECT_FLOAT_EQ(node->opacity(), 0.6f);
}

TEST_F(OpacityTest, OpaqueControllableForwardsTheEffectiveOpacity) {
    VoOpacityController* node = Node("Node", 0.5f);
    OpaqueTarget target;
    auto* forwarder = Object::Create("Forwarder")->AddComponent<VoTech::OpaqueControllable>();
    forwarder->SetOpaque(&target);
    forwarder->opacityController = node;
    Frames(1);
    EXPECT_FLOAT_EQ(target.value, 0.5f);
    // The forwarder has an opacity of its own that multiplies with the controller's: 0.5 × 0.5 =
    // 0.25. When the controller goes to 1, the forwarder's 0.5 is what remains.
    forwarder->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(target.value, 0.25f);
    node->SetOpacity(1);
    EXPECT_FLOAT_EQ(target.value, 0.5f);
    engine::DestroyAtOnce(forwarder->object());
    EXPECT_EQ(node->receiverCount(), 0u);
}

}  // namespace
