// The world map's graph as a plain value: nodes with what the walk needs to know of them (enabled, shown,
// and the current event's blocking, passable and auto-activated flags) and undirected roads with their baked
// polylines. Each node lists its roads in the order they were added, which is the order in which the route
// search, the step back and the pad's choice of a neighbour visit them. The map's components fill one from
// the scene; tests and benchmarks build one in code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Kestrava {

using MapNodeId = std::int32_t;
constexpr MapNodeId kNoMapNode = -1;

// What the walk needs of a node's current event.
struct MapEventState {
    bool present = false;
    bool blocking = false;
    bool passable = false;
    bool autoActivated = true;
};

struct MapGraphNode {
    std::string name;
    engine::Vec2 position;
    bool enabled = true;
    bool active = true;  // shown, as of the last refresh
    MapEventState event;
};

struct MapGraphRoad {
    MapNodeId from = kNoMapNode;
    MapNodeId to = kNoMapNode;
    std::vector<engine::Vec2> path;  // relative to `from`: (0, 0) first, to − from last
    float length = 0;
};

struct MapNeighbour {
    MapNodeId node = kNoMapNode;
    std::int32_t road = -1;
};

class MapGraph {
public:
    MapNodeId AddNode(MapGraphNode node);
    // Why a road is refused: it joins a node to itself, names a node the graph lacks, or joins two nodes
    // already joined.
    enum class RoadRefusal { None, Loopback, UnknownNode, Duplicate };
    // Adds the road, or says why not (and adds nothing).
    RoadRefusal AddRoad(MapGraphRoad road);
    // A straight road between the two nodes' positions.
    RoadRefusal AddStraightRoad(MapNodeId from, MapNodeId to);

    std::size_t nodeCount() const { return nodes_.size(); }
    std::size_t roadCount() const { return roads_.size(); }
    const MapGraphNode& node(MapNodeId id) const { return nodes_[static_cast<std::size_t>(id)]; }
    MapGraphNode& node(MapNodeId id) { return nodes_[static_cast<std::size_t>(id)]; }
    const MapGraphRoad& road(std::int32_t id) const { return roads_[static_cast<std::size_t>(id)]; }
    const std::vector<MapNeighbour>& neighbours(MapNodeId id) const { return adjacency_[static_cast<std::size_t>(id)]; }
    bool contains(MapNodeId id) const { return id >= 0 && static_cast<std::size_t>(id) < nodes_.size(); }
    // The road between two nodes, or −1.
    std::int32_t RoadBetween(MapNodeId a, MapNodeId b) const;
    MapNodeId Find(const std::string& name) const;

private:
    std::vector<MapGraphNode> nodes_;
    std::vector<MapGraphRoad> roads_;
    std::vector<std::vector<MapNeighbour>> adjacency_;
};

// Scratch space of the route search, kept by its caller so that repeated searches do not allocate.
struct MapSearchScratch {
    std::vector<MapNodeId> marks;  // the predecessor of each reached node; kNoMapNode for the start
    std::vector<std::uint8_t> marked;
    std::vector<MapNodeId> queue;
};

// The route from the hero's node to the target, breadth first over enabled nodes: the nodes to walk in
// order (the target last, the hero's node not included). When the hero's node has a current event that
// blocks, he is not a ghost and came from another node, he may only leave towards that node: the search
// fails at once when it is disabled and otherwise goes on from there. Nodes whose events block are crossed
// (the walk stops on them). Among routes of equal length the first found wins, in road order. None when the
// target cannot be reached (or is the hero's own node, or unknown).
std::optional<std::vector<MapNodeId>> FindMapRoute(const MapGraph& graph, MapNodeId hero, MapNodeId previous,
                                                   MapNodeId target, bool ghost, MapSearchScratch& scratch);
std::optional<std::vector<MapNodeId>> FindMapRoute(const MapGraph& graph, MapNodeId hero, MapNodeId previous,
                                                   MapNodeId target, bool ghost);

// Where a step back goes: the previous node when it differs from the hero's, else the first neighbour in road
// order that is shown and whose current event is missing or does not block; none when there is none.
MapNodeId StepBackTarget(const MapGraph& graph, MapNodeId hero, MapNodeId previous);

// Whether a walk passing through the node stops there: the node's current event, when present, stops it when
// it blocks, or when it is not passable and fires by itself. Ghosts never stop.
bool StopsWalk(const MapEventState& event, bool ghost);

}  // namespace Kestrava
