// The first campaign's map with its walk: a tap on a node walks the hero there along the roads and the save
// names his node and the one before; a tap during the walk takes him on to the new node; a step back returns
// him without a trace of where he was; the pad's stick walks him to the neighbour it points at; a drag of the
// map moves the camera on whole units within the map and, from 32 pixels on, no longer taps the node under
// the finger.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_view.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "shell/gamepad/gamepad.h"
#include "shell/gamepad/gamepad_manager.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::MapWalkDriver;
using Kestrava::Node;

// A pad whose stick stands where the test puts it.
class StickPad final : public Kestrava::Gamepad {
public:
    bool isConnected() const override { return true; }
    bool GetButton(Kestrava::GamepadButton, const VoTech::VoInputLayer*) const override { return false; }
    bool GetButtonDown(Kestrava::GamepadButton, const VoTech::VoInputLayer*) const override { return false; }
    float GetAxis(Kestrava::GamepadAxis axis, const VoTech::VoInputLayer*) const override {
        return axis == Kestrava::GamepadAxis::MainX ? stick.x : axis == Kestrava::GamepadAxis::MainY ? stick.y : 0;
    }
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return false; }
    engine::Vec2 stick{0, 0};
};

class MapWalkSceneTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        driver = OpenWalkScene();
        ASSERT_NE(driver, nullptr);
        hero = driver->hero.get();
        view = driver->view.get();
        ASSERT_TRUE(hero && view);
    }
    Node* N(const char* name) const { return driver->sceneGraph().Find(name); }
    std::string Saved(const char* key) const {
        const auto* root = Kestrava::MapRecord::Root();
        auto it = root ? root->find(key) : root->end();
        return root && it != root->end() ? it->get<std::string>() : "";
    }
    bool WalkEnds(int limit = 1200) {
        return FramesUntil([&] { return !driver->walk()->isMoving(); }, limit) >= 0;
    }
    // The screen pixel (from the lower left, as the input reports it) of a world point.
    engine::Vec2 ScreenOf(engine::Vec2 world) const {
        const engine::Vec2 c = view->cameraPosition();
        return {world.x - c.x + 683, 384 + (world.y - c.y)};
    }

    MapWalkDriver* driver = nullptr;
    Kestrava::WorldMapHero* hero = nullptr;
    Kestrava::WorldMapView* view = nullptr;
};

TEST_F(MapWalkSceneTest, ATapWalksTheHeroAlongTheRoadsAndTheSaveNamesWhereHeStands) {
    EXPECT_EQ(hero->node(), N("start"));
    ASSERT_TRUE(driver->TapNode(N("tutorial3")));
    Frames(1);
    EXPECT_TRUE(driver->walk()->isMoving());
    EXPECT_NE(driver->walk()->marker(), nullptr) << "the target is marked";
    EXPECT_FALSE(driver->mapControlsEnabled());
    EXPECT_TRUE(view->mapViewEnabled) << "the map may be dragged during a walk";
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(hero->node(), N("tutorial3"));
    EXPECT_EQ(hero->prevNode(), N("2"));
    EXPECT_EQ(hero->position(), N("tutorial3")->position());
    EXPECT_EQ(Saved("heroNode"), "tutorial3");
    EXPECT_EQ(Saved("heroNodePrev"), "2");
    EXPECT_TRUE(N("tutorial3")->hasHero());
    EXPECT_TRUE(driver->mapControlsEnabled());
    EXPECT_EQ(driver->walk()->marker(), nullptr);
}

TEST_F(MapWalkSceneTest, ATapDuringTheWalkTakesTheHeroOnFromTheNextNode) {
    ASSERT_TRUE(driver->TapNode(N("2")));
    Frames(5);
    EXPECT_FALSE(driver->TapNode(N("6"))) << "no second walk; the first takes the new target";
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(hero->node(), N("6"));
    EXPECT_EQ(hero->prevNode(), N("2"));
}

TEST_F(MapWalkSceneTest, AStepBackLeavesTheHeroWithoutAPreviousNode) {
    ASSERT_TRUE(driver->TapNode(N("1_1")));
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(Saved("heroNodePrev"), "start");
    EXPECT_FALSE(driver->walk()->StepBack(false).null());
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(hero->node(), N("start"));
    EXPECT_EQ(Saved("heroNode"), "start");
    EXPECT_EQ(Saved("heroNodePrev"), "start");
}

TEST_F(MapWalkSceneTest, LongRoutesWalkFasterAndThePadWalksToTheNeighbourItPointsAt) {
    ASSERT_TRUE(driver->TapNode(N("forest")));  // four nodes: the speed-up starts at four
    Frames(1);
    EXPECT_FLOAT_EQ(driver->walk()->speedFactor(), 1);
    ASSERT_TRUE(WalkEnds());
    ASSERT_TRUE(driver->TapNode(N("start")));
    ASSERT_TRUE(WalkEnds());
    ASSERT_TRUE(driver->TapNode(N("6_4")));  // five nodes: 0.2 faster
    Frames(1);
    EXPECT_FLOAT_EQ(driver->walk()->speedFactor(), 1.2f);
    ASSERT_TRUE(WalkEnds());
    // The stick to the right and a little down: from 6_4 on to 7.
    EXPECT_EQ(driver->NeighbourTowards({1, -0.3f}), N("7"));
    EXPECT_EQ(driver->NeighbourTowards({0, 1}), nullptr) << "no neighbour up there";
    std::vector<std::unique_ptr<Kestrava::Gamepad>> pads;
    auto made = std::make_unique<StickPad>();
    StickPad* pad = made.get();
    pads.push_back(std::move(made));
    Kestrava::GamepadManager::current()->SetGamepads(std::move(pads));
    pad->stick = {1, -0.3f};
    Frames(2);
    EXPECT_TRUE(driver->walk()->isMoving());
    EXPECT_FLOAT_EQ(driver->walk()->speedFactor(), 2) << "the pad walks twice as fast";
    pad->stick = {0, 0};
    ASSERT_TRUE(WalkEnds());
    EXPECT_EQ(hero->node(), N("7"));
    Kestrava::GamepadManager::current()->SetGamepads({});
}

TEST_F(MapWalkSceneTest, ADragMovesTheCameraOnWholeUnitsAndFrom32PixelsOnIsNoTap) {
    // 31 pixels and back up over the node: still a tap.
    const engine::Vec2 at = ScreenOf(N("1_1")->position());
    input->PointerDown(1, at);
    Frames(1);
    input->PointerMove(1, {at.x + 31, at.y});
    Frames(1);
    input->PointerMove(1, at);
    Frames(1);
    input->PointerUp(1, at);
    Frames(2);
    EXPECT_TRUE(driver->walk()->isMoving()) << "the tap walks";
    ASSERT_TRUE(WalkEnds());
    // 40 pixels away and back over another node: the drag has taken the touch, so no tap.
    const engine::Vec2 from = ScreenOf(N("tutorial1")->position());
    input->PointerDown(1, from);
    Frames(1);
    input->PointerMove(1, {from.x - 40, from.y});
    Frames(1);
    input->PointerMove(1, from);
    Frames(1);
    input->PointerUp(1, from);
    Frames(2);
    EXPECT_FALSE(driver->walk()->isMoving());
    EXPECT_EQ(hero->node(), N("1_1"));
    // A drag of 122 pixels to the left: the map follows the finger.
    const engine::Vec2 camera = view->cameraPosition();
    input->PointerDown(1, from);
    Frames(1);
    for (int k = 1; k <= 4; ++k) {
        input->PointerMove(1, {from.x - 30.5f * static_cast<float>(k), from.y});
        Frames(1);
    }
    input->PointerUp(1, {from.x - 122, from.y});
    Frames(2);
    const engine::Vec2 after = view->cameraPosition();
    EXPECT_NEAR(after.x, camera.x + 122, 1.01f);
    EXPECT_EQ(after.x, std::nearbyint(after.x));
    EXPECT_EQ(after.y, camera.y);
    const Kestrava::MapCameraLimits& l = view->limits();
    EXPECT_GE(after.x, l.min.x);
    EXPECT_LE(after.x, l.max.x);
}

TEST_F(MapWalkSceneTest, AGlideGivesWayToAFingerUnlessForcedAndAShakeEndsWhereItBegan) {
    const engine::Vec2 start = view->cameraPosition();
    const engine::Vec2 far{2000, -700};
    input->PointerDown(1, {683, 300});
    Frames(1);
    EXPECT_TRUE(view->dragging());
    view->MoveTo(far, false, true);
    EXPECT_FALSE(view->gliding()) << "dropped while the finger holds the map";
    view->MoveTo(far, true, false);
    EXPECT_TRUE(view->gliding());
    EXPECT_FALSE(view->dragging()) << "a forced glide lets the finger go";
    input->PointerUp(1, {683, 300});
    Frames(60);  // a second at 120 units a second, linear
    const engine::Vec2 moved = view->cameraPosition();
    EXPECT_NEAR((moved - start).Length(), 120, 2.5f);
    EXPECT_EQ(moved.x, std::nearbyint(moved.x));
    view->Focus(N("forest")->position());
    EXPECT_FALSE(view->gliding());
    const engine::Vec2 focused = view->cameraPosition();
    EXPECT_EQ(focused, view->limits().Apply(N("forest")->position()));
    view->Shake(20, 40);
    Frames(10);
    EXPECT_NE(view->cameraPosition().x, focused.x);
    EXPECT_EQ(view->cameraPosition().y, focused.y) << "a shake swings sideways only";
    Frames(40);
    EXPECT_EQ(view->cameraPosition(), focused);
}

}  // namespace
}  // namespace campaigntest
