/*
 * Stores nodes and undirected roads under their vector indices and answers the walk's questions
 * about them. AddRoad enters each road in the neighbour lists of both its ends; the route search,
 * the step back and the road lookup read those lists, so the order of adding settles ties. The
 * search leaves a predecessor for each reached node in the caller's scratch and follows them
 * backwards to build the route.
 */
#include "campaign/map/map_graph.h"

#include "campaign/map/road_path.h"

namespace Kestrava {

MapNodeId MapGraph::AddNode(MapGraphNode node) {
    nodes_.push_back(std::move(node));
    // Each node gets its own neighbour list at the same index, so one id serves both vectors; a
    // node without a list would make neighbours() read out of range.
    adjacency_.emplace_back();
    return static_cast<MapNodeId>(nodes_.size() - 1);
}

MapGraph::RoadRefusal MapGraph::AddRoad(MapGraphRoad road) {
    if (!contains(road.from) || !contains(road.to)) return RoadRefusal::UnknownNode;
    if (road.from == road.to) return RoadRefusal::Loopback;
    if (RoadBetween(road.from, road.to) >= 0) return RoadRefusal::Duplicate;
    // The id is the index the road is about to take, so it must be read before the push into
    // roads_.
    const auto id = static_cast<std::int32_t>(roads_.size());
    adjacency_[static_cast<std::size_t>(road.from)].push_back({road.to, id});
    adjacency_[static_cast<std::size_t>(road.to)].push_back({road.from, id});
    roads_.push_back(std::move(road));
    return RoadRefusal::None;
}

MapGraph::RoadRefusal MapGraph::AddStraightRoad(MapNodeId from, MapNodeId to) {
    if (!contains(from) || !contains(to)) return RoadRefusal::UnknownNode;
    MapGraphRoad road{from, to, MakeRoadPath({}, node(to).position - node(from).position), 0};
    road.length = PathLength(road.path);
    return AddRoad(std::move(road));
}

std::int32_t MapGraph::RoadBetween(MapNodeId a, MapNodeId b) const {
    // Only the first id is checked because it indexes the lists; an unknown second id just matches
    // no neighbour and also gives -1.
    if (!contains(a)) return -1;
    for (const MapNeighbour& n : neighbours(a))
        if (n.node == b) return n.road;
    return -1;
}

MapNodeId MapGraph::Find(const std::string& name) const {
    // When several nodes share a name, the one added first is found.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<MapNodeId>(i);
    return kNoMapNode;
}

std::optional<std::vector<MapNodeId>> FindMapRoute(const MapGraph& graph, MapNodeId hero, MapNodeId previous,
                                                   MapNodeId target, bool ghost, MapSearchScratch& s) {
    if (!graph.contains(hero) || !graph.contains(target) || hero == target) return std::nullopt;
    const std::size_t count = graph.nodeCount();
    // Both arrays are refilled to this graph's size, so the scratch may come from a search over
    // another graph and its old marks cannot leak in.
    s.marks.assign(count, kNoMapNode);
    s.marked.assign(count, 0);
    s.queue.clear();
    auto mark = [&](MapNodeId n, MapNodeId from) {
        s.marked[static_cast<std::size_t>(n)] = 1;
        s.marks[static_cast<std::size_t>(n)] = from;
    };
    auto route = [&]() {
        std::vector<MapNodeId> out;
        // Walks the predecessors from the target and stops before the hero. With hero 0 and marks
        // 2 from 1 and 1 from 0, it collects 2, 1 and returns 1, 2.
        for (MapNodeId n = target; n != hero; n = s.marks[static_cast<std::size_t>(n)]) out.push_back(n);
        return std::vector<MapNodeId>(out.rbegin(), out.rend());
    };
    mark(hero, kNoMapNode);
    const MapGraphNode& here = graph.node(hero);
    if (here.event.present && here.event.blocking && !ghost && graph.contains(previous) && previous != hero) {
        // Leaving a node whose event blocks: only the way he came.
        if (!graph.node(previous).enabled) return std::nullopt;
        // The hero's node is already marked and is not queued, so the search cannot come back
        // through it and leave by another road.
        mark(previous, hero);
        if (previous == target) return route();
        s.queue.push_back(previous);
    } else {
        s.queue.push_back(hero);
    }
    // The queue is read by index and keeps its visited entries. The node id is copied out because
    // pushing a neighbour may reallocate the vector.
    for (std::size_t head = 0; head < s.queue.size(); ++head) {
        const MapNodeId n = s.queue[head];
        for (const MapNeighbour& next : graph.neighbours(n)) {
            // The target is tested before the enabled flag, so a disabled node can end a route
            // here although it is not crossed on the way to another.
            if (next.node == target) {
                mark(target, n);
                return route();
            }
            if (s.marked[static_cast<std::size_t>(next.node)] || !graph.node(next.node).enabled) continue;
            mark(next.node, n);
            s.queue.push_back(next.node);
        }
    }
    return std::nullopt;
}

std::optional<std::vector<MapNodeId>> FindMapRoute(const MapGraph& graph, MapNodeId hero, MapNodeId previous,
                                                   MapNodeId target, bool ghost) {
    MapSearchScratch scratch;
    return FindMapRoute(graph, hero, previous, target, ghost, scratch);
}

MapNodeId StepBackTarget(const MapGraph& graph, MapNodeId hero, MapNodeId previous) {
    if (!graph.contains(hero)) return kNoMapNode;
    if (graph.contains(previous) && previous != hero) return previous;
    for (const MapNeighbour& n : graph.neighbours(hero)) {
        const MapGraphNode& node = graph.node(n.node);
        if (node.active && !(node.event.present && node.event.blocking)) return n.node;
    }
    return kNoMapNode;
}

bool StopsWalk(const MapEventState& event, bool ghost) {
    if (ghost || !event.present) return false;
    return event.passable ? event.blocking : (event.autoActivated || event.blocking);
}

}  // namespace Kestrava
