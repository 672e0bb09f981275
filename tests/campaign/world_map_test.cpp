// The map's controller: the counted map controls and the save gate that follows them; the firing of a node
// (an event that disables itself hands over to the next, `stopExecution` ends the chain, a passable event
// fires only when its node is tapped, `gotoNode` walks on, an event may wait for a tap on a node); the
// stored notifications delivered in order; a scene that lacks a part the map needs, refused at load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "campaign/map/map_controls.h"
#include "campaign/map/map_firing.h"
#include "campaign/map/map_notifications.h"
#include "campaign/map/map_record.h"
#include "campaign/map/map_scene_check.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/world_map.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::MapControls;
using Kestrava::Node;
using Kestrava::NodeEvent;
using Kestrava::NodeFiring;

// The log is a function-local static, so it lives across tests in the process. SetUp empties it,
// and without that the exact comparisons below would see entries of the test before.
std::vector<std::string>& Fired() {
    static std::vector<std::string> log;
    return log;
}
// Returns a reference to the pointer so that the fixture can assign it. The component registry
// builds the events from the scene's JSON, which leaves no way to hand them the firing, and they
// reach it here. The events dereference it unchecked, so it must be set whenever one that waits
// for a tap or names a goTo runs.
NodeFiring*& Firing() {
    static NodeFiring* firing = nullptr;
    return firing;
}

// An event kind whose firing does what its fields say, and which writes down what it was handed.
class ScriptedEvent final : public NodeEvent {
public:
    void Fields(engine::FieldSet& f) override {
        // The base must see the set as well: the passable test gives isPassable in its JSON, which
        // is not among the four names bound here.
        NodeEvent::Fields(f);
        f("disableSelf", disableSelf)("stop", stop)("waitForTap", waitForTap)("goTo", goTo);
    }
    engine::Routine Fire() override {
        Fired().push_back(object()->name());
        // The frame between the log entry and the flags makes the event last beyond its start, so
        // a firing that did not wait for it would act on flags not yet set.
        co_yield engine::NextFrame{};
        if (waitForTap) {
            co_yield Kestrava::WorldMap::WaitForNodeTap;
            // The tap has to be read while the event still runs, because the firing clears it once
            // the event has ended.
            Node* tapped = Firing()->tappedNode();
            Fired().push_back("tapped " + (tapped ? tapped->object()->name() : std::string("nothing")));
        }
        if (disableSelf) SetEnabled(false);
        if (stop) stopExecution = true;
        if (!goTo.empty()) {
            if (engine::Object* o = engine::Engine::current().FindObject(goTo))
                Firing()->SetGotoNode(o->GetComponent<Node>());
            // Holds the event open for one more frame after the target is set. The fork test uses
            // that frame to see that gotoNode() is set while the hero has not yet been sent on.
            co_yield engine::NextFrame{};
        }
    }
    engine::Routine ProcessNotification(const Kestrava::GameData::Json& notification) override {
        const Kestrava::MapRecord::Json* record = config();
        // The count is taken before the yield, as the routine starts, so it shows what the record
        // still held at that moment. An absent record or key counts as 0.
        const std::size_t stored = record && record->contains("notifications") ? (*record)["notifications"].size() : 0;
        co_yield engine::NextFrame{};
        Fired().push_back(object()->name() + " " + notification.get<std::string>() + " of " + std::to_string(stored));
    }
    bool disableSelf = false;
    bool stop = false;
    bool waitForTap = false;
    std::string goTo;
};

class TestHost final : public Kestrava::FiringHost {
public:
    bool loading() const override { return false; }
    bool heroMoving() const override { return false; }
    // Passes on to a real MapControls, so the tests can check that the firing's turns off and on
    // balance.
    void EnableMapControls(bool enable, bool leaveView) override { controls.Enable(enable, leaveView); }
    // Counts the call as one store and refreshes the nodes that Load collected, so that a node can
    // settle on its current event again after one has disabled itself.
    void AfterEvent() override {
        ++stores;
        for (Node* n : nodes) n->Refresh();
    }
    // Keeps the name and starts no walk. An empty wentTo therefore means that the hero was never
    // sent on.
    void GoTo(Node& node) override { wentTo = node.object()->name(); }
    MapControls controls;
    std::vector<Node*> nodes;
    int stores = 0;
    std::string wentTo;
};

class WorldMapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        engine::ComponentRegistry::Register<ScriptedEvent>("TestScriptedEvent");
        Fired().clear();
        Firing() = &firing;
        // The count starts at 0, which is off. This brings it to 1, the value a finished firing
        // has to come back to.
        host.controls.Enable(true, false);
    }
    void TearDown() override {
        // The pointer leads to a member of this fixture, so it is cleared before the fixture goes
        // and before the base takes down the scene.
        Firing() = nullptr;
        MapTest::TearDown();
    }
    // A scene of a camera and the nodes given, each activated.
    void Load(const std::string& objects) {
        // The objects are spliced in after the camera's comma. The text must hold at least one
        // object, with commas between them and none at the end, or the JSON does not parse.
        eng().LoadSceneNow("firing", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera"}]},
            )" + objects + "]}"));
        Frames(1);
        for (Node* n : eng().FindComponents<Node>()) {
            n->Activate();
            host.nodes.push_back(n);
        }
    }
    // Events become child objects of the node's object, in the order given. An empty string leaves
    // an empty children list, which makes a node without events.
    static std::string Camp(const std::string& name, const std::string& events) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "Node", "startEnabled": true}], "children": [)" +
               events + "]}";
    }
    // The fields are raw JSON members without a leading comma, which is added here: "stop": true
    // becomes {"type": "TestScriptedEvent", "stop": true}.
    static std::string Event(const std::string& name, const std::string& fields = "") {
        return R"({"name": ")" + name + R"(", "components": [{"type": "TestScriptedEvent")" +
               (fields.empty() ? "" : ", " + fields) + "}]}";
    }
    // The name must belong to an object of the loaded scene, as the result of the search is
    // dereferenced unchecked.
    Node* N(const std::string& name) { return eng().FindObject(name)->GetComponent<Node>(); }
    // Fires the node and runs the firing to its end.
    void Fire(const std::string& node, bool openPassable = false) {
        Node* n = N(node);
        // The firing runs as a routine of the node itself and advances with the frames that
        // FramesUntil steps through. A firing not finished within 60 frames fails the check, so a
        // stuck chain cannot hang the test.
        engine::WaitHandle done = n->StartRoutine(firing.FireNode(engine::Ref<Node>(n), openPassable, false));
        ASSERT_GE(FramesUntil([&] { return done.finished(); }, 60), 0);
    }

    TestHost host;
    // Built from host, so host must stay declared above it.
    NodeFiring firing{host};
};

TEST(MapControlsTest, NestedTurnsSettleWhereTheyBeganAndAWalkLeavesTheViewFree) {
    MapControls c;
    EXPECT_FALSE(c.enabled()) << "off until the map has started";
    c.Enable(true, false);
    EXPECT_TRUE(c.enabled());
    // A walk turns the controls off leaving the view; a firing at its end turns them off before the walk
    // turns them on again: the count passes through −1 and settles at 0 until the firing ends.
    c.Enable(false, true);
    EXPECT_FALSE(c.enabled());
    EXPECT_TRUE(c.viewEnabled()) << "the map may be dragged during a walk";
    // The count goes from 0 to −1 here. The view flag of this turn wins over the walk's, although
    // the walk has not ended yet.
    c.Enable(false, false);
    EXPECT_EQ(c.count(), -1);
    EXPECT_FALSE(c.viewEnabled()) << "not while an event fires";
    c.Enable(true, true);
    EXPECT_EQ(c.count(), 0);
    EXPECT_FALSE(c.enabled());
    EXPECT_FALSE(c.viewEnabled());
    // Enable tells whether the visible state changed: from 0 to 1 it does, and the next call, from
    // 1 to 2, gives false.
    EXPECT_TRUE(c.Enable(true, false)) << "the firing's end turns them on";
    EXPECT_TRUE(c.enabled());
    EXPECT_FALSE(c.Enable(true, false)) << "a further turn on changes nothing that shows";
}

TEST_F(WorldMapTest, QueuedSavesAreWrittenOnlyWhileTheMapControlsAreOn) {
    LoadPlainScene();
    engine::Object* o = engine::Object::Create("Map");
    Kestrava::WorldMap* map = o->AddComponent<Kestrava::WorldMap>();
    auto* saves = Kestrava::GameData::SaveManager::current();
    EXPECT_FALSE(saves->storeEnabled()) << "nothing is written while the map sets up";
    // The count starts at 0 and runs −1, 0, 1 over these calls. The gate opens at 1 and not at the
    // return to 0, so one turn on does not undo both the initial off state and an extra turn off.
    map->EnableMapControls(false);
    EXPECT_FALSE(saves->storeEnabled()) << "-1";
    map->EnableMapControls(true);
    EXPECT_FALSE(saves->storeEnabled()) << "0";
    map->EnableMapControls(true);
    EXPECT_TRUE(saves->storeEnabled()) << "1";
    EXPECT_TRUE(map->mapControlsEnabled());
    // The gate follows the controls and not the view: the count drops to 0 and stores stop, though
    // the map can still be dragged.
    map->EnableMapControls(false, true);
    EXPECT_FALSE(saves->storeEnabled()) << "not during a walk either";
    EXPECT_TRUE(map->mapViewEnabled());
    // The map goes while its controls are off and the gate is closed. The check after the next
    // frame therefore shows that its end opens the gate again, since nothing else here turns it
    // on.
    engine::Destroy(o);
    Frames(1);
    EXPECT_TRUE(saves->storeEnabled()) << "a map that is gone holds nothing back";
}

TEST_F(WorldMapTest, AnEventThatDisablesItselfHandsOverToTheNextInTheSameVisit) {
    // Two events disable themselves and the third does not, so the chain has to move on twice and
    // then stop without firing the shop again.
    Load(Camp("camp", Event("Battle", R"("disableSelf": true)") + "," + Event("Reward", R"("disableSelf": true)") +
                          "," + Event("Shop")));
    Fire("camp");
    EXPECT_EQ(Fired(), (std::vector<std::string>{"Battle", "Reward", "Shop"}))
        << "the shop stays current: the chain ends";
    EXPECT_EQ(N("camp")->currentEvent(), N("camp")->FindEvent("Shop"));
    EXPECT_EQ(host.stores, 3) << "the save is stored after every event";
    EXPECT_EQ(host.controls.count(), 1) << "every turn off was turned on again";
    EXPECT_EQ(firing.firings(), 0);
}

TEST_F(WorldMapTest, StopExecutionEndsTheChain) {
    // Battle also disables itself, so Shop becomes current and could fire in the same visit. What
    // holds it back is the stop flag alone.
    Load(Camp("camp", Event("Battle", R"("disableSelf": true, "stop": true)") + "," + Event("Shop")));
    Fire("camp");
    EXPECT_EQ(Fired(), std::vector<std::string>{"Battle"});
    EXPECT_EQ(N("camp")->currentEvent(), N("camp")->FindEvent("Shop")) << "the shop waits for the next visit";
}

TEST_F(WorldMapTest, APassableEventFiresOnlyWhenItsNodeIsTapped) {
    Load(Camp("ford", Event("Message", R"("isPassable": true)")));
    // With openPassable false the firing still runs to its end, but the event is not fired.
    Fire("ford");
    EXPECT_TRUE(Fired().empty()) << "walked through";
    Fire("ford", true);
    EXPECT_EQ(Fired(), std::vector<std::string>{"Message"});
}

TEST_F(WorldMapTest, AnEventCanSendTheHeroOnOnceItHasEnded) {
    Load(Camp("fork", Event("Fork", R"("goTo": "east")")) + "," + Camp("east", ""));
    Node* fork = N("fork");
    // Started by hand and not through Fire, because the test has to look at the state while the
    // event is still running.
    engine::WaitHandle done = fork->StartRoutine(firing.FireNode(engine::Ref<Node>(fork), false, false));
    ASSERT_GE(FramesUntil([&] { return firing.gotoNode() != nullptr; }, 10), 0);
    EXPECT_TRUE(host.wentTo.empty()) << "not while the event runs";
    EXPECT_FALSE(host.controls.enabled());
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 60), 0);
    EXPECT_EQ(host.wentTo, "east");
    EXPECT_EQ(firing.gotoNode(), nullptr) << "taken once";
    EXPECT_TRUE(host.controls.enabled());
}

TEST_F(WorldMapTest, AnEventWaitsForATapOnANodeAndReadsWhichOne) {
    Load(Camp("camp", Event("Choice", R"("waitForTap": true)")) + "," + Camp("east", ""));
    Node* camp = N("camp");
    engine::WaitHandle done = camp->StartRoutine(firing.FireNode(engine::Ref<Node>(camp), false, false));
    // True once the event's routine has yielded WaitForNodeTap, and taps are offered from then on.
    ASSERT_GE(FramesUntil([&] { return firing.waitingForTap(); }, 10), 0);
    Frames(5);
    EXPECT_FALSE(done.finished()) << "it waits as long as no node is tapped";
    // A tap on no node is refused and leaves the wait in place. No frame passes between these
    // three offers, so the last is refused because a tap is already held, before the event has
    // resumed.
    EXPECT_FALSE(firing.OfferTap(nullptr));
    EXPECT_TRUE(firing.OfferTap(N("east")));
    EXPECT_FALSE(firing.OfferTap(N("east"))) << "one tap is taken";
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 10), 0);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"Choice", "tapped east"}));
    EXPECT_EQ(firing.tappedNode(), nullptr) << "cleared once the event has ended";
}

TEST_F(WorldMapTest, ThreeStoredNotificationsAreDeliveredInOrderEachRemovedAfterItsRoutine) {
    // The records are then written directly in their stored form. Battle gets three notifications
    // beside another key, Reward a string where a list belongs, which delivers nothing but has its
    // key removed all the same.
    Load(Camp("forest", Event("Battle") + "," + Event("Reward")));
    *Kestrava::MapRecord::EventW("forest", "Battle") = {{"enabled", true},
                                                        {"notifications", {"won", "lost", "won again"}}};
    *Kestrava::MapRecord::EventW("forest", "Reward") = {{"notifications", "not a list"}};
    int delivered = 0;
    engine::WaitHandle done =
        N("forest")->StartRoutine(Kestrava::DeliverNotifications({N("forest")}, [&] { ++delivered; }));
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    // The counts 3, 2, 1 show that a notification leaves the record after its routine has ended.
    // Removal before the routine would give 2, 1, 0.
    EXPECT_EQ(Fired(), (std::vector<std::string>{"Battle won of 3", "Battle lost of 2", "Battle won again of 1"}));
    EXPECT_EQ(delivered, 1) << "one store and refresh for all of them";
    EXPECT_FALSE(Kestrava::MapRecord::Event("forest", "Battle")->contains("notifications"));
    EXPECT_TRUE((*Kestrava::MapRecord::Event("forest", "Battle"))["enabled"].get<bool>())
        << "the rest of the record stays";
    EXPECT_FALSE(Kestrava::MapRecord::Event("forest", "Reward")->contains("notifications"))
        << "removed whatever it held";
    // Nothing stored: nothing delivered, no store.
    done = N("forest")->StartRoutine(Kestrava::DeliverNotifications({N("forest")}, [&] { ++delivered; }));
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    EXPECT_EQ(delivered, 1);
}

TEST(MapSceneCheckTest, EachMissingPartIsNamed) {
    const Kestrava::MapSceneParts all{true, true, true, true, true, true, true};
    EXPECT_TRUE(Kestrava::MissingMapParts(all).empty());
    struct Case {
        // A pointer to member lets one loop switch off any of the seven flags.
        bool Kestrava::MapSceneParts::*part;
        const char* named;
    };
    const Case cases[] = {{&Kestrava::MapSceneParts::nodesContainer, "the nodes' container"},
                          {&Kestrava::MapSceneParts::startNode, "a start node"},
                          {&Kestrava::MapSceneParts::hero, "the hero"},
                          {&Kestrava::MapSceneParts::view, "the view"},
                          {&Kestrava::MapSceneParts::storyScript, "the story script"},
                          {&Kestrava::MapSceneParts::rewardPopup, "the reward window's template"},
                          {&Kestrava::MapSceneParts::infoPopup, "the information window's template"}};
    for (const Case& c : cases) {
        // Starts from the full set each time, so exactly one part is missing and the result must
        // be a list of one.
        Kestrava::MapSceneParts parts = all;
        parts.*(c.part) = false;
        EXPECT_EQ(Kestrava::MissingMapParts(parts), std::vector<std::string>{c.named});
    }
    EXPECT_EQ(Kestrava::JoinParts(Kestrava::MissingMapParts({true, true, false, false, true, true, true})),
              "the hero, the view");
}

TEST_F(WorldMapTest, AMapSceneThatLacksItsPartsIsRefusedAndTheGameReturnsToTheMainMenu) {
    // Made before the scene loads, so that the refusal is caught when it is logged.
    platformtest::LogCapture log;
    // The child called Nodes does not make up for the container: WorldMap is given no fields here,
    // and the log still lists the container as missing.
    eng().LoadSceneNow("broken_map", nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera"}]},
        {"name": "Map", "components": [{"type": "WorldMap"}], "children": [{"name": "Nodes"}]}]})"));
    Frames(2);
    EXPECT_TRUE(log.Has("map: the scene \"broken_map\" lacks the nodes' container, a start node, the hero, the view"));
    ASSERT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }, 600), 0);
    EXPECT_TRUE(Kestrava::GameData::SaveManager::current()->storeEnabled()) << "saves are written again";
}

}  // namespace
}  // namespace campaigntest
