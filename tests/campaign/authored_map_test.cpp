// The first campaign's authored map: every node its story names and a start node, roads baked from their
// shapes with chords of at most 10 units ending on their far nodes, every node reachable, and the route search
// on it as a table of cases (the rule for leaving a node whose event blocks, ghost mode, disabled nodes).
#include <gtest/gtest.h>

#include <set>

#include "campaign/map/map_graph.h"
#include "campaign/map/node.h"
#include "campaign/map/road.h"
#include "engine/core/object.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::FindMapRoute;
using Kestrava::MapGraph;
using Kestrava::MapNodeId;
using Kestrava::MapSceneGraph;

// Loads the authored map and looks at it from two sides. SetUp builds the scene graph from the
// map's nodes and keeps a plain copy of its search graph with all nodes enabled. The tests for
// nodes and roads read the scene side, while the route tests change the copy and search it. Route
// turns a search result into node names, so that a case can state its expected way as a list.
class AuthoredMapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        engine::Object* nodes = MapNodes();
        ASSERT_NE(nodes, nullptr);
        scene.Build(*nodes);
        graph = scene.graph();
        // With all nodes open, a route can fail only because of the roads or of what a case
        // disables itself.
        for (std::size_t i = 0; i < graph.nodeCount(); ++i) graph.node(static_cast<MapNodeId>(i)).enabled = true;
    }
    MapNodeId Id(const char* name) const {
        const MapNodeId id = graph.Find(name);
        // ASSERT cannot be used in a function that returns a value, so an unknown name marks the
        // test as failed and the search goes on with kNoMapNode.
        EXPECT_NE(id, Kestrava::kNoMapNode) << name;
        return id;
    }
    std::vector<std::string> Route(const char* from, const char* previous, const char* to, bool ghost = false) const {
        std::vector<std::string> out;
        // The route leaves out the node he stands on and ends with the target. A failed search
        // becomes the single entry "no route", which cannot be mistaken for an empty route.
        if (auto route = FindMapRoute(graph, Id(from), Id(previous), Id(to), ghost))
            for (MapNodeId n : *route) out.push_back(graph.node(n).name);
        else out.push_back("no route");
        return out;
    }

    MapSceneGraph scene;
    MapGraph graph;
};

TEST_F(AuthoredMapTest, EveryNodeTheStoryNamesIsThereWithAStartNode) {
    for (const char* name : {"1_1", "2", "6", "6_4", "6_5", "7", "30_10_3"})
        EXPECT_NE(scene.Find(name), nullptr) << name;
    ASSERT_NE(scene.startNode(), nullptr);
    EXPECT_EQ(scene.startNode()->object()->name(), "start");
    EXPECT_TRUE(scene.startNode()->startEnabled);
    // The stand-in's battles and the first join keep their nodes, so a campaign begun there goes on here.
    for (const char* name : {"tutorial1", "tutorial2", "tutorial3", "tutorial4", "forest"})
        EXPECT_NE(scene.Find(name), nullptr) << name;
}

TEST_F(AuthoredMapTest, RoadsAreBakedFromTheirShapesAndEveryNodeIsReachable) {
    int curved = 0;
    for (const engine::Ref<Kestrava::Road>& road : scene.roads()) {
        ASSERT_TRUE(road && road->from && road->to);
        SCOPED_TRACE(road->from->object()->name() + " - " + road->to->object()->name());
        ASSERT_GE(road->bakedPath.size(), 2u);
        EXPECT_EQ(road->bakedPath.front(), engine::Vec2(0, 0));
        // Baked points are relative to the road's first node. A road from (10, 20) to (40, 60)
        // starts at (0, 0) and ends at (30, 40).
        EXPECT_EQ(road->bakedPath.back(), road->to->position() - road->from->position());
        if (road->isBezier) {
            ++curved;
            // Only curved roads are cut into short chords, and the extra 0.001 leaves room for
            // rounding.
            for (std::size_t k = 1; k < road->bakedPath.size(); ++k)
                EXPECT_LE((road->bakedPath[k] - road->bakedPath[k - 1]).Length(), 10.001f);
        }
        EXPECT_NEAR(road->bakedLength, Kestrava::PathLength(road->bakedPath), 1e-3f);
    }
    // Without some curved roads the chord check above would pass without having checked anything.
    EXPECT_GE(curved, 3);
    const MapNodeId start = graph.Find("start");
    for (std::size_t i = 0; i < graph.nodeCount(); ++i) {
        const auto id = static_cast<MapNodeId>(i);
        if (id == start) continue;
        EXPECT_TRUE(FindMapRoute(graph, start, start, id, false)) << graph.node(id).name;
    }
}

TEST_F(AuthoredMapTest, RoutesFollowTheRulesForBlockedAndDisabledNodes) {
    const Kestrava::MapEventState blocking{true, true, false, true};
    // `previous` is the node he came from, or `from` itself when there is none. It matters when
    // `from` blocks: from tutorial2, reached from tutorial1, the neighbour tutorial3 is closed to
    // him, so the way goes back through tutorial1, 1_1 and 2. If tutorial1 is disabled as well,
    // there is no route. A blocking node further along, such as 2, does not stop him.
    struct Case {
        const char* what;
        const char* from;
        const char* previous;
        const char* to;
        std::vector<const char*> blocking, disabled;
        bool ghost;
        std::vector<std::string> route;
    } cases[] = {
        {"the shortest way along the roads", "start", "start", "tutorial3", {}, {}, false, {"1_1", "2", "tutorial3"}},
        {"a blocking node is crossed", "start", "start", "tutorial3", {"2"}, {}, false, {"1_1", "2", "tutorial3"}},
        {"leaving a blocking node the way he came",
         "tutorial2",
         "tutorial1",
         "tutorial3",
         {"tutorial2"},
         {},
         false,
         {"tutorial1", "1_1", "2", "tutorial3"}},
        {"back to where he came from", "tutorial2", "tutorial1", "tutorial1", {"tutorial2"}, {}, false, {"tutorial1"}},
        {"the way back disabled",
         "tutorial2",
         "tutorial1",
         "tutorial3",
         {"tutorial2"},
         {"tutorial1"},
         false,
         {"no route"}},
        {"a ghost ignores the block", "tutorial2", "tutorial1", "tutorial3", {"tutorial2"}, {}, true, {"tutorial3"}},
        {"a disabled neighbour is not crossed",
         "tutorial2",
         "tutorial2",
         "2",
         {},
         {"tutorial3"},
         false,
         {"tutorial1", "1_1", "2"}},
        {"nothing beyond a disabled node", "start", "start", "tutorial1", {}, {"1_1"}, false, {"no route"}},
        {"over the river into the second land", "tutorial3", "tutorial3", "7", {}, {}, false, {"forest", "6_4", "7"}},
        {"over the ridge into the third", "2_7", "2_7", "3_1", {}, {}, false, {"3_camp", "3_1"}},
        {"the locked gate is left the way he came",
         "30_10_3",
         "3_7",
         "3_8",
         {"30_10_3"},
         {},
         false,
         {"3_7", "3_6", "3_8"}},
        {"and passed once it is open", "3_7", "3_7", "3_9", {}, {}, false, {"30_10_3", "3_9"}},
    };
    // The cases write events and disabled marks into the graph. Each one starts from this
    // untouched copy, so no mark reaches the next case.
    const MapGraph authored = graph;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph = authored;
        for (const char* n : c.blocking) graph.node(Id(n)).event = blocking;
        for (const char* n : c.disabled) graph.node(Id(n)).enabled = false;
        EXPECT_EQ(Route(c.from, c.previous, c.to, c.ghost), c.route);
    }
}

}  // namespace
}  // namespace campaigntest
