// The graph as a value: roads refused when they loop back, repeat or name no node, the route search in road
// order, and the step back's choice.
#include <gtest/gtest.h>

#include "campaign/map/map_graph.h"

namespace {

using Kestrava::FindMapRoute;
using Kestrava::MapGraph;
using Kestrava::MapNodeId;
using Kestrava::StepBackTarget;
using Kestrava::StopsWalk;
using Refusal = MapGraph::RoadRefusal;

TEST(MapGraphTest, LoopsRepeatsAndUnknownNodesAreRefused) {
    MapGraph g;
    const MapNodeId a = g.AddNode({"a", {0, 0}}), b = g.AddNode({"b", {10, 0}});
    EXPECT_EQ(g.AddStraightRoad(a, b), Refusal::None);
    EXPECT_EQ(g.AddStraightRoad(b, a), Refusal::Duplicate);
    EXPECT_EQ(g.AddStraightRoad(a, a), Refusal::Loopback);
    EXPECT_EQ(g.AddStraightRoad(a, 7), Refusal::UnknownNode);
    EXPECT_EQ(g.roadCount(), 1u);
    EXPECT_FLOAT_EQ(g.road(0).length, 10);
}

TEST(MapGraphTest, EqualRoutesFollowTheOrderOfTheRoads) {
    // a joins b and c; both join d.
    MapGraph g;
    const MapNodeId a = g.AddNode({"a"}), b = g.AddNode({"b"}), c = g.AddNode({"c"}), d = g.AddNode({"d"});
    g.AddStraightRoad(a, c);
    g.AddStraightRoad(a, b);
    g.AddStraightRoad(b, d);
    g.AddStraightRoad(c, d);
    EXPECT_EQ(*FindMapRoute(g, a, a, d, false), (std::vector<MapNodeId>{c, d}));
    EXPECT_FALSE(FindMapRoute(g, a, a, a, false)) << "no route to where he stands";
}

TEST(MapGraphTest, TheStepBackTakesThePreviousNodeElseTheFirstShownUnblockedNeighbour) {
    MapGraph g;
    const MapNodeId a = g.AddNode({"a"}), b = g.AddNode({"b"}), c = g.AddNode({"c"}), d = g.AddNode({"d"});
    g.AddStraightRoad(a, b);
    g.AddStraightRoad(a, c);
    g.AddStraightRoad(a, d);
    EXPECT_EQ(StepBackTarget(g, a, c), c);
    g.node(b).active = false;
    g.node(c).event = {true, true, false, true};
    EXPECT_EQ(StepBackTarget(g, a, a), d);
    g.node(d).active = false;
    EXPECT_EQ(StepBackTarget(g, a, a), Kestrava::kNoMapNode);
}

TEST(MapGraphTest, WhereAWalkStops) {
    using E = Kestrava::MapEventState;
    struct Case {
        E event;
        bool ghost, stops;
    } cases[] = {
        {{false}, false, false},
        {{true, false, true, true}, false, false},    // passable, not blocking
        {{true, true, true, true}, false, true},      // passable but blocking
        {{true, false, false, true}, false, true},    // fires by itself
        {{true, false, false, false}, false, false},  // waits for a tap
        {{true, true, false, false}, false, true},
        {{true, true, false, true}, true, false},  // ghosts walk on
    };
    for (const Case& c : cases)
        EXPECT_EQ(StopsWalk(c.event, c.ghost), c.stops)
            << c.event.present << c.event.blocking << c.event.passable << c.event.autoActivated << c.ghost;
}

}  // namespace
