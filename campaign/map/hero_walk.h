// HeroWalk: the hero's walks over the map, as the map runs them: the walking target (with its marker), the
// route search from the hero's node, the walk itself along the roads' polylines (speeding up on long routes,
// twice as fast with the pad), the stops at nodes on the way, a new target taken at the next node passed,
// the hero's node written to the save at the end, and the step back. What the walk asks of the map around it
// (a hook at every node, the map controls, firing the node where it ends) goes through WalkHost.
#pragma once

#include <optional>
#include <vector>

#include "campaign/map/map_graph.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace Kestrava {

class MapSceneGraph;
class Node;
class WorldMapHero;

class WalkHost {
public:
    virtual ~WalkHost() = default;
    // A routine when the walk must stop at this node (none: walk on); `target` is the walk's target at the
    // first node, afterwards that of a new target taken at the node before, or none.
    virtual engine::Routine OnNodeStep(Node* /*node*/, Node* /*target*/) { return {}; }
    virtual void EnableMapControls(bool /*enable*/, bool /*leaveView*/) {}
    // Fires the node the walk ended on; a routine to run, or none.
    virtual void FireNode(Node* /*node*/, bool /*openPassable*/, bool /*requireGamepad*/) {}
    // Whether the hero is a ghost: no node blocks him, nothing fires or stops him.
    virtual bool ghostMode() const;
    // Whether the events of the nodes on the way stop the walk (not for a ghost).
    virtual bool eventsStopWalks() const { return !ghostMode(); }
    // Where the walk's routines run.
    virtual engine::Component& walkOwner() = 0;
};

struct WalkSettings {
    float moveSpeedup = 2.5f;
    int moveSpeedupNodeCount = 4;
    engine::Template moveTargetPrototype;
};

class HeroWalk {
public:
    HeroWalk(WalkHost& host, MapSceneGraph& graph, WorldMapHero& hero, WalkSettings settings);

    void SetWalkingTarget(Node* target, bool show, bool setPrevNode, bool activateEvents, bool gamepadMode);
    // The route to the target from where the hero stands (none when there is none), over the nodes' states
    // as they are now.
    std::optional<std::vector<MapNodeId>> ConstructRoute(Node* target);
    // Starts a walk to the walking target; null when there is no target or no route.
    engine::WaitHandle StartWalk();
    engine::WaitHandle StepBack(bool gamepadMode);

    bool isMoving() const { return isMoving_; }
    Node* walkingTarget() const { return walkingTarget_.get(); }
    engine::Object* marker() const { return marker_.get(); }
    float speedFactor() const { return factor_; }

private:
    engine::Routine MoveHero();
    void DestroyMarker();
    void WriteHeroNodes() const;

    WalkHost& host_;
    MapSceneGraph& graph_;
    engine::Ref<WorldMapHero> hero_;
    WalkSettings settings_;
    engine::Ref<Node> walkingTarget_;
    bool gamepadMode_ = false;
    bool activateEvents_ = true;
    bool setPrevNode_ = true;
    engine::Ref<engine::Object> marker_;
    std::vector<MapNodeId> route_;  // the nodes still to walk, the next first
    MapSearchScratch scratch_;
    bool isMoving_ = false;
    float factor_ = 1;
};

}  // namespace Kestrava
