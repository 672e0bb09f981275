// The map scene's graph: the nodes under the map's nodes container and the roads among them, registered once
// (a road that joins a node to itself, misses an end or repeats a pair is removed with a warning) and
// mirrored as the plain MapGraph that the route search and the walk read. Each node's roads are listed on
// the node in registration order. RefreshStates copies the nodes' enabled, shown and current-event states
// into the graph after a change.
#pragma once

#include <vector>

#include "campaign/map/map_graph.h"
#include "engine/core/instance.h"

namespace engine {
class Object;
}

namespace Kestrava {

class Node;
class NodeEvent;
class Road;

// The depths of the map: smaller is nearer the camera.
struct WorldMapLayers {
    static constexpr float Background = 150, PatchesStart = 149, PatchesEnd = 145, Roads = 110, Nodes = 100,
                           ObjectsStart = 50, ObjectsEnd = 40, Chat = 35, UI = 30, Popup = 20, Tutorial = 10, Fader = 5;
};

class MapSceneGraph {
public:
    // Collects the nodes under the container and every road under them, and registers the roads.
    void Build(engine::Object& nodesContainer);
    void RefreshStates();
    // Takes the tap handlers off the nodes' buttons, as the map that set them goes.
    void ReleaseTaps() const;
    // What the walk needs of a node's current event (none: no event).
    static MapEventState EventStateOf(const NodeEvent* event);

    const MapGraph& graph() const { return graph_; }
    MapNodeId IdOf(const Node* node) const;
    Node* NodeAt(MapNodeId id) const;
    Road* RoadAt(std::int32_t id) const;
    const std::vector<engine::Ref<Node>>& nodes() const { return nodes_; }
    const std::vector<engine::Ref<Road>>& roads() const { return roads_; }
    Node* startNode() const;
    Node* Find(const std::string& name) const;

private:
    MapGraph graph_;
    std::vector<engine::Ref<Node>> nodes_;
    std::vector<engine::Ref<Road>> roads_;
};

}  // namespace Kestrava
