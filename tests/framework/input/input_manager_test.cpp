// The input manager: dispatch through layers by depth, exclusive ownership, the back key, layer order,
// recycled handles and layers, the input mode and keyboard gating.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/object_pool.h"
#include "tests/framework/input/input_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using VoTech::VoInputLayer;
using VoTech::VoInputLayerRef;
using VoTech::VoInputMode;
using VoTech::VoTouchData;
using VoTech::VoTouchInfo;
using VoTech::VoTouchRef;
using VoTech::VoTouchState;

class InputLayersTest : public inputtest::InputManagerTest {
protected:
    struct Named {
        std::string name;
        VoInputLayer* layer;
    };
    // "<layer> <x>,<y>" for every touch that reads Began on a layer after this frame.
    void RecordBegan(const std::vector<Named>& layers, std::vector<std::string>& out) {
        for (const Named& n : layers)
            for (VoTouchInfo* t : n.layer->Touches())
                if (t->State() == VoTouchState::Began) {
                    std::ostringstream line;
                    line << n.name << " " << t->Origin().x << "," << t->Origin().y;
                    out.push_back(line.str());
                }
    }
};

TEST_F(InputLayersTest, ScriptedTapsLandOnTheTopmostLayerThatAcceptsThem) {
    engine::Camera* world = MakeCamera("World Camera", 0);
    engine::Camera* ui = MakeCamera("UI Camera", 10, {1000, 0});
    // Bottom to top: the ground, the panel and the card under the world camera (the card's smaller z is
    // above), then the popup under the deeper interface camera.
    VoInputLayer* panel = MakeLayer(5, world, {-200, -150, 400, 300});
    VoInputLayer* popup = MakeLayer(50, ui, {900, -100, 200, 200});
    VoInputLayer* card = MakeLayer(1, world, {100, -50, 200, 100});
    VoInputLayer* ground = manager().groundLayer();
    ASSERT_EQ(manager().layers(), (std::vector<VoInputLayer*>{ground, panel, card, popup}));

    // Screen points from the top left: the centre (the popup over the panel), right of the centre (the card
    // over the panel), lower left of the centre (the panel alone), the corner (nothing but the ground).
    PlayScript("2 tap 400 300 1\n6 tap 550 300 1\n10 tap 250 350 1\n14 tap 50 50 1\n");
    std::vector<std::string> began;
    const std::vector<Named> named = {{"ground", ground}, {"panel", panel}, {"card", card}, {"popup", popup}};
    for (int frame = 1; frame <= 18; ++frame) {
        Frames(1);
        RecordBegan(named, began);
    }
    // Each tap reached one layer, in world units of that layer's own camera.
    EXPECT_EQ(began, (std::vector<std::string>{"popup 1000,0", "card 150,0", "panel -150,-50", "ground -350,250"}));
    for (const Named& n : named) EXPECT_TRUE(n.layer->Touches().empty()) << n.name;
    EXPECT_EQ(manager().touchCount(), 0u);
}

TEST_F(InputLayersTest, TwoTouchesOfOneFrameAreDispatchedEachOnItsOwn) {
    engine::Camera* world = MakeCamera("World Camera", 0);
    VoInputLayer* left = MakeLayer(5, world, {-400, -300, 400, 600});
    PlayScript("2 down 100 300 1\n2 down 700 300 2\n");
    Frames(2);
    ASSERT_EQ(left->Touches().size(), 1u);
    EXPECT_EQ(left->Touches()[0]->FingerId(), 1);
    ASSERT_EQ(manager().groundLayer()->Touches().size(), 1u);
    EXPECT_EQ(manager().groundLayer()->Touches()[0]->FingerId(), 2);
    EXPECT_EQ(manager().touchCount(), 2u);
}

TEST_F(InputLayersTest, MovesFollowTheTouchThroughItsLayersCamera) {
    MakeCamera("World Camera", 0, {50, 0});
    input->PointerDown(1, {400, 300});
    Frames(1);
    VoTouchInfo* base = manager().groundLayer()->Touches()[0];
    VoTouchRef held = base->Retain();
    input->PointerMove(1, {500, 250});
    Frames(1);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->State(), VoTouchState::Moved);
    EXPECT_EQ(held->ScreenOrigin(), Vec2(400, 300));
    EXPECT_EQ(held->ScreenPosition(), Vec2(500, 250));
    EXPECT_EQ(held->Origin(), Vec2(50, 0));
    EXPECT_EQ(held->Position(), Vec2(150, -50));
    Frames(1);
    EXPECT_EQ(held->State(), VoTouchState::Stationary);
    EXPECT_EQ(held->Position(), Vec2(150, -50));
    held->Release();
}

TEST_F(InputLayersTest, AnExclusiveHandleCancelsEveryOtherHolder) {
    input->PointerDown(1, {10, 10});
    Frames(1);
    VoTouchInfo* base = manager().groundLayer()->Touches()[0];
    VoTouchRef button = base->Retain();
    ASSERT_TRUE(button);
    VoTouchRef drag = base->RetainExclusive();
    ASSERT_TRUE(drag);
    EXPECT_EQ(base->Data()->RetainCount, 3);
    EXPECT_EQ(drag->State(), VoTouchState::Began);
    EXPECT_EQ(base->State(), VoTouchState::Canceled);
    EXPECT_EQ(button->State(), VoTouchState::Canceled);
    EXPECT_TRUE(drag->IsExclusive());
    EXPECT_FALSE(button->IsExclusive());
    EXPECT_TRUE(button->IsRetainedExclusive());
    EXPECT_EQ(base->Retain(), nullptr);
    EXPECT_EQ(button->RetainExclusive(), nullptr);
    EXPECT_FALSE(button->UpgradeToExclusive());

    // Once the owner lets go, the touch is free again, and an upgrade takes it.
    drag->Release();
    EXPECT_FALSE(drag);
    EXPECT_EQ(button->State(), VoTouchState::Began);
    EXPECT_TRUE(button->UpgradeToExclusive());
    EXPECT_EQ(base->State(), VoTouchState::Canceled);
    EXPECT_FALSE(base->UpgradeToExclusive());
    button->Release();
    EXPECT_EQ(base->State(), VoTouchState::Began);
    EXPECT_EQ(base->Data()->RetainCount, 1);
}

TEST_F(InputLayersTest, ARetainedHandleOutlivesTheBaseHandle) {
    input->PointerDown(1, {10, 10});
    Frames(1);
    VoTouchInfo* base = manager().groundLayer()->Touches()[0];
    VoTouchRef held = base->Retain();
    VoTouchData* data = base->Data();
    base->Release();  // the base handle is the manager's
    EXPECT_TRUE(Logged("Can't release base touch"));
    EXPECT_EQ(data->RetainCount, 2);

    input->PointerUp(1, {12, 10});
    Frames(1);
    EXPECT_EQ(held->State(), VoTouchState::Ended);
    Frames(1);  // the base handle is removed
    EXPECT_TRUE(manager().groundLayer()->Touches().empty());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->State(), VoTouchState::Ended);
    EXPECT_EQ(held->Data(), data);
    EXPECT_FALSE(data->pooled());
    held->Release();
    EXPECT_TRUE(data->pooled());
    EXPECT_FALSE(held);
}

TEST_F(InputLayersTest, CancelMakesEveryHandleReadCanceled) {
    input->PointerDown(1, {10, 10});
    Frames(1);
    VoTouchInfo* base = manager().groundLayer()->Touches()[0];
    VoTouchRef tap = base->Retain();
    tap->Cancel();
    EXPECT_EQ(base->State(), VoTouchState::Canceled);
    EXPECT_EQ(tap->State(), VoTouchState::Canceled);
    tap->Release();
}

TEST_F(InputLayersTest, AFingerThatBeginsAgainCancelsItsOldTouch) {
    input->PointerDown(1, {10, 10});
    Frames(1);
    VoTouchInfo* oldBase = manager().groundLayer()->Touches()[0];
    VoTouchRef held = oldBase->Retain();
    input->PointerDown(1, {300, 300});  // its end was never seen
    Frames(1);
    EXPECT_EQ(held->State(), VoTouchState::Canceled);
    ASSERT_EQ(manager().groundLayer()->Touches().size(), 2u);
    EXPECT_EQ(manager().groundLayer()->Touches()[1]->State(), VoTouchState::Began);
    EXPECT_EQ(manager().groundLayer()->Touches()[1]->ScreenOrigin(), Vec2(300, 300));
    Frames(1);  // the old base handle is removed; the new touch keeps the finger
    ASSERT_EQ(manager().groundLayer()->Touches().size(), 1u);
    EXPECT_EQ(manager().groundLayer()->Touches()[0]->ScreenOrigin(), Vec2(300, 300));
    EXPECT_EQ(manager().touchCount(), 1u);
    EXPECT_EQ(held->State(), VoTouchState::Canceled);
    held->Release();
}

// A touch that no layer takes must not keep a handle or data: both go back to their pools at once.
TEST_F(InputLayersTest, ADroppedTouchGivesItsHandleAndDataBack) {
    manager().groundLayer()->SetIsEnabled(false);
    Frames(1);
    // Instances in use: made and not spare.
    auto inUse = [] {
        return std::pair{VoTech::ObjectPool<VoTouchInfo, VoTech::kUnboundedPool>::lentCount(),
                         VoTech::ObjectPool<VoTouchData, VoTech::kUnboundedPool>::lentCount()};
    };
    const auto before = inUse();
    input->PointerDown(1, {10, 10});
    Frames(1);
    EXPECT_EQ(manager().touchCount(), 0u);
    EXPECT_EQ(inUse(), before);
    EXPECT_EQ(manager().mode(), VoInputMode::Touch);  // the beginning itself counts as touch use
    // Its later phases change nothing, not even the mode.
    manager().SetMode(VoInputMode::MouseAndKeyboard);
    input->PointerMove(1, {40, 40});
    Frames(1);
    input->PointerUp(1, {40, 40});
    Frames(1);
    EXPECT_EQ(manager().mode(), VoInputMode::MouseAndKeyboard);
    EXPECT_EQ(manager().touchCount(), 0u);
    EXPECT_TRUE(manager().groundLayer()->Touches().empty());
}

// Once a layer is released and handed to another owner, a touch that began on it neither converts through
// the new owner's camera nor shows up in its touches.
TEST_F(InputLayersTest, AHeldTouchNeverReachesALayerRecycledForAnotherOwner) {
    engine::Camera* mine = MakeCamera("Mine", 0);
    engine::Camera* theirs = MakeCamera("Theirs", 5, {5000, 0});
    VoInputLayer* layer = MakeLayer(5, mine, {-400, -300, 800, 600});
    VoInputLayerRef owner = layer;
    input->PointerDown(1, {400, 300});
    Frames(1);
    ASSERT_EQ(layer->Touches().size(), 1u);
    VoTouchRef held = layer->Touches()[0]->Retain();
    EXPECT_EQ(held->Layer(), layer);

    VoTech::VoInputManager::ReleaseLayer(layer);
    EXPECT_FALSE(owner);
    VoInputLayer* other = manager().CreateLayer(1, theirs);
    ASSERT_EQ(other, layer);  // the same object, recycled
    VoInputLayerRef otherOwner = other;
    EXPECT_TRUE(otherOwner);
    EXPECT_EQ(held->Layer(), nullptr);

    input->PointerMove(1, {500, 300});
    Frames(1);
    EXPECT_EQ(held->State(), VoTouchState::Moved);
    EXPECT_EQ(held->Position(), Vec2(100, 0));  // through the camera it began under, not (5100, 0)
    EXPECT_TRUE(other->Touches().empty());
    input->PointerUp(1, {500, 300});
    Frames(2);
    EXPECT_EQ(held->State(), VoTouchState::Ended);
    EXPECT_TRUE(other->Touches().empty());
    EXPECT_EQ(manager().touchCount(), 0u);
    held->Release();
}

struct BackKeyCase {
    const char* name;
    bool upperEnabled;
    bool upperReceives;
    bool lowerEnabled;
    const char* canceled;  // which layer reads Canceled: "upper", "lower" or "ground"
};

TEST_F(InputLayersTest, TheBackKeyCancelsTheTopmostReceivingLayerForOneFrame) {
    const std::vector<BackKeyCase> cases = {
        {"both receive", true, true, true, "upper"},
        {"a disabled top passes it down", false, true, true, "lower"},
        {"a top that takes no cancels passes it down", true, false, true, "lower"},
        {"down to the ground", false, true, false, "ground"},
    };
    engine::Camera* camera = MakeCamera("Camera", 0);
    for (const BackKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoInputLayer* lower = manager().CreateLayer(10, camera);
        VoInputLayer* upper = manager().CreateLayer(5, camera);
        upper->SetIsEnabled(c.upperEnabled);
        upper->ReceiveCancel = c.upperReceives;
        lower->SetIsEnabled(c.lowerEnabled);
        VoInputLayer* ground = manager().groundLayer();
        input->KeyPressed(engine::kBackKey);
        Frames(1);
        EXPECT_FALSE(upper->Canceled() || lower->Canceled() || ground->Canceled());  // on release, not on press
        input->KeyReleased(engine::kBackKey);
        Frames(1);
        EXPECT_EQ(upper->Canceled(), std::string(c.canceled) == "upper");
        EXPECT_EQ(lower->Canceled(), std::string(c.canceled) == "lower");
        EXPECT_EQ(ground->Canceled(), std::string(c.canceled) == "ground");
        Frames(1);
        EXPECT_FALSE(upper->Canceled() || lower->Canceled() || ground->Canceled());
        VoTech::VoInputManager::ReleaseLayer(upper);
        VoTech::VoInputManager::ReleaseLayer(lower);
    }
}

TEST_F(InputLayersTest, ATapOutsideCancelsItsLayerInTheNextFrame) {
    VoInputLayer* modal = manager().CreateLayer(5, MakeCamera("Camera", 0));
    modal->CancelCheckDelegate = [](engine::Vec3 p) { return p.x < 0; };  // the left half is outside
    input->PointerDown(1, {100, 300});
    Frames(1);
    EXPECT_EQ(modal->Touches()[0]->Data()->Cancellable, 1);
    input->PointerUp(1, {120, 300});
    Frames(1);
    EXPECT_FALSE(modal->Canceled());
    Frames(1);  // the base handle goes, and with it the data: the flag is read in the same synchronisation
    EXPECT_TRUE(modal->Canceled());
    Frames(1);
    EXPECT_FALSE(modal->Canceled());

    // A touch that was used (canceled) or that ends inside does not count.
    input->PointerDown(1, {100, 300});
    Frames(1);
    modal->Touches()[0]->Cancel();
    input->PointerUp(1, {100, 300});
    Frames(3);
    input->PointerDown(1, {100, 300});
    Frames(1);
    input->PointerUp(1, {700, 300});
    Frames(3);
    EXPECT_FALSE(modal->Canceled());
}

TEST_F(InputLayersTest, TheGroundStaysAtTheBottomAndEqualLayersGoBelowTheOlderOne) {
    engine::Camera* deep = MakeCamera("Deep", -5000);
    engine::Camera* front = MakeCamera("Front", 3);
    VoInputLayer* ground = manager().groundLayer();
    VoInputLayer* a = manager().CreateLayer(1500, deep);
    VoInputLayer* older = manager().CreateLayer(7, front);
    VoInputLayer* newer = manager().CreateLayer(7, front);
    VoInputLayer* top = manager().CreateLayer(-1, front);
    EXPECT_EQ(manager().layers(), (std::vector<VoInputLayer*>{ground, a, newer, older, top}));
    // Moving a layer re-sorts it; the ground takes no part whatever it is given.
    manager().UpdateLayer(a, 0, front);
    EXPECT_EQ(manager().layers(), (std::vector<VoInputLayer*>{ground, newer, older, a, top}));
    manager().UpdateLayer(ground, -100000, front);
    EXPECT_EQ(manager().layers().front(), ground);
    // A null camera keeps the layer's own.
    manager().UpdateLayer(top, -1, nullptr);
    EXPECT_EQ(top->camera(), front);
    EXPECT_EQ(manager().GetLayer({400, 300}), top);
}

TEST_F(InputLayersTest, LayerChangesAreReported) {
    int reports = 0;
    manager().layersChanged.AddListener(
        VoTech::EventHandler<void(VoTech::VoInputManager*)>::Bind([&](VoTech::VoInputManager*) { ++reports; }));
    VoInputLayer* quiet = manager().CreateLayer(5, nullptr, VoTech::VoInputLayerMode::CancelAll, false);
    EXPECT_EQ(reports, 0);
    VoInputLayer* layer = manager().CreateLayer(6);
    EXPECT_EQ(reports, 1);
    manager().UpdateLayer(layer, 2, nullptr);
    EXPECT_EQ(reports, 2);
    layer->SetIsEnabled(false);
    EXPECT_EQ(reports, 2);
    layer->SetIsEnabled(true);
    EXPECT_EQ(reports, 3);
    VoTech::VoInputManager::ReleaseLayer(layer);
    EXPECT_EQ(reports, 4);
    VoTech::VoInputManager::ReleaseLayer(layer);  // no longer listed
    manager().UpdateLayer(layer, 1, nullptr);
    EXPECT_EQ(reports, 4);
    VoTech::VoInputManager::ReleaseLayer(quiet);
    EXPECT_EQ(reports, 5);
}

TEST_F(InputLayersTest, ModeChangesAreReportedAndMoveTheCursor) {
    std::vector<std::pair<VoInputMode, VoInputMode>> changes;
    manager().modeChanged.AddListener(
        VoTech::EventHandler<void(VoTech::VoInputManager*, VoInputMode, VoInputMode)>::Bind(
            [&](VoTech::VoInputManager*, VoInputMode from, VoInputMode to) { changes.emplace_back(from, to); }));
    EXPECT_FALSE(input->mouseEmulation());
    Frames(1);                        // the first synchronisation reports the start mode (no touch screen here)
    input->PointerDown(1, {10, 10});  // a finger
    Frames(1);
    EXPECT_FALSE(input->cursorVisible());
    input->PointerUp(1, {10, 10});
    input->PointerDown(0, {10, 10});  // the mouse
    Frames(2);
    EXPECT_TRUE(input->cursorVisible());
    manager().SetShowCursor(false);
    EXPECT_FALSE(input->cursorVisible());
    manager().SetShowCursor(true);
    manager().SetMode(VoInputMode::Gamepad);
    Frames(1);
    EXPECT_FALSE(input->cursorVisible());
    input->KeyPressed(engine::Key::B);
    Frames(1);
    EXPECT_TRUE(manager().GetKeyDown(engine::Key::B, manager().groundLayer()));
    Frames(1);
    EXPECT_TRUE(input->cursorVisible());
    using M = VoInputMode;
    EXPECT_EQ(changes, (std::vector<std::pair<M, M>>{{M::Unknown, M::MouseAndKeyboard},
                                                     {M::MouseAndKeyboard, M::Touch},
                                                     {M::Touch, M::MouseAndKeyboard},
                                                     {M::MouseAndKeyboard, M::Gamepad},
                                                     {M::Gamepad, M::MouseAndKeyboard}}));
}

TEST_F(InputLayersTest, ALayerAboveCanKeepKeysFromTheLayersBelow) {
    VoInputLayer* lower = manager().CreateLayer(10);
    VoInputLayer* upper = manager().CreateLayer(5);
    bool blocking = true;
    upper->CheckBlocksInputDelegate = [&] { return blocking; };
    input->KeyPressed(engine::Key::N);
    Frames(1);
    EXPECT_TRUE(manager().GetKeyDown(engine::Key::N, upper));
    EXPECT_FALSE(manager().GetKeyDown(engine::Key::N, lower));
    EXPECT_FALSE(manager().GetKeyDown(engine::Key::N, manager().groundLayer()));
    EXPECT_FALSE(manager().GetKeyDown(engine::Key::B, upper));  // not pressed
    blocking = false;
    EXPECT_TRUE(manager().GetKey(engine::Key::N, lower));
    VoTech::VoInputManager::ReleaseLayer(upper);
    EXPECT_FALSE(manager().GetKey(engine::Key::N, upper));  // not listed
    EXPECT_FALSE(manager().CheckAcceptsKeyboardInput(nullptr));
}

TEST_F(InputLayersTest, HardwareChangesAreReportedOnce) {
    std::vector<VoTech::VoHardwareGuid> seen;
    manager().hardwareChanged.AddListener(
        VoTech::EventHandler<void(VoTech::VoInputManager*, VoTech::VoHardwareGuid, VoTech::VoHardwareGuid)>::Bind(
            [&](VoTech::VoInputManager*, VoTech::VoHardwareGuid, VoTech::VoHardwareGuid to) { seen.push_back(to); }));
    manager().SetHardwareGuid({1, 2});
    Frames(2);
    manager().ForceHardwareChanged();
    EXPECT_EQ(seen, (std::vector<VoTech::VoHardwareGuid>{{1, 2}, {1, 2}}));
}

}  // namespace
