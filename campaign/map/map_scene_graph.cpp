/*
 * Builds a graph of plain values from the node and road components under a container and answers
 * lookups between the two. Build fills nodes_ and graph_ in step, so a node's index in nodes_
 * serves as its id in the graph; RefreshStates, IdOf and NodeAt rest on that. Build comes first,
 * and after a node's state changes RefreshStates must run before the graph shows it.
 */
#include "campaign/map/map_scene_graph.h"

#include <string>

#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/road.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "render/buttons/vo_button_base.h"

namespace Kestrava {
MapEventState MapSceneGraph::EventStateOf(const NodeEvent* e) {
    if (!e) return {};
    return {true, e->isBlocking, e->isPassable, e->isAutoActivated()};
}

void MapSceneGraph::Build(engine::Object& nodesContainer) {
    graph_ = {};
    nodes_.clear();
    roads_.clear();
    for (Node* node : nodesContainer.GetComponentsInChildren<Node>(true)) {
        // Drops the roads listed by an earlier Build, which would otherwise stay on the node
        // beside the new ones.
        node->ClearRoads();
        nodes_.emplace_back(node);
        MapGraphNode n{node->object()->name(), node->position(), node->isEnabled(), node->isActive(),
                       EventStateOf(node->currentEvent())};
        graph_.AddNode(std::move(n));
    }
    // The roads come after the nodes, since IdOf searches nodes_: an end that is null or outside
    // the container gives kNoMapNode.
    for (Road* road : nodesContainer.GetComponentsInChildren<Road>(true)) {
        const MapNodeId from = IdOf(road->from.get()), to = IdOf(road->to.get());
        MapGraphRoad r{from, to, road->bakedPath, road->bakedLength};
        // A baked path of fewer than two points has no segment, so the path and its length are
        // made anew together.
        if (r.path.size() < 2) r.path = road->MakePath(), r.length = PathLength(r.path);
        const MapGraph::RoadRefusal refusal = graph_.AddRoad(std::move(r));
        const std::string where = "map: the road on \"" + road->object()->parent()->name() + "\"";
        if (refusal != MapGraph::RoadRefusal::None) {
            engine::Log::Warning(
                where + (refusal == MapGraph::RoadRefusal::Loopback    ? " joins a node to itself: removed"
                         : refusal == MapGraph::RoadRefusal::Duplicate ? " repeats another road: removed"
                                                                       : " misses a node at one end: removed"));
            engine::Destroy(road->object());
            continue;
        }
        // Reached by accepted roads alone, so both ends are nodes of this graph and can be
        // dereferenced below.
        roads_.emplace_back(road);
        engine::Vec3 p = road->transform().position();
        road->transform().SetPosition({p.x, p.y, WorldMapLayers::Roads});
        road->from->AddRoad(road->to.get(), road);
        road->to->AddRoad(road->from.get(), road);
    }
}

void MapSceneGraph::RefreshStates() {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node* node = nodes_[i].get();
        // A node that is gone keeps its slot, so the ids of the nodes after it stay right; its
        // last copied state stays in the graph.
        if (!node) continue;
        MapGraphNode& n = graph_.node(static_cast<MapNodeId>(i));
        n.enabled = node->isEnabled();
        n.active = node->isActive();
        n.event = EventStateOf(node->currentEvent());
    }
}

void MapSceneGraph::ReleaseTaps() const {
    for (const engine::Ref<Node>& node : nodes_)
        if (node)
            if (VoTech::VoButtonBase* button = node->button()) button->TapHandler = nullptr;
}

MapNodeId MapSceneGraph::IdOf(const Node* node) const {
    // Without this test a null would match the slot of a node that is gone.
    if (!node) return kNoMapNode;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == node) return static_cast<MapNodeId>(i);
    return kNoMapNode;
}

Node* MapSceneGraph::NodeAt(MapNodeId id) const {
    return id >= 0 && static_cast<std::size_t>(id) < nodes_.size() ? nodes_[static_cast<std::size_t>(id)].get()
                                                                   : nullptr;
}

Road* MapSceneGraph::RoadAt(std::int32_t id) const {
    return id >= 0 && static_cast<std::size_t>(id) < roads_.size() ? roads_[static_cast<std::size_t>(id)].get()
                                                                   : nullptr;
}

Node* MapSceneGraph::startNode() const {
    for (const engine::Ref<Node>& n : nodes_)
        if (n && n->isStartNode) return n.get();
    return nullptr;
}

Node* MapSceneGraph::Find(const std::string& name) const {
    for (const engine::Ref<Node>& n : nodes_)
        if (n && n->object()->name() == name) return n.get();
    return nullptr;
}

}  // namespace Kestrava
