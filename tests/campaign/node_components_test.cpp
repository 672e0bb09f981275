// The graph's components in a scene: a node's current event (the first enabled one, none on a disabled node)
// with its spot and the visibility of the other events, the decorations that show while a node is inactive,
// the save records a node, an event and a script write, automatic roads only where no road was authored, a
// road's row of dots, and the map's opacity controller (at once while loading, fading after).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "campaign/map/world_map_unit_rare.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::Node;
using Kestrava::NodeEvent;
using Kestrava::WorldMapOpacityController;

// A sprite component as JSON text, to be spliced into the scenes below wherever a node, flag or
// decoration needs a picture. It starts on spot_common, so a spot that still shows that animation
// has either never changed or been set back.
constexpr const char* kSpot =
    R"({"type": "VoSprite", "spriteBundle": "SpriteBundles/Tome1WorldMap", "startSprite": "spot_common"})";

// The tests write small scenes as JSON, load them into the real engine and then drive the
// components by hand: change a state, call Refresh where the node has to work out its current
// event or decorations again, and read the result.
class NodeComponentsTest : public MapTest {
protected:
    // A scene of a camera and the objects given.
    void Load(const std::string& objects) {
        // The text lands inside the objects array, right after the camera and a comma. It must
        // therefore hold at least one object, with commas between several and none at the end, or
        // the parse throws.
        eng().LoadSceneNow("nodes", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera"}]},
            )" + objects + "]}"));
        // The frame lets the new objects wake before a test reaches for their components.
        Frames(1);
    }
    // Gives null both for a missing object and for an object without a Node, so the tests assert
    // the result before using it.
    Node* FindNode(const std::string& name) {
        engine::Object* o = eng().FindObject(name);
        return o ? o->GetComponent<Node>() : nullptr;
    }
    static bool Shows(VoTech::VoSprite* sprite, const char* animation) {
        // Animations are compared by identity within the sprite's own bundle, not by name. A null
        // sprite counts as not showing, so a node without a spot fails the check instead of
        // crashing it.
        return sprite && sprite->currentAnimation() == sprite->spriteBundle()->FindAnimation(animation);
    }
};

TEST_F(NodeComponentsTest, TheFirstEnabledEventIsCurrentAndADisabledNodeHasNone) {
    // The order of the children decides. All three events of the camp start enabled, so Battle is
    // current as the first, and Shop and Message wait behind it. Only Shop is marked to be visible
    // while waiting. The second node has no events at all.
    Load(std::string(R"({"name": "camp", "components": [)") + kSpot + R"(, {"type": "Node", "startEnabled": true}],
         "children": [{"name": "Battle", "components": [{"type": "NodeEvent"}],
                       "children": [{"name": "Flag", "components": [)" +
         kSpot + R"(]}]},
                      {"name": "Shop", "components": [{"type": "NodeEvent", "visibleWhenNotActive": true}]},
                      {"name": "Message", "components": [{"type": "NodeEvent"}]}]},
        {"name": "empty", "components": [)" +
         kSpot + R"(, {"type": "Node", "startEnabled": true}]})");
    Node* camp = FindNode("camp");
    Node* empty = FindNode("empty");
    ASSERT_TRUE(camp && empty);
    camp->Activate();
    empty->Activate();
    Frames(1);
    NodeEvent* battle = camp->FindEvent("Battle");
    NodeEvent* shop = camp->FindEvent("Shop");
    ASSERT_TRUE(battle && shop);
    EXPECT_EQ(camp->currentEvent(), battle);
    EXPECT_TRUE(Shows(camp->spot(), "spot_active"));
    EXPECT_TRUE(Shows(empty->spot(), "spot_common")) << "a node without events";
    EXPECT_TRUE(battle->isVisible());
    EXPECT_TRUE(shop->isVisible()) << "enabled and shown while not current";
    ASSERT_TRUE(battle->visuals);
    EXPECT_FLOAT_EQ(battle->visuals->opacity(), 1);
    // The battle is won: the shop takes over, the battle's flag goes.
    camp->SetHasHero(true);
    // Disabling the event is followed by Refresh on the node, after which Shop is current: it is
    // the next enabled child, ahead of Message.
    battle->SetEnabled(false);
    camp->Refresh();
    EXPECT_EQ(camp->currentEvent(), shop);
    EXPECT_FALSE(battle->isVisible());
    EXPECT_FLOAT_EQ(battle->visuals->opacity(), 0);
    // A disabled node: no current event, the common spot, nothing shown.
    camp->SetEnabled(false);
    camp->Refresh();
    Frames(1);
    EXPECT_EQ(camp->currentEvent(), nullptr);
    EXPECT_FALSE(camp->isActive());
    EXPECT_TRUE(Shows(camp->spot(), "spot_common"));
}

TEST_F(NodeComponentsTest, DecorationsFollowTheNodeOrShowWhileItIsInactive) {
    // The two nodes reach the same hidden state from opposite sides. The farm is disabled and its
    // decorations follow it; the ruin is enabled but has hideIcons, which turns the rule round.
    // Disabling the ruin then brings its smoke to full opacity.
    Load(std::string(R"({"name": "farm", "components": [)") + kSpot + R"(, {"type": "Node", "startEnabled": false}],
         "children": [{"name": "House", "components": [)" +
         kSpot + R"(]}]},
        {"name": "ruin", "components": [)" +
         kSpot + R"(, {"type": "Node", "startEnabled": true, "hideIcons": true}],
         "children": [{"name": "Smoke", "components": [)" +
         kSpot + R"(]}]})");
    Node* farm = FindNode("farm");
    Node* ruin = FindNode("ruin");
    ASSERT_TRUE(farm && ruin && farm->icons() && ruin->icons());
    farm->Activate();
    ruin->Activate();
    // No frame passes between Activate or Refresh and these checks, so the decorations have to
    // change at once and not fade.
    EXPECT_FLOAT_EQ(farm->icons()->opacity(), 0);
    EXPECT_FLOAT_EQ(ruin->icons()->opacity(), 0) << "hidden while active";
    ruin->SetEnabled(false);
    ruin->Refresh();
    EXPECT_FLOAT_EQ(ruin->icons()->opacity(), 1) << "shown while inactive";
}

TEST_F(NodeComponentsTest, StatesAreWrittenIntoTheSaveAndAScriptWritesOnlyAChange) {
    Load(R"({"name": "gate", "components": [{"type": "Node", "startEnabled": true}],
         "children": [{"name": "Info", "components": [{"type": "NodeEvent"}]},
                      {"name": "TutorialArrow", "components": [{"type": "VisualScript", "startEnabled": false}]}]})");
    Node* gate = FindNode("gate");
    ASSERT_NE(gate, nullptr);
    auto* arrow = gate->FindScript("TutorialArrow");
    ASSERT_NE(arrow, nullptr);
    // The script starts disabled, so this call changes nothing and must leave the save without any
    // record for the gate. It has to come first, because the node's own write just below creates
    // that record.
    arrow->SetScriptEnabled(false);
    EXPECT_EQ(Kestrava::MapRecord::Node("gate"), nullptr) << "the same value writes nothing";
    gate->SetEnabled(true);
    ASSERT_NE(Kestrava::MapRecord::Node("gate"), nullptr) << "a node writes even its current value";
    gate->FindEvent("Info")->SetEnabled(false);
    arrow->SetScriptEnabled(true);
    // The reference is taken after all three writes. The node's own state lies at the top of its
    // record, while events and scripts lie beneath it under their object names.
    const auto& record = *Kestrava::MapRecord::Node("gate");
    EXPECT_EQ(record["enabled"], true);
    EXPECT_EQ(record["events"]["Info"]["enabled"], false);
    EXPECT_EQ(record["scripts"]["TutorialArrow"]["enabled"], true);
}

TEST_F(NodeComponentsTest, AutomaticRoadsOnlyWhereNoneWasAuthoredAndDotsAlongThem) {
    // Node a connects to b and c but has an authored road to b only. It still ends with one road,
    // so a single authored road keeps automatic ones from being made for its other connections.
    // Node b has none and gets one to c, from (40, 0) to (40, 30), hence the length of 30.
    Load(
        R"({"name": "a", "position": [0, 0, 0], "components": [{"type": "Node", "connections": [{"ref": "b"}, {"ref": "c"}]}],
          "children": [{"name": "Road", "components": [{"type": "Road", "from": {"ref": "a"}, "to": {"ref": "b"}}]}]},
        {"name": "b", "position": [40, 0, 0], "components": [{"type": "Node", "connections": [{"ref": "c"}]}]},
        {"name": "c", "position": [40, 30, 0], "components": [{"type": "Node"}]})");
    Node* a = FindNode("a");
    Node* b = FindNode("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->object()->GetComponentsInChildren<Kestrava::Road>().size(), 1u) << "the authored road only";
    const auto made = b->object()->GetComponentsInChildren<Kestrava::Road>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->object()->name(), "Road");
    EXPECT_FLOAT_EQ(made[0]->bakedLength, 30);
    // The authored road, baked as it woke: 40 units, two dots at 12 and 28.
    Kestrava::Road* road = a->object()->GetComponentInChildren<Kestrava::Road>();
    // The dot's template carries its JSON directly in place of a path, so no resource has to exist
    // for it.
    const engine::Template dot{"",
                               std::make_shared<nlohmann::json>(nlohmann::json::parse(
                                   std::string(R"({"name": "Dot", "components": [)") + kSpot + "]}")),
                               ""};
    // The dots stand 16 apart and the row is centred on the road: 12 + 16 + 12 makes the 40 units.
    // They become children of the road's object in order from its start, which is why child 0 is
    // the one at 12.
    road->SetVisible(true, {&dot, 16, 8});
    ASSERT_EQ(road->dotCount(), 2u);
    const engine::Object* first = road->object()->child(0);
    const engine::Object* second = road->object()->child(1);
    EXPECT_FLOAT_EQ(first->transform().position().x, 12);
    EXPECT_FLOAT_EQ(second->transform().position().x, 28);
    // Hiding the road removes its dots, so the count returns to zero.
    road->SetVisible(false, {&dot, 16, 8});
    EXPECT_EQ(road->dotCount(), 0u);
}

TEST_F(NodeComponentsTest, TheMapsOpacityChangesAtOnceWhileLoadingAndFadesAfter) {
    Load(R"({"name": "spot", "components": [{"type": "WorldMapOpacityController"}]})");
    auto* oc = eng().FindObject("spot")->GetComponent<WorldMapOpacityController>();
    ASSERT_NE(oc, nullptr);
    // The switch is static and so holds for every controller at once. It is set before each change
    // of opacity, since it decides how that change is carried out.
    WorldMapOpacityController::SetAnimateOpacity(false);
    oc->SetOpacity(0);
    EXPECT_FLOAT_EQ(oc->effectiveOpacity(), 0);
    WorldMapOpacityController::SetAnimateOpacity(true);
    oc->SetOpacity(1);
    // There are two values to tell apart: opacity is the target and moves at once,
    // effectiveOpacity is what is reached so far and still stands at 0.
    EXPECT_FLOAT_EQ(oc->opacity(), 1) << "the target";
    EXPECT_FLOAT_EQ(oc->effectiveOpacity(), 0);
    Frames(31);  // a frame's wait, then half a second at one unit a second
    EXPECT_NEAR(oc->effectiveOpacity(), 0.5f, 0.02f);
    // With the 31 frames before, 71 have passed. One is the wait and 60 make the full second of
    // fading, so the fade has ended with some to spare.
    Frames(40);
    EXPECT_FLOAT_EQ(oc->effectiveOpacity(), 1);
    EXPECT_FALSE(oc->animating());
}

TEST_F(NodeComponentsTest, AFigurePlaysItsRareAnimationOnlyWhileShownAndOnlyWhenItHasOne) {
    // The timing is shared by all figures and is set before the scene loads, so they wake with it.
    // Its first two values are equal, which lets the last check expect a wait of exactly 0.5.
    Kestrava::RareTiming::current() = {0.5f, 0.5f, 1};
    Load(R"({"name": "Wolf", "components": [{"type": "WorldMapOpacityController"},
          {"type": "VoSprite", "spriteBundle": "SpriteBundles/Tome1WorldMap", "startSprite": "figure_wolf", "opacityController": {"ref": "Wolf"}},
          {"type": "WorldMapUnitRare"}]},
        {"name": "Bird", "components": [{"type": "WorldMapOpacityController"},
          {"type": "VoSprite", "spriteBundle": "SpriteBundles/Tome1WorldMap", "startSprite": "bird", "opacityController": {"ref": "Bird"}},
          {"type": "WorldMapUnitRare"}]})");
    auto* wolf = eng().FindObject("Wolf")->GetComponent<Kestrava::WorldMapUnitRare>();
    auto* bird = eng().FindObject("Bird")->GetComponent<Kestrava::WorldMapUnitRare>();
    ASSERT_TRUE(wolf && bird);
    // The name is the start sprite's with _rare added: figure_wolf gives figure_wolf_rare. The
    // bird's bundle has no such animation for it, so the bird refuses and stays disabled even when
    // it is shown.
    EXPECT_EQ(wolf->rareAnimation(), "figure_wolf_rare");
    EXPECT_TRUE(bird->refused());
    EXPECT_FALSE(bird->enabled());
    eng().FindObject("Bird")->GetComponent<WorldMapOpacityController>()->SetOpacity(1);
    EXPECT_FALSE(bird->enabled()) << "no rare animation: off for good";
    // Hidden, the wolf does not count down.
    WorldMapOpacityController::SetAnimateOpacity(false);
    auto* shown = eng().FindObject("Wolf")->GetComponent<WorldMapOpacityController>();
    shown->SetOpacity(0);
    EXPECT_FALSE(wolf->enabled());
    // Sixty frames are a second, twice the wait, so a countdown that ran while hidden would have
    // started the animation by now.
    Frames(60);
    EXPECT_FALSE(wolf->playing());
    shown->SetOpacity(1);
    EXPECT_TRUE(wolf->enabled());
    // FramesUntil gives a negative number when the condition never came true within the limit, so
    // zero or more means it did.
    EXPECT_GE(FramesUntil([&] { return wolf->playing(); }, 60), 0);
    EXPECT_GE(FramesUntil([&] { return !wolf->playing(); }, 120), 0) << "back to its start animation";
    EXPECT_FLOAT_EQ(wolf->waitTime(), 0.5f);
}

}  // namespace
}  // namespace campaigntest
