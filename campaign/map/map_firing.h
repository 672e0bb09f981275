// NodeFiring: how the map fires what happens at a node. A node fires its current event; when the event has
// disabled itself as it fired, the node's next current event fires in the same visit, until an event sets
// `stopExecution`, stays current, is passable (unless the node was tapped) or does not fire by itself. An
// event's routine may yield WaitForNodeTap to wait until the player taps an enabled node, which it then reads
// as `tappedNode`. Around each event the map turns its controls off and on again, stores the save, refreshes
// the graph and runs its hook (FiringHost); `gotoNode`, set by an event, is walked to once the event ends.
#pragma once

#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class Node;
class NodeEvent;

// What an event yields to wait for a tap on a node.
struct WaitForNodeTapMarker {};

class FiringHost {
public:
    virtual ~FiringHost() = default;
    // The map is being left: nothing more fires.
    virtual bool loading() const = 0;
    virtual bool heroMoving() const = 0;
    virtual void EnableMapControls(bool enable, bool leaveView) = 0;
    // After every event: store the save and refresh the graph.
    virtual void AfterEvent() = 0;
    // The overridable hook after every fired event: a routine, or none.
    virtual engine::Routine OnAfterFireEvent(NodeEvent& /*event*/) { return {}; }
    // Walks the hero to the node an event chose.
    virtual void GoTo(Node& node) = 0;
};

class NodeFiring {
public:
    explicit NodeFiring(FiringHost& host) : host_(host) {}

    engine::Routine FireNode(engine::Ref<Node> node, bool openPassable, bool requireGamepad);
    engine::Routine FireEvent(engine::Ref<NodeEvent> event);
    // A tap on an enabled node while an event waits for one: taken (true), else false.
    bool OfferTap(Node* node);

    bool waitingForTap() const { return waitForNodeTap_; }
    // How many firings are under way.
    int firings() const { return firings_; }
    Node* tappedNode() const { return tappedNode_.get(); }
    Node* gotoNode() const { return gotoNode_.get(); }
    void SetGotoNode(Node* node) { gotoNode_ = node; }

private:
    FiringHost& host_;
    bool waitForNodeTap_ = false;
    int firings_ = 0;
    engine::Ref<Node> tappedNode_;
    engine::Ref<Node> gotoNode_;
};

}  // namespace Kestrava
